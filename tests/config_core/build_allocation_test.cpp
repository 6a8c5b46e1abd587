// Allocation failures inside the build operations: every operation returns a negative code
// instead of throwing, and a failed operation leaves the configuration as it was.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "config/crude_type.h"
#include "config/crude_type_set.h"
#include "config/microcut_property_set.h"
#include "config/microcut_set.h"
#include "config/microcut_slate.h"
#include "config/microcut_slate_table.h"
#include "config/property_table.h"
#include "config/property_type.h"
#include "config_fixture.h"
#include "tests/support/allocation_hook.h"

namespace {
// Names longer than the short-string buffer, so that every copy of a name allocates.
constexpr const char *kNewType = "A_PROPERTY_TYPE_WITH_A_LONG_NAME";
constexpr const char *kSlate = "A_MICROCUT_SLATE_WITH_A_LONG_NAME";
constexpr const char *kSecondSlate = "A_SECOND_SLATE_WITH_A_LONG_NAME";
constexpr const char *kMicroCut = "A_MICROCUT_WITH_A_LONG_NAME_600";
constexpr const char *kCrude = "A_CRUDE_TYPE_WITH_A_LONG_NAME";

/// SPGR and a long-named SULF type, a slate of two microcuts and one crude without assay data.
struct Unit {
    Unit() {
        EXPECT_EQ(build->AddPropertyTypeDefinition("SPGR", 1, false), 0);
        EXPECT_EQ(build->AddPropertyTypeDefinition("SULFUR_CONTENT_BY_WEIGHT", 1, false), 0);
        EXPECT_EQ(build->AddMicroCutSlateDefinition(kSlate, 0), 0);
        EXPECT_EQ(build->AddMicroCutDefToSlate(0, "NBP400", 400, false), 0);
        EXPECT_EQ(build->AddMicroCutDefToSlate(0, "NBP300", 300, false), 0);
        EXPECT_EQ(build->AddCrudeDefinition(kCrude, 0), 0);
        sulf = mdl.PropertyTable()->PropFromName("SULFUR_CONTENT_BY_WEIGHT")->IDCode();
    }
    CMicroCutPropertySet *Assay() {
        return mdl.CrudeTypeSet()->GetCrudeTypeByName(kCrude)->MicroCutSet()->MicroCutPropertySet();
    }
    CCrudeDistMdl mdl;
    ISCDConfigBuild *build = &mdl;
    int sulf = 0;
};

/// What a failed operation must not have changed.
struct Shape {
    int types, slates, microCuts, sets, indexedSets, assayProps;
    CMicroCutSlate *working;
    bool operator==(const Shape &o) const {
        return types == o.types && slates == o.slates && microCuts == o.microCuts &&
               sets == o.sets && indexedSets == o.indexedSets && assayProps == o.assayProps &&
               working == o.working;
    }
};

Shape ShapeOf(Unit &u) {
    int microCuts = 0;
    for (CMicroCutSlate *s : *u.mdl.MicroCutSlateTable()->MicroCutSlateList())
        microCuts += s->Count();
    return {u.mdl.PropertyTable()->PropertyTypeCount(),
            u.mdl.MicroCutSlateTable()->MicroCutSlateCount(),
            microCuts,
            u.mdl.MicroCutSetList().Count(),
            static_cast<int>(u.mdl.MicroCutSetMap().size()),
            u.Assay()->MicroCutPropertyList()->Count(),
            u.mdl.WorkingMicroCutSlate()};
}

struct BuildCase {
    const char *what;
    std::function<int(Unit &)> run;
    int failCode;
    std::function<bool(Unit &)> made; // the operation's result can be found
};

bool TypeMade(Unit &u) { return u.mdl.PropertyTable()->PropFromName(kNewType) != nullptr; }
bool MicroCutMade(Unit &u) {
    return u.mdl.MicroCutSlateTable()->MCSlateFromName(kSlate)->MicroCutDefFromName(kMicroCut);
}
bool AssayMade(Unit &u) { return u.Assay()->GetMicroCutProperty(u.sulf) != nullptr; }
double g_values[] = {1.0, 2.0};

std::vector<BuildCase> Cases() {
    return {
        {"AddPropertyTypeDefinition(name, rule, neg)",
         [](Unit &u) { return u.build->AddPropertyTypeDefinition(kNewType, 1, true); }, -1,
         TypeMade},
        {"AddPropertyTypeDefinition(name, rule, min, max)",
         [](Unit &u) { return u.build->AddPropertyTypeDefinition(kNewType, 1, 0.0, 1.0); }, -1,
         TypeMade},
        {"AddPropertyTypeDefinition(name, rule, index id, neg)",
         [](Unit &u) { return u.build->AddPropertyTypeDefinition(kNewType, 5, 1, false); }, -1,
         TypeMade},
        {"AddPropertyTypeDefinition(name, rule, index name, neg)",
         [](Unit &u) {
             return u.build->AddPropertyTypeDefinition(kNewType, 5, "SULFUR_CONTENT_BY_WEIGHT",
                                                       false);
         },
         -1, TypeMade},
        {"AddPropertyTypeDefinition(name, rule, min, max, scale)",
         [](Unit &u) { return u.mdl.AddPropertyTypeDefinition(kNewType, 1, 0.0, 1.0, 2.0); }, -1,
         TypeMade},
        {"AddPropertyTypeDefinition(name, rule, neg, scale)",
         [](Unit &u) { return u.mdl.AddPropertyTypeDefinition(kNewType, 1, false, 2.0); }, -1,
         TypeMade},
        {"AddAnalysisTypeDefinition(name, rule, neg)",
         [](Unit &u) { return u.build->AddAnalysisTypeDefinition(kNewType, 1, false); }, -1,
         TypeMade},
        {"AddAnalysisTypeDefinition(name, rule, min, max)",
         [](Unit &u) { return u.build->AddAnalysisTypeDefinition(kNewType, 1, 0.0, 1.0); }, -1,
         TypeMade},
        {"AddMicroCutSlateDefinition",
         [](Unit &u) { return u.build->AddMicroCutSlateDefinition(kSecondSlate, 0); }, -1,
         [](Unit &u) { return u.mdl.MicroCutSlateTable()->MCSlateFromName(kSecondSlate); }},
        {"AddMicroCutDefToSlate(slate id, ...)",
         [](Unit &u) { return u.build->AddMicroCutDefToSlate(0, kMicroCut, 600, false); }, -2,
         MicroCutMade},
        {"AddMicroCutDefToSlate(slate name, ...)",
         [](Unit &u) { return u.build->AddMicroCutDefToSlate(kSlate, kMicroCut, 600, 610, false); },
         -2, MicroCutMade},
        {"AddCrudeAssayProperty(crude, type id, values)",
         [](Unit &u) { return u.build->AddCrudeAssayProperty(kCrude, u.sulf, g_values); }, -3,
         AssayMade},
        {"AddCrudeAssayProperty(crude, type name, values)",
         [](Unit &u) {
             return u.build->AddCrudeAssayProperty(kCrude, "SULFUR_CONTENT_BY_WEIGHT", g_values);
         },
         -2, AssayMade},
    };
}

// Runs the operation with only `allowed` allocations available; a throw is reported as thrown.
int RunWithAllocations(const std::function<int(Unit &)> &run, Unit &u, long allowed, bool &thrown) {
    thrown = false;
    scd_test::FailAllocation(allowed, true);
    int r = 0;
    try {
        r = run(u);
    } catch (...) {
        thrown = true;
    }
    scd_test::FailAllocation(-1);
    return r;
}

// Regression: an allocation failure escaped the build operations as std::bad_alloc, and a
// type, slate, microcut or property already appended stayed half-indexed or leaked.
TEST(BuildUnderAllocationFailure, EveryOperationReturnsItsCodeAndChangesNothing) {
    for (const BuildCase &c : Cases()) {
        SCOPED_TRACE(c.what);
        bool done = false;
        for (long allowed = 0; allowed < 200 && !done; ++allowed) {
            Unit u;
            const Shape before = ShapeOf(u);
            bool thrown = false;
            const int r = RunWithAllocations(c.run, u, allowed, thrown);
            ASSERT_FALSE(thrown) << "after " << allowed << " allocations";
            if (r == 0) {
                EXPECT_TRUE(c.made(u));
                EXPECT_FALSE(ShapeOf(u) == before);
                EXPECT_GT(allowed, 0) << "no allocation was made to fail";
                done = true;
                continue;
            }
            ASSERT_EQ(r, c.failCode) << "after " << allowed << " allocations";
            ASSERT_TRUE(ShapeOf(u) == before) << "after " << allowed << " allocations";
            ASSERT_FALSE(c.made(u)) << "after " << allowed << " allocations";
        }
        EXPECT_TRUE(done);
    }
}

// CreateMicroCutSet is internal and may throw; when it does, no set stays behind.
TEST(BuildUnderAllocationFailure, CreateMicroCutSetAddsNoSetWhenItThrows) {
    for (int id : {0, 40}) {
        SCOPED_TRACE(id);
        bool done = false;
        for (long allowed = 0; allowed < 200 && !done; ++allowed) {
            Unit u;
            const Shape before = ShapeOf(u);
            bool thrown = false;
            CMicroCutSet *set = nullptr;
            RunWithAllocations(
                [&](Unit &x) {
                    set = x.mdl.CreateMicroCutSet(kSecondSlate, 2, id, nullptr);
                    return 0;
                },
                u, allowed, thrown);
            if (!thrown) {
                ASSERT_NE(set, nullptr);
                EXPECT_EQ(u.mdl.MicroCutSetList().Back(), set);
                EXPECT_EQ(u.mdl.GetMicroCutSetByID(id), id ? set : nullptr);
                EXPECT_GT(allowed, 0) << "no allocation was made to fail";
                done = true;
                continue;
            }
            ASSERT_TRUE(ShapeOf(u) == before) << "after " << allowed << " allocations";
            ASSERT_EQ(u.mdl.GetMicroCutSetByID(id), nullptr);
        }
        EXPECT_TRUE(done);
    }
}
} // namespace
