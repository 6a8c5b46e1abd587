// Resolving every unit's feed by name: the pass driver, the four source types, the early
// failures and the retried ones.
#include <string>
#include <vector>

#include "tests/flowsheet/unit_fixture.h"

namespace {

class Resolution : public UnitFixture {
  protected:
    /// Runs resolution passes the way the driver does and returns how many it took (0 when
    /// eleven were not enough).
    int PassesToResolve() {
        for (int pass = 1; pass <= 11; ++pass) {
            bool mixes = m.ResolveCrudeMixFeeds();
            bool splits = m.ResolveCrudeSplitFeeds();
            bool columns = m.ResolveColumnFeeds();
            if (mixes && splits && columns) return pass;
        }
        return 0;
    }
    std::string Preference(const char *key) {
        std::string v;
        EXPECT_EQ(0, m.GetCrudeMdlPreference(key, v));
        return v;
    }
};

// The unit of the configuration tests: two crudes, three feeds, a mix of two feeds, a splitter
// with three products, an atmospheric column of five cuts (a top cut with two pure-component
// products) fed by the mix, a vacuum column fed by the atmospheric bottoms, a mix of a
// splitter outlet and a vacuum cut, and a mix without sources.
TEST_F(Resolution, WholeUnitResolvesAndIsConstructed) {
    AddPlainCrude("CrudeA");
    AddPlainCrude("CrudeB");
    AddFeed("F1", "CrudeA", 60.0);
    AddFeed("F2", "CrudeB", 40.0);
    AddFeed("F3", "CrudeA");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Mix", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "F1", 2));
    ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "F2", 2));
    ASSERT_EQ(0, m.AddStreamSplit("S", 3, "F3", 2));
    ASSERT_EQ(0, m.AddColumnDefinition("Atm", "CDA", 1));
    ASSERT_EQ(0, m.AddColumnTopProductCut("Atm", "Gas"));
    for (const char *c : {"Naph", "Kero", "Diesel", "AtmRes"})
        ASSERT_EQ(0, m.AddColumnProductCut("Atm", c, nullptr));
    ASSERT_EQ(0, m.AddColumnPureCompCut("Atm", "C3", "Propane"));
    ASSERT_EQ(0, m.AddColumnPureCompCut("Atm", "C4", "Butane"));
    ASSERT_EQ(0, m.AddColumnBottomFeedSource("Atm", "Mix", 0));
    AddColumn("Vac", "CDV", {"VGO", "HVGO", "VacRes"}, "AtmRes", 1);
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Blend", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Blend", "S_Prod1", 3));
    ASSERT_EQ(0, m.AddCrudeMixSource("Blend", "VGO", 1));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Empty", nullptr));
    const int emptyId = Mix("Empty")->GetID();

    ASSERT_EQ(0, m.ProcessConfiguration());

    CCrudeMix *mix = Mix("Mix");
    ASSERT_EQ(2, mix->FeedStreamList()->Count());
    EXPECT_EQ(Feed("F1"), mix->FeedStreamList()->Front());
    EXPECT_EQ(Feed("F2"), mix->FeedStreamList()->Back());
    EXPECT_TRUE(mix->PropSetMerged(false));
    EXPECT_TRUE(mix->MicroCutSet()->PropsInitialized());
    EXPECT_DOUBLE_EQ(100.0, mix->InitFlowValue());

    CCrudeFlowSplit *s = Split("S");
    EXPECT_EQ(s->GetID(), Feed("F3")->ConnectedAsSource());
    for (int k = 1; k <= 3; ++k) {
        CFeedStream *out = s->ProdStream(k);
        ASSERT_NE(nullptr, out) << k;
        EXPECT_EQ("S_Prod" + std::to_string(k), out->GetName());
        EXPECT_EQ(SCD_STREAM_SPLITPROD, out->GetType());
        EXPECT_EQ(Feed("F3")->MicroCutSet(), out->MicroCutSet());
        EXPECT_EQ(out, m.CrudeFlowSplitSet()->GetCrudeFlowSplitProdByName(out->GetName()));
    }

    EXPECT_EQ(
        (std::vector<std::string>{"CDA_SZ_AtmRes", "CDA_SZ_Diesel", "CDA_SZ_Kero", "CDA_SZ_Naph"}),
        ZoneNames("Atm"));
    CCrudeDistZoneMdl *top = Column("Atm")->ZoneModelList()->Back();
    EXPECT_EQ(Cut("Gas"), top->OvhdProdCut());
    EXPECT_EQ(2, top->NumOvhdPureComps());
    EXPECT_TRUE(top->HasPureCompOvhdRemainderStrm());

    CColumnConfig *vac = Column("Vac")->Config();
    EXPECT_EQ(Cut("AtmRes"), vac->GetFeedStream());
    EXPECT_EQ(mix->MicroCutSet(), vac->GetMicroCutSet());
    ASSERT_NE(nullptr, Cut("AtmRes")->InitCompValueArr());
    EXPECT_DOUBLE_EQ(100.0 / kMicroCuts, Cut("AtmRes")->InitCompValueArr()[0]);
    EXPECT_EQ((std::vector<std::string>{"CDV_SZ_VacRes", "CDV_SZ_HVGO"}), ZoneNames("Vac"));
    EXPECT_EQ((std::vector<std::string>{"CDA_SZ_AtmRes_INTOVHD", "CDA_SZ_Diesel_INTOVHD",
                                        "CDA_SZ_Kero_INTOVHD", "CDV_SZ_VacRes_INTOVHD"}),
              InternalCutNames());

    CCrudeMix *blend = Mix("Blend");
    ASSERT_EQ(2, blend->FeedStreamList()->Count());
    EXPECT_EQ(s->ProdStream(1), blend->FeedStreamList()->Front());
    EXPECT_EQ(Cut("VGO"), blend->FeedStreamList()->Back());
    EXPECT_TRUE(blend->PropSetMerged(false));

    EXPECT_TRUE(Mix("Empty")->InActive());
    EXPECT_EQ(-emptyId, Mix("Empty")->GetID());
    // A second resolution changes nothing that is done.
    EXPECT_EQ(0, m.ProcessConfiguration());
    EXPECT_EQ(-emptyId, Mix("Empty")->GetID());
    EXPECT_EQ(4, Column("Atm")->ZoneModelList()->Count());
    EXPECT_EQ(2, mix->FeedStreamList()->Count());
}

// A vacuum column fed by a cut of the atmospheric column: the cut becomes a usable source only
// once its own column has zones, so the column order decides the number of passes.
struct ColumnOrder {
    bool atmFirst;
    int passes;
};

class ResolutionColumnOrder : public Resolution,
                              public ::testing::WithParamInterface<ColumnOrder> {};

TEST_P(ResolutionColumnOrder, ColumnFedByProductCutWaitsForItsColumn) {
    const ColumnOrder c = GetParam();
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    AddFeed("F2", "CrudeA");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Mix", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "F1", 2));
    ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "F2", 2));
    if (c.atmFirst) AddColumn("Atm", "CDA", {"Naph", "Gasoil", "AtmRes"}, "Mix", 0);
    AddColumn("Vac", "CDV", {"VGO", "VacRes"}, "AtmRes", 1);
    if (!c.atmFirst) AddColumn("Atm", "CDA", {"Naph", "Gasoil", "AtmRes"}, "Mix", 0);

    EXPECT_EQ(c.passes, PassesToResolve());
    EXPECT_EQ(Cut("AtmRes"), Column("Vac")->Config()->GetFeedStream());
    EXPECT_TRUE(Column("Vac")->Config()->FeedSrcEntry()->Resolved(false));
    EXPECT_EQ((std::vector<std::string>{"CDA_SZ_AtmRes", "CDA_SZ_Gasoil"}), ZoneNames("Atm"));
    EXPECT_EQ((std::vector<std::string>{"CDV_SZ_VacRes"}), ZoneNames("Vac"));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ResolutionColumnOrder,
                         ::testing::Values(ColumnOrder{true, 1}, ColumnOrder{false, 2}));

// A crude feed may feed one unit only; a second consumer met during resolution ends the pass
// at once, for whichever kind of unit it is.
enum class Consumer { Mix, Splitter, Column };

class ResolutionSecondConsumer : public Resolution,
                                 public ::testing::WithParamInterface<Consumer> {};

TEST_P(ResolutionSecondConsumer, CrudeFeedNamedByTwoUnitsFailsAtOnce) {
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    AddFeed("F2", "CrudeA");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("First", nullptr));
    Mix("First")->AddFeedSource(SCD_STREAM_CRUDEFEED, "F1", 0, false);
    ASSERT_TRUE(m.ResolveCrudeMixFeeds());
    const int owner = Mix("First")->GetID();
    ASSERT_EQ(owner, Feed("F1")->ConnectedAsSource());

    // A second consumer of F1, followed by a unit of the same kind fed by F2.
    bool passResult = true;
    switch (GetParam()) {
    case Consumer::Mix:
        ASSERT_EQ(0, m.AddCrudeMixDefinition("Second", nullptr));
        Mix("Second")->AddFeedSource(SCD_STREAM_CRUDEFEED, "F1", 0, false);
        Mix("Second")->AddFeedSource(SCD_STREAM_CRUDEFEED, "F2", 0, false);
        passResult = m.ResolveCrudeMixFeeds();
        break;
    case Consumer::Splitter:
        ASSERT_EQ(0, m.AddStreamSplit("S", 2, "F1", 0));
        Split("S")->SetFeedSource(SCD_STREAM_CRUDEFEED, "F1");
        ASSERT_EQ(0, m.AddStreamSplit("S2", 2, "F2", 0));
        Split("S2")->SetFeedSource(SCD_STREAM_CRUDEFEED, "F2");
        passResult = m.ResolveCrudeSplitFeeds();
        break;
    case Consumer::Column:
        AddColumn("Col", "T", {"K1", "K2"}, nullptr, 0);
        Column("Col")->Config()->SetFeedSource(SCD_STREAM_CRUDEFEED, "F1", 0);
        AddColumn("Col2", "U", {"L1", "L2"}, nullptr, 0);
        Column("Col2")->Config()->SetFeedSource(SCD_STREAM_CRUDEFEED, "F2", 0);
        passResult = m.ResolveColumnFeeds();
        break;
    }
    EXPECT_FALSE(passResult);
    EXPECT_EQ(owner, Feed("F1")->ConnectedAsSource());
    EXPECT_EQ(-1, Feed("F2")->ConnectedAsSource()); // not looked at
    EXPECT_FALSE(m.ResolveAllFeeds());
    EXPECT_EQ(1, m.ProcessConfiguration());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ResolutionSecondConsumer,
                         ::testing::Values(Consumer::Mix, Consumer::Splitter, Consumer::Column));

// A source type outside the four ends the pass at once: the unit after it is not visited.
TEST_F(Resolution, UnknownSourceTypeFailsAtOnce) {
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Up", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Up", "F1", 2));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Bad", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Bad", "Up", 7));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("After", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("After", "Up", 0));
    ASSERT_EQ(0, m.AddStreamSplit("BadS", 2, "Up", 4));
    ASSERT_EQ(0, m.AddStreamSplit("AfterS", 2, "Up", 0));
    AddColumn("BadC", "B", {"K1", "K2"}, "Up", 9);
    AddColumn("AfterC", "A", {"L1", "L2"}, "Up", 0);

    EXPECT_FALSE(m.ResolveCrudeMixFeeds());
    EXPECT_TRUE(Mix("Up")->PropSetMerged(false));
    EXPECT_FALSE(Mix("After")->FeedsResolved());
    EXPECT_FALSE(m.ResolveCrudeSplitFeeds());
    EXPECT_EQ(nullptr, Split("AfterS")->FeedStream());
    EXPECT_FALSE(m.ResolveColumnFeeds());
    EXPECT_EQ(nullptr, Column("AfterC")->Config()->GetFeedStream());
    EXPECT_EQ(1, m.ProcessConfiguration());
}

// A source that does not exist yet is retried in a later pass: a mix fed by the outlet of a
// splitter (splitters run after mixes), and a mix listed before the mix that feeds it.
TEST_F(Resolution, SourceNotThereYetIsRetried) {
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    AddFeed("F2", "CrudeA");
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Down", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Down", "S_Prod2", 3));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Late", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Late", "Up", 0));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Up", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Up", "F1", 2));
    ASSERT_EQ(0, m.AddCrudeMixSource("Up", "F2", 2));
    ASSERT_EQ(0, m.AddStreamSplit("S", 2, "Up", 0));

    EXPECT_FALSE(m.ResolveCrudeMixFeeds());
    EXPECT_FALSE(Mix("Down")->FeedsResolved());
    // Late found Up, but Up had not merged yet: Late waits instead of failing for good.
    EXPECT_TRUE(Mix("Late")->FeedsResolved());
    EXPECT_FALSE(Mix("Late")->PropSetMerged(false));
    EXPECT_TRUE(Mix("Up")->PropSetMerged(false));
    EXPECT_TRUE(m.ResolveCrudeSplitFeeds());
    EXPECT_EQ(Split("S")->ProdStream(2),
              m.CrudeFlowSplitSet()->GetCrudeFlowSplitProdByName("S_Prod2"));
    EXPECT_TRUE(m.ResolveCrudeMixFeeds());
    EXPECT_EQ(Split("S")->ProdStream(2), Mix("Down")->FeedStreamList()->Front());
    EXPECT_TRUE(Mix("Late")->PropSetMerged(false));
    EXPECT_DOUBLE_EQ(200.0, Mix("Late")->InitFlowValue());
    EXPECT_EQ(0, m.ProcessConfiguration());
}

TEST_F(Resolution, SourceThatNeverAppearsFailsAfterElevenPasses) {
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Mix", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "Nowhere", 1));
    ASSERT_EQ(0, m.AddStreamSplit("S", 2, "Nowhere", 3));
    EXPECT_EQ(0, PassesToResolve());
    EXPECT_EQ(1, m.ProcessConfiguration());
    EXPECT_FALSE(Mix("Mix")->InActive());
}

// Fed by a crude feed, a splitter's source is settled at build time; it still gets outlets that
// later units can name.
TEST_F(Resolution, SplitterFedByCrudeFeedGetsRegisteredOutlets) {
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    ASSERT_EQ(0, m.AddStreamSplit("S", 2, "F1", 2));
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Mix", nullptr));
    ASSERT_EQ(0, m.AddCrudeMixSource("Mix", "S_Prod2", 3));

    ASSERT_EQ(0, m.ProcessConfiguration());
    CFeedStream *out = Split("S")->ProdStream(2);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(Feed("F1")->MicroCutSet(), out->MicroCutSet());
    EXPECT_EQ(out, Mix("Mix")->FeedStreamList()->Front());
    // Resolving again does not replace the outlets the mix already holds.
    EXPECT_EQ(0, m.ProcessConfiguration());
    EXPECT_EQ(out, Split("S")->ProdStream(2));
}

TEST_F(Resolution, ProcessConfigurationNeedsSpecificGravity) {
    CCrudeDistMdl bare;
    ASSERT_EQ(0, bare.AddPropertyTypeDefinition("SUL", 1, false));
    EXPECT_EQ(-1, bare.ProcessConfiguration());
    EXPECT_EQ(1, bare.PropertyTable()->PropertyTypeCount());
}

// With the weight basis a specific-volume type "SPV" is made once, as the reciprocal of SPGR,
// whether SPVOLPROPID names no property or a missing one.
TEST_F(Resolution, ProcessConfigurationDerivesSpecificVolumeOnce) {
    for (const char *named : {"NOPROPERTY", "MISSING"}) {
        SCOPED_TRACE(named);
        CCrudeDistMdl u;
        ASSERT_EQ(0, u.AddPropertyTypeDefinition("SPGR", 2, false));
        ASSERT_EQ(0, u.SetCrudeMdlPreference("SPVOLPROPID", named));
        ASSERT_EQ(0, u.ProcessConfiguration());
        CPropertyType *spv = u.PropertyTable()->PropFromName("SPV");
        ASSERT_NE(nullptr, spv);
        EXPECT_EQ(5, spv->BlendRule());
        EXPECT_EQ(u.PropertyTable()->PropFromName("SPGR")->IDCode(), spv->GetIndexBlendRule());
        std::string v;
        ASSERT_EQ(0, u.GetCrudeMdlPreference("SPVOLPROPID", v));
        EXPECT_EQ("SPV", v);
        EXPECT_EQ(2, u.PropertyTable()->PropertyTypeCount());
        ASSERT_EQ(0, u.ProcessConfiguration());
        EXPECT_EQ(2, u.PropertyTable()->PropertyTypeCount());
    }
    // The volume basis needs no specific volume.
    CCrudeDistMdl vol;
    ASSERT_EQ(0, vol.AddPropertyTypeDefinition("SPGR", 2, false));
    ASSERT_EQ(0, vol.SetCrudeMdlPreference("FLOWBASIS", "VOLUME"));
    ASSERT_EQ(0, vol.ProcessConfiguration());
    EXPECT_EQ(1, vol.PropertyTable()->PropertyTypeCount());
}

TEST_F(Resolution, FeedlessMixBecomesInactiveOnce) {
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Lone", nullptr));
    const int id = Mix("Lone")->GetID();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(m.ResolveCrudeMixFeeds());
    EXPECT_EQ(-id, Mix("Lone")->GetID());
    EXPECT_TRUE(m.ResolveCrudeMixFeeds());
    EXPECT_EQ(-id, Mix("Lone")->GetID());
    EXPECT_TRUE(m.InitializeCrudeMixMicroCutPropertySets());
}

} // namespace
