// Build operations under allocation failure: whichever allocation inside a call fails, the call
// returns a negative code and no exception reaches the host. The failures come from the
// test allocation hook, which fails nothing until a test arms it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "control/scd_flat.h"
#include "tests/support/allocation_hook.h"

namespace {

constexpr double kNone = 1e30;

// Names longer than any short-string buffer, so that even a lookup allocates.
const char *kCrude = "CrudeTypeWithALongName";
const char *kFeed = "CrudeFeedWithALongName1";
const char *kFreeFeed = "CrudeFeedWithALongName2";
const char *kMix = "CrudeMixWithALongName";
const char *kSplit = "SplitterWithALongName";
const char *kCol = "ColumnWithALongName";
const char *kCut = "ProductCutWithALongName";

ISCDControl *MakeFixture() {
    ISCDControl *h = nullptr;
    XSCDcreate(&h);
    AddPropertyTypeDefinition(h, "WTPCTWithALongName", 1, false);
    AddPropertyTypeDefinition(h, "SPGR", 1, false);
    AddPropertyTypeDefinition(h, "SPVOL", 1, false);
    AddPropertyTypeDefinition(h, "VISCWithALongName", 2, false);
    AddPropertyTypeDefinition4(h, "APIWithALongName", 5, "SPGR", false);
    SetCrudeMdlPreference(h, "SPVOLPROPID", "SPVOL");
    SetCrudeMdlPreference(h, "WTCOMPPROPID", "WTPCTWithALongName");
    AddMicroCutSlateDefinition(h, "Slate", 0);
    AddMicroCutDefToSlate2(h, 0, "MicroCutWithALongName1", 10.0, true);
    AddMicroCutDefToSlate2(h, 0, "MicroCutWithALongName2", 100.0, false);
    AddCrudeDefinition(h, kCrude, 0);
    double wt[2] = {40, 60};
    AddCrudeAssayProperty(h, kCrude, "WTPCTWithALongName", wt);
    AddCrudeFeedDefinition(h, kFeed, kCrude);
    AddCrudeFeedDefinition(h, kFreeFeed, kCrude);
    AddCrudeMixDefinition(h, kMix, nullptr);
    AddStreamSplit(h, kSplit, 2, kMix, 0);
    AddColumnDefinition(h, kCol, "CDA1", 1);
    AddColumnProductCut(h, kCol, kCut, nullptr);
    return h;
}

struct Op {
    const char *what;
    std::function<int(ISCDControl *)> call;
};

TEST(AllocationFailure, BuildOperationsReturnACodeAndNeverThrow) {
    double v[2] = {0.5, 0.5};
    const std::vector<Op> ops = {
        {"AddCrudeDefinition", [](ISCDControl *h) { return AddCrudeDefinition(h, kCut, 0); }},
        {"AddCrudeDefinition2",
         [](ISCDControl *h) { return AddCrudeDefinition2(h, kCut, true, 0); }},
        {"AddCrudeAssayProperty",
         [&v](ISCDControl *h) { return AddCrudeAssayProperty(h, kCrude, "SPGR", v); }},
        {"AddCrudeAssayProperty2",
         [&v](ISCDControl *h) { return AddCrudeAssayProperty2(h, kCrude, 3, v); }},
        {"AddCrudeFeedDefinition",
         [](ISCDControl *h) { return AddCrudeFeedDefinition(h, kCut, kCrude); }},
        {"SetCrudeFeedRateEstimate",
         [](ISCDControl *h) { return SetCrudeFeedRateEstimate(h, kFeed, 5, kNone, kNone); }},
        {"SetCrudeFeedRateEstimate2",
         [](ISCDControl *h) { return SetCrudeFeedRateEstimate2(h, kFeed, 5); }},
        {"AddCrudeMixDefinition",
         [](ISCDControl *h) { return AddCrudeMixDefinition(h, kCut, "PublicNameWithALongName"); }},
        {"AddCrudeMixSource (feed)",
         [](ISCDControl *h) { return AddCrudeMixSource(h, kMix, kFeed, 2); }},
        {"AddCrudeMixSource (mix)",
         [](ISCDControl *h) { return AddCrudeMixSource(h, kMix, kCut, 0); }},
        {"AddCrudeMixProductBounds",
         [](ISCDControl *h) { return AddCrudeMixProductBounds(h, kMix, 1, 2); }},
        {"AddCrudeMixProductProperty",
         [](ISCDControl *h) {
             return AddCrudeMixProductProperty(h, kMix, "VISCWithALongName", nullptr, 1, 2);
         }},
        {"AddStreamSplit (feed)",
         [](ISCDControl *h) { return AddStreamSplit(h, kCut, 3, kFreeFeed, 2); }},
        {"AddStreamSplit (mix)",
         [](ISCDControl *h) { return AddStreamSplit(h, kCut, 3, kMix, 0); }},
        {"AddColumnDefinition",
         [](ISCDControl *h) { return AddColumnDefinition(h, kCut, "TagWithALongName", 2); }},
        {"AddColumnBottomFeedSource (feed)",
         [](ISCDControl *h) { return AddColumnBottomFeedSource(h, kCol, kFreeFeed, 2); }},
        {"AddColumnBottomFeedSource (mix)",
         [](ISCDControl *h) { return AddColumnBottomFeedSource(h, kCol, kMix, 0); }},
        {"AddColumnBottomFeedBounds",
         [](ISCDControl *h) { return AddColumnBottomFeedBounds(h, kCol, 1, 2); }},
        {"AddColumnProductCut",
         [](ISCDControl *h) { return AddColumnProductCut(h, kCol, kMix, "EcpTagWithALongName"); }},
        {"AddColumnProductCut2",
         [](ISCDControl *h) { return AddColumnProductCut2(h, kCol, kMix, nullptr, 1, 2, 3, 4); }},
        {"AddColumnTopProductCut",
         [](ISCDControl *h) { return AddColumnTopProductCut(h, kCol, kMix); }},
        {"AddColumnPureCompCut",
         [](ISCDControl *h) {
             return AddColumnPureCompCut(h, kCol, "MicroCutWithALongName1", kMix);
         }},
        {"AddProductCutProperty",
         [](ISCDControl *h) {
             return AddProductCutProperty(h, kCut, "APIWithALongName", nullptr, kNone, kNone);
         }},
        {"SetPropertyCutECPBounds",
         [](ISCDControl *h) { return SetPropertyCutECPBounds(h, kCut, 1, 2, 3); }},
        {"SetPropertyCutSeparationFactors",
         [](ISCDControl *h) { return SetPropertyCutSeparationFactors(h, kCut, 1, 2, 3, 4); }},
        {"SetStreamSplitFractionEstimates2",
         [](ISCDControl *h) {
             return SetStreamSplitFractionEstimates2(h, kSplit, 1, 0.5, 0, 1, 1);
         }},
        {"SetStreamSplitFractionEstimates",
         [&v](ISCDControl *h) { return SetStreamSplitFractionEstimates(h, kSplit, v, v, v); }},
        {"SetStreamSplitProdName",
         [](ISCDControl *h) {
             return SetStreamSplitProdName(h, kSplit, 1, kMix, "PublicNameWithALongName");
         }},
        {"AddTuningDataPoint",
         [](ISCDControl *h) {
             return AddTuningDataPoint(h, "SetNameWithALongName", kMix, 1, kNone, false);
         }},
    };
    for (const Op &op : ops) {
        // Fail the first allocation, then the second, and so on, until the call needs no more.
        for (long n = 0;; ++n) {
            ISCDControl *h = MakeFixture();
            scd_test::FailAllocation(n);
            int r = 0;
            bool threw = false;
            try {
                r = op.call(h);
            } catch (...) {
                threw = true;
            }
            scd_test::FailAllocation(-1);
            XSCDdestroy(h);
            if (threw) {
                ADD_FAILURE() << op.what << " threw at allocation " << n;
                break;
            }
            if (!scd_test::AllocationFailed()) {
                EXPECT_EQ(r, 0) << op.what;
                EXPECT_GT(n, 0) << op.what << ": no allocation was made to fail";
                break;
            }
            EXPECT_LT(r, 0) << op.what << ": allocation " << n;
        }
    }
}

// Creating an object: whichever allocation of the constructor fails, XSCDcreate reports 1,
// leaves the place as it was, and what was made is released (the leak check of the sanitizer
// run sees it).
TEST(AllocationFailure, CreationReportsOneAndLeavesThePlace) {
    for (long n = 0;; ++n) {
        ISCDControl *h = nullptr;
        scd_test::FailAllocation(n);
        int r = -2;
        bool threw = false;
        try {
            r = XSCDcreate(&h);
        } catch (...) {
            threw = true;
        }
        scd_test::FailAllocation(-1);
        ASSERT_FALSE(threw) << "allocation " << n;
        if (!scd_test::AllocationFailed()) {
            EXPECT_EQ(r, 0);
            EXPECT_GT(n, 0) << "no allocation was made to fail";
            EXPECT_NE(h, nullptr);
            XSCDdestroy(h);
            break;
        }
        EXPECT_EQ(r, 1) << "allocation " << n;
        EXPECT_EQ(h, nullptr) << "allocation " << n;
    }
}

} // namespace
