// The merged property set of a crude mix and its initial values.
#include <string>
#include <vector>

#include "tests/flowsheet/unit_fixture.h"

namespace {

class Merge : public UnitFixture {
  protected:
    /// Mix "Mix" of the feeds FA (on CrudeA) and FB (on CrudeB), 100 each.
    void MixOfTwo(const Assay &a, const Assay &b) {
        AddCrude("CrudeA", a);
        AddCrude("CrudeB", b);
        AddFeed("FA", "CrudeA");
        AddFeed("FB", "CrudeB");
        ASSERT_EQ(0, m.AddCrudeMixDefinition("Mix", nullptr));
        ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "FA", 2));
        ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "FB", 2));
    }
    void ExpectValues(const char *prop, const Values &expected) {
        CMicroCutProperty *p = MixProp("Mix", prop);
        ASSERT_NE(nullptr, p) << prop;
        EXPECT_TRUE(p->Initialized()) << prop;
        for (int i = 0; i < kMicroCuts; ++i)
            EXPECT_NEAR(expected[i], p->BaseValueArray()[i], 1e-12) << prop << " microcut " << i;
    }
    /// A rule-5 type of that name, reciprocal of the type with the given id.
    void DefineReciprocal(const char *name, int of) {
        ASSERT_EQ(0, m.AddPropertyTypeDefinition(name, 5, of, false));
    }
};

TEST_F(Merge, ListHasThePropertiesOfEveryFeedInTheFirstFeedsOrder) {
    const Values v = {1, 1, 1, 1};
    MixOfTwo({{"WTPCT", {25, 25, 25, 25}}, {"SUL", v}, {"SPV", v}, {"SPGR", v}},
             {{"SPGR", v}, {"SPV", v}, {"WTPCT", {25, 25, 25, 25}}});
    AddFeed("FA2", "CrudeA");
    AddFeed("FB2", "CrudeB");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("BA", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("BA", "FB2", 2));
    ASSERT_EQ(0, m.AddCrudeMixSource("BA", "FA2", 2));
    ASSERT_EQ(0, m.ProcessConfiguration());

    EXPECT_EQ((std::vector<std::string>{"WTPCT", "SPV", "SPGR"}), MixPropNames("Mix"));
    EXPECT_EQ((std::vector<std::string>{"SPGR", "SPV", "WTPCT"}), MixPropNames("BA"));
    // SPGR blends by volume: on the weight basis the mix needs the specific volume.
    EXPECT_TRUE(Mix("Mix")->MicroCutPropSetNeedsSpVol(false));
}

// Initial values on the weight basis, microcut by microcut. Compositions (from WTPCT, rate
// 100): A {0, 60, 40, 0}, B {0, 50, 50, 0}, so microcuts 0 and 3 have no flow in the mix.
// SPV (the conversion property) and SUL blend linearly, SPGR by volume through SPV, RSUL is
// the reciprocal of SUL and stands before it in the list; WTPCT is the flow basis itself.
TEST_F(Merge, InitialValuesOnTheWeightBasis) {
    DefineReciprocal("RSUL", Code("SUL"));
    MixOfTwo({{"WTPCT", {0, 60, 40, 0}},
              {"RSUL", {9, 9, 9, 9}},
              {"SPGR", {0.5, 1.0, 2.0, 1.0}},
              {"SPV", {2, 1, 0.5, 0}},
              {"SUL", {1, 2, 3, 0}}},
             {{"WTPCT", {0, 50, 50, 0}},
              {"SPGR", {0.25, 0.5, 1.0, 3.0}},
              {"SPV", {4, 2, 1, 0}},
              {"SUL", {5, 6, 7, 0}},
              {"RSUL", {9, 9, 9, 9}}});
    // One pass: the deferred RSUL is finished within the same merge.
    ASSERT_TRUE(m.ResolveCrudeMixFeeds());

    CCrudeMix *mix = Mix("Mix");
    EXPECT_EQ(1, mix->SysFlowBasis());
    EXPECT_TRUE(mix->MicroCutSet()->PropsInitialized());
    EXPECT_DOUBLE_EQ(200.0, mix->InitFlowValue());
    const Values comp = {0, 110, 90, 0};
    for (int i = 0; i < kMicroCuts; ++i)
        EXPECT_DOUBLE_EQ(comp[i], mix->InitCompValueArr()[i]) << i;

    // No flow: plain means. A conversion value of 0 (microcut 3): plain mean of SPGR.
    ExpectValues("SPV", {3.0, 160.0 / 110, 70.0 / 90, 0.0});
    ExpectValues("SPGR", {1.0 / 3, 110.0 / 160, 90.0 / 70, 2.0});
    ExpectValues("SUL", {3.0, 420.0 / 110, 470.0 / 90, 0.0});
    // A reference of 0 gives 0, not an infinity.
    ExpectValues("RSUL", {1.0 / 3, 110.0 / 420, 90.0 / 470, 0.0});
    // The weight composition is the basis itself: marked, not blended.
    ExpectValues("WTPCT", {0, 0, 0, 0});
}

// On the volume basis SPGR converts, SPV is its reciprocal, weight-blended SUL goes through
// SPGR and VOLPCT is the basis. Compositions (from VOLPCT): A and B {0, 50, 50, 0}. The
// conversion property stands first in the list, already initialized when the walk starts.
TEST_F(Merge, InitialValuesOnTheVolumeBasis) {
    ASSERT_EQ(0, m.SetCrudeMdlPreference("FLOWBASIS", "VOLUME"));
    MixOfTwo({{"SPGR", {0.5, 1, 2, 4}},
              {"VOLPCT", {0, 50, 50, 0}},
              {"SPV", {9, 9, 9, 9}},
              {"SUL", {1, 2, 3, 4}}},
             {{"VOLPCT", {0, 50, 50, 0}},
              {"SPGR", {1.5, 3, 2, 0}},
              {"SPV", {9, 9, 9, 9}},
              {"SUL", {3, 4, 5, 6}}});
    ASSERT_EQ(0, m.ProcessConfiguration());

    EXPECT_EQ(0, Mix("Mix")->SysFlowBasis());
    EXPECT_FALSE(Mix("Mix")->MicroCutPropSetNeedsSpVol(false));
    ExpectValues("SPGR", {1, 2, 2, 2});
    ExpectValues("SPV", {1, 0.5, 0.5, 0.5});
    ExpectValues("SUL", {2.5, 3.5, 4, 4});
    ExpectValues("VOLPCT", {0, 0, 0, 0});
}

// Merges that cannot be completed fail resolution with a result, never a crash.
enum class Unfinishable {
    NoSpecificVolume,
    NoConversionProperty,
    MutualReciprocals,
    ReferenceNotMerged
};

class MergeFailure : public Merge, public ::testing::WithParamInterface<Unfinishable> {};

TEST_P(MergeFailure, FailsResolution) {
    Assay a = {{"WTPCT", {25, 25, 25, 25}}, {"SPGR", {1, 1, 1, 1}}};
    Assay b = a;
    const Values one = {1, 1, 1, 1};
    switch (GetParam()) {
    case Unfinishable::NoSpecificVolume: // SPGR blends by volume and needs SPV
        break;
    case Unfinishable::NoConversionProperty: // nothing needs SPV, but the weight basis converts
        a = b = {{"WTPCT", {25, 25, 25, 25}}, {"SUL", one}};
        break;
    case Unfinishable::MutualReciprocals:
        ASSERT_EQ(0, m.AddPropertyTypeDefinition("R1", 5, false));
        DefineReciprocal("R2", Code("R1"));
        m.PropertyTable()->PropFromName("R1")->SetIndexBlendRule(Code("R2"));
        for (Assay *x : {&a, &b})
            x->insert(x->end(), {{"SPV", one}, {"R1", one}, {"R2", one}});
        break;
    case Unfinishable::ReferenceNotMerged: // SUL is missing from B
        DefineReciprocal("RSUL", Code("SUL"));
        a.insert(a.end(), {{"SPV", one}, {"SUL", one}, {"RSUL", one}});
        b.insert(b.end(), {{"SPV", one}, {"RSUL", one}});
        break;
    }
    MixOfTwo(a, b);
    EXPECT_FALSE(m.ResolveCrudeMixFeeds());
    EXPECT_FALSE(Mix("Mix")->PropSetMerged(false));
    EXPECT_FALSE(Mix("Mix")->MicroCutSet()->PropsInitialized());
    EXPECT_EQ(1, m.ProcessConfiguration());
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeFailure,
                         ::testing::Values(Unfinishable::NoSpecificVolume,
                                           Unfinishable::NoConversionProperty,
                                           Unfinishable::MutualReciprocals,
                                           Unfinishable::ReferenceNotMerged));

// A merged set that is initialized stays as it is; a feed set that is not initialized makes the
// merge wait.
TEST_F(Merge, InitializationRunsOnceAndNeedsInitializedFeeds) {
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Up", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Up", "F1", 2));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Down", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Down", "Up", 0));
    CCrudeMix *down = Mix("Down");
    down->AddFeedSource(Mix("Up"));
    down->FeedSourceList()->Front()->Resolved(true);
    down->SetInitFlowValue(7.0);
    const int wt = Code("WTPCT"), vol = Code("VOLPCT"), spgr = Code("SPGR"), spv = Code("SPV");
    EXPECT_FALSE(down->InitializeMicroCutPropertySet(m.OptionTable(), wt, vol, spgr, spv));
    EXPECT_DOUBLE_EQ(7.0, down->InitFlowValue());

    ASSERT_EQ(0, m.ProcessConfiguration());
    CMicroCutProperty *sg = MixProp("Down", "SPGR");
    ASSERT_NE(nullptr, sg);
    EXPECT_DOUBLE_EQ(0.8, sg->BaseValueArray()[0]);
    sg->BaseValueArray()[0] = 5.0;
    EXPECT_TRUE(m.InitializeCrudeMixMicroCutPropertySets());
    EXPECT_DOUBLE_EQ(5.0, sg->BaseValueArray()[0]);
}

} // namespace
