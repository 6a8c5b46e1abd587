// Rules and edge cases of feeds, splitters, cuts, zones and tuning data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/column_config.h"
#include "config/column_prod_cut.h"
#include "config/column_prod_cut_set.h"
#include "config/crude_column.h"
#include "config/crude_column_set.h"
#include "config/crude_dist_feed.h"
#include "config/crude_dist_zone_mdl.h"
#include "config/crude_feed_set.h"
#include "config/crude_flow_split.h"
#include "config/crude_flow_split_set.h"
#include "config/crude_mix.h"
#include "config/crude_mix_set.h"
#include "config/crude_type.h"
#include "config/crude_type_set.h"
#include "config/feed_source_entry.h"
#include "config/feed_stream.h"
#include "config/microcut_set.h"
#include "config/microcut_stream.h"
#include "config/recon_data_point.h"
#include "config/recon_data_point_set.h"
#include "config/recon_data_set_collection.h"
#include "control/scd_flat.h"
#include "control/xcrudedist.h"

namespace {

// The tests build a small model through the flat exports and then read the configuration objects
// behind the handle, checking one rule at a time. Each test calls Make() itself, so it can choose
// the microcut count and assay values or build several models in turn, and TearDown destroys the
// handle that is left. h and m are two views of one model, so a pointer obtained through m dies
// with h. kNone is passed where a bound or value is not given; what happens to it differs by call,
// from taking a default to being stored as it is.
constexpr double kNone = 1e30;

// A model with one slate of n microcuts and crude "Crude" whose WTPCT and VOLPCT values are
// wt and vol for every microcut; feeds F1..F3 on it, mix M, column C.
class Unit : public ::testing::Test {
  protected:
    // A fatal assertion in here ends Make() only, not the test that called it, so the first
    // failure reported is the one to look at.
    void Make(int n = 4, double wt = 20.0, double vol = 30.0) {
        ASSERT_EQ(XSCDcreate(&h), 0);
        // The handle is the model itself, which is what lets a test reach the sets behind the
        // exports.
        m = static_cast<CCrudeDistMdl *>(h);
        AddPropertyTypeDefinition(h, "WTPCT", 1, false);
        AddPropertyTypeDefinition(h, "VOLPCT", 2, false);
        AddMicroCutSlateDefinition(h, "Slate", 0);
        for (int i = 0; i < n; ++i)
            AddMicroCutDefToSlate2(h, 0, ("MC" + std::to_string(i)).c_str(), 10.0 * i, false);
        ASSERT_EQ(AddCrudeDefinition(h, "Crude", 0), 0);
        // The assay call gets a bare pointer without a length, so each array must hold one value
        // for every microcut of the slate.
        std::vector<double> w(n, wt), v(n, vol);
        ASSERT_EQ(AddCrudeAssayProperty(h, "Crude", "WTPCT", w.data()), 0);
        ASSERT_EQ(AddCrudeAssayProperty(h, "Crude", "VOLPCT", v.data()), 0);
        for (const char *f : {"F1", "F2", "F3"})
            ASSERT_EQ(AddCrudeFeedDefinition(h, f, "Crude"), 0);
        // Mixes and columns come in pairs so that a second unit of the same kind can try to take a
        // feed. Splitters are not made here, because AddStreamSplit creates the unit and connects
        // its feed in one call.
        ASSERT_EQ(AddCrudeMixDefinition(h, "M", nullptr), 0);
        ASSERT_EQ(AddCrudeMixDefinition(h, "M2", nullptr), 0);
        ASSERT_EQ(AddColumnDefinition(h, "C", "CDA1", 1), 0);
        ASSERT_EQ(AddColumnDefinition(h, "C2", "CDA2", 2), 0);
    }
    void TearDown() override {
        // Tests that destroy their models in a loop leave h null, and this check keeps the last
        // model from being destroyed twice.
        if (h) XSCDdestroy(h);
    }
    // The feed is looked up on every call, so the result belongs to the current model even after a
    // test has rebuilt it.
    CCrudeDistFeed *Feed(const char *name) { return m->CrudeFeedSet()->GetCrudeFeedByName(name); }

    ISCDControl *h = nullptr;
    CCrudeDistMdl *m = nullptr;
};

// A crude feed has one consumer: once a mix, splitter or column takes it, every other unit is
// refused with its own code and the feed keeps pointing at the first.
TEST_F(Unit, CrudeFeedFeedsOneUnitOnly) {
    // The enumerators index refusal, first and second below, so their order must match those
    // arrays.
    enum Kind { Mix, Split, Column };
    // The last argument of each call, 2, is the source type of a crude feed; the earlier 2 of the
    // splitter is its number of products. The handle is a parameter, so the lambda captures
    // nothing.
    auto take = [](ISCDControl *h, Kind k, const char *unit) {
        switch (k) {
        case Mix:
            return AddCrudeMixSource(h, unit, "F1", 2);
        case Split:
            return AddStreamSplit(h, unit, 2, "F1", 2);
        default:
            return AddColumnBottomFeedSource(h, unit, "F1", 2);
        }
    };
    // The code depends on the unit that is refused, not on the one that owns the feed: a column
    // followed by a splitter gives -4, a splitter followed by a column gives -2.
    const int refusal[] = {-2, -4, -2};
    const char *first[] = {"M", "S", "C"}, *second[] = {"M2", "S2", "C2"};
    for (Kind a : {Mix, Split, Column}) {
        for (Kind b : {Mix, Split, Column}) {
            // Each of the nine pairs needs a fresh model, since the first take leaves F1 occupied.
            Make();
            ASSERT_EQ(take(h, a, first[a]), 0);
            const int owner = Feed("F1")->ConnectedAsSource();
            EXPECT_GT(owner, 0);
            EXPECT_EQ(take(h, b, second[b]), refusal[b]) << a << " then " << b;
            EXPECT_EQ(Feed("F1")->ConnectedAsSource(), owner);
            // A refused splitter must not stay behind in the set. Only the pairs that start with a
            // splitter have one, and it is the first.
            EXPECT_EQ(m->CrudeFlowSplitSet()->CrudeFlowSplitList()->Count(), a == Split ? 1 : 0);
            XSCDdestroy(h);
            // Cleared so that neither the next Make() nor TearDown sees the destroyed model.
            h = nullptr;
        }
    }
}

// A crude feed is connected during the call, so stream, entry and microcut set can be read at
// once. A charge of another type has only its type and name at this point.
TEST_F(Unit, ColumnOnCrudeFeedRecordsItsIndexAndAResolvedEntry) {
    Make();
    ASSERT_EQ(AddColumnBottomFeedSource(h, "C2", "F2", 2), 0);
    CColumnConfig *cfg = m->ColumnSet()->GetCrudeColByName("C2")->Config();
    EXPECT_EQ(Feed("F2")->ConnectedAsSource(), cfg->GetIndex());
    EXPECT_EQ(cfg->GetFeedStream(), Feed("F2"));
    EXPECT_EQ(cfg->FeedType(), 2);
    EXPECT_STREQ(cfg->FeedName(), "F2");
    EXPECT_TRUE(cfg->FeedSrcEntry()->Resolved(false));
    // The pointers are equal: the column refers to the set of its feed and has no copy.
    EXPECT_EQ(cfg->GetMicroCutSet(), Feed("F2")->MicroCutSet());
}

// Giving a column its own charge again is no second consumer; giving it another charge frees
// the crude feed it had, which another unit may then take.
TEST_F(Unit, ColumnChargedAgainKeepsOrFreesItsCrudeFeed) {
    Make();
    ASSERT_EQ(AddColumnBottomFeedSource(h, "C", "F1", 2), 0);
    // F1 already has an owner here, so the one-consumer rule has to recognise the same column and
    // return 0 instead of -2.
    EXPECT_EQ(AddColumnBottomFeedSource(h, "C", "F1", 2), 0);
    CColumnConfig *cfg = m->ColumnSet()->GetCrudeColByName("C")->Config();
    EXPECT_EQ(Feed("F1")->ConnectedAsSource(), cfg->GetIndex());

    ASSERT_EQ(AddColumnBottomFeedSource(h, "C", "F2", 2), 0);
    // A freed feed reads -1. Unit numbers start at 1, so the two cannot be confused.
    EXPECT_EQ(Feed("F1")->ConnectedAsSource(), -1);
    EXPECT_EQ(Feed("F2")->ConnectedAsSource(), cfg->GetIndex());
    // Shows that the release is real: a mix would get -2 if F1 still counted as taken.
    EXPECT_EQ(AddCrudeMixSource(h, "M", "F1", 2), 0);

    // Charged by a mix (resolved later): the old crude feed is free and not the charge.
    ASSERT_EQ(AddColumnBottomFeedSource(h, "C", "M2", 0), 0);
    EXPECT_EQ(Feed("F2")->ConnectedAsSource(), -1);
    // Stream and set are cleared together with the owner; otherwise the column would still show
    // F2, which the splitter below takes.
    EXPECT_EQ(cfg->GetFeedStream(), nullptr);
    EXPECT_EQ(cfg->GetMicroCutSet(), nullptr);
    EXPECT_EQ(AddStreamSplit(h, "S", 2, "F2", 2), 0);
}

TEST_F(Unit, RateEstimateScalesTheAssayComposition) {
    // The weight and volume values differ within a row so that reading the wrong property shows:
    // the last row would give 10 instead of 15 from WTPCT.
    struct Row {
        const char *basis, *compBasis;
        double wt, vol, expected;
    } rows[] = {
        {"WEIGHT", "PERCENT", 20.0, 30.0, 10.0}, // percent: 20 / 100 * 50
        {"WEIGHT", "FRACTION", 0.2, 0.3, 10.0},  // fraction: 0.2 * 50
        {"VOLUME", "PERCENT", 20.0, 30.0, 15.0}, // volume basis reads VOLPCT
    };
    for (const Row &r : rows) {
        Make(3, r.wt, r.vol);
        // Both options come before the estimate, because the composition is read straight after
        // that call with no step in between.
        ASSERT_EQ(SetCrudeMdlPreference(h, "FLOWBASIS", r.basis), 0);
        ASSERT_EQ(SetCrudeMdlPreference(h, "MODELCOMPBASIS", r.compBasis), 0);
        ASSERT_EQ(SetCrudeFeedRateEstimate(h, "F1", 50.0, 2.0, 60.0), 0);
        CCrudeDistFeed *f = Feed("F1");
        EXPECT_TRUE(f->RateEstimateSet(false));
        EXPECT_DOUBLE_EQ(f->InitFlowValue(), 50.0);
        EXPECT_DOUBLE_EQ(f->InitFlowLowerBnd(), 2.0);
        EXPECT_DOUBLE_EQ(f->InitFlowUpperBnd(), 60.0);
        ASSERT_EQ(f->InitCompValueCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(f->InitCompValueArr()[i], r.expected) << r.basis << r.compBasis;
        // An estimate marks only the feed it names, although all three feeds share one crude.
        EXPECT_FALSE(Feed("F2")->RateEstimateSet(false));
        XSCDdestroy(h);
        h = nullptr;
    }
}

TEST_F(Unit, RateEstimateUnsetBoundsTakeTheDefaultOptions) {
    Make();
    // Options are passed as text and used as numbers. 3 and 300 differ from the usual 0 and 1e20,
    // so the test can tell where a bound came from.
    ASSERT_EQ(SetCrudeMdlPreference(h, "DEFLTFLOWLOBND", "3"), 0);
    ASSERT_EQ(SetCrudeMdlPreference(h, "DEFLTFLOWUPBND", "300"), 0);
    ASSERT_EQ(SetCrudeFeedRateEstimate(h, "F1", 50.0, kNone, kNone), 0);
    EXPECT_DOUBLE_EQ(Feed("F1")->InitFlowLowerBnd(), 3.0);
    EXPECT_DOUBLE_EQ(Feed("F1")->InitFlowUpperBnd(), 300.0);
    // The short form gives 0 and 1e20, not the options.
    ASSERT_EQ(SetCrudeFeedRateEstimate2(h, "F2", 7.0), 0);
    EXPECT_DOUBLE_EQ(Feed("F2")->InitFlowLowerBnd(), 0.0);
    EXPECT_DOUBLE_EQ(Feed("F2")->InitFlowUpperBnd(), 1e20);
}

TEST_F(Unit, RateEstimateWithoutCompositionPropertyKeepsRateButFails) {
    Make();
    // The option names the property that the composition is read from, and no such property type
    // exists in this model.
    ASSERT_EQ(SetCrudeMdlPreference(h, "WTCOMPPROPID", "MISSING"), 0);
    EXPECT_EQ(SetCrudeFeedRateEstimate(h, "F1", 50.0, 1.0, 2.0), -1);
    // A result of -1 does not mean that the feed is unchanged: rate and bounds are already stored,
    // while the composition stays at zero and the estimate does not count as set.
    EXPECT_DOUBLE_EQ(Feed("F1")->InitFlowValue(), 50.0);
    EXPECT_DOUBLE_EQ(Feed("F1")->InitFlowUpperBnd(), 2.0);
    EXPECT_FALSE(Feed("F1")->RateEstimateSet(false));
    EXPECT_DOUBLE_EQ(Feed("F1")->InitCompValueArr()[0], 0.0);
}

TEST_F(Unit, DefaultCompositionIsFlowOverMicrocutsOnceOnly) {
    // 50 microcuts share the default flow of 100, which gives 100 / 50 = 2 for each.
    Make(50);
    CColumnProdCut *cut = m->MakeAddProductCut("Cut", static_cast<short>(1));
    ASSERT_EQ(cut->InitFlowValue(), 100.0);
    cut->AllocateAndDefaultInitCompValArray(); // no set yet: nothing
    EXPECT_EQ(cut->InitCompValueArr(), nullptr);

    // The microcut stream supplies the number of entries, so it must exist before the array can be
    // allocated.
    cut->ConstructMicroCutStream(Feed("F1")->MicroCutSet());
    cut->AllocateAndDefaultInitCompValArray();
    ASSERT_EQ(cut->InitCompValueCount(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_DOUBLE_EQ(cut->InitCompValueArr()[i], 2.0);

    // A hand-set entry and a new flow show whether the second call recomputes. If it did, every
    // entry would become 500 / 50 = 10.
    cut->InitCompValueArr()[0] = 7.0;
    cut->SetInitFlowValue(500.0);
    cut->AllocateAndDefaultInitCompValArray();
    EXPECT_DOUBLE_EQ(cut->InitCompValueArr()[0], 7.0);
    EXPECT_DOUBLE_EQ(cut->InitCompValueArr()[1], 2.0);
}

TEST_F(Unit, AllocatedCompositionsStartAtZero) {
    Make(5);
    CCrudeDistFeed *f = Feed("F1");
    // The array of a crude feed exists from its definition on, before any rate estimate.
    ASSERT_EQ(f->InitCompValueCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->InitCompValueArr()[i], 0.0);
    // This stream stands outside the model but uses a microcut set owned by it. As a local it is
    // gone before TearDown destroys the model.
    CFeedStream s("X", 0, 3);
    s.ConstructMicroCutStream(f->MicroCutSet());
    // Unlike AllocateAndDefaultInitCompValArray, this call does not spread the flow over the
    // entries.
    s.AllocateInitCompValArray();
    ASSERT_EQ(s.InitCompValueCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.InitCompValueArr()[i], 0.0);
}

TEST_F(Unit, SplitterEstimatesNamesAndOutletStreams) {
    Make(3);
    ASSERT_EQ(AddStreamSplit(h, "S1", 3, "F1", 2), 0);
    CCrudeFlowSplit *s = m->CrudeFlowSplitSet()->GetCrudeFlowSplitByName("S1");
    ASSERT_NE(s, nullptr);

    // Products count from 1 in the calls and from 0 in the arrays, so product 3 is entry 2.
    ASSERT_EQ(SetStreamSplitFractionEstimates2(h, "S1", 1, 0.2, 0.1, 0.3, true), 0);
    ASSERT_EQ(SetStreamSplitFractionEstimates2(h, "S1", 3, 0.5, 0.4, 0.6, false), 0);
    EXPECT_TRUE(s->VaryScalarFraction()); // only product 1 sets the flag
    EXPECT_DOUBLE_EQ(s->DefltSpltFracArray()[2], 0.5);
    EXPECT_DOUBLE_EQ(s->DefltSpltFracLoBndArray()[2], 0.4);
    EXPECT_DOUBLE_EQ(s->DefltSpltFracUpBndArray()[2], 0.6);
    // Product 2 has had no estimate yet, which -1 marks; a real fraction lies between 0 and 1.
    EXPECT_DOUBLE_EQ(s->DefltSpltFracArray()[1], -1.0);

    const double est[3] = {0.1, 0.2, 0.7}, lo[3] = {0, 0, 0.5}, hi[3] = {1, 1, 0.9};
    // The array form replaces the values of all products at once, here 0.5 by 0.7 for product 3,
    // and leaves the vary flag as it was.
    ASSERT_EQ(SetStreamSplitFractionEstimates(h, "S1", est, lo, hi), 0);
    EXPECT_DOUBLE_EQ(s->DefltSpltFracArray()[2], 0.7);
    EXPECT_DOUBLE_EQ(s->DefltSpltFracLoBndArray()[2], 0.5);
    EXPECT_TRUE(s->VaryScalarFraction());

    ASSERT_EQ(SetStreamSplitProdName(h, "S1", 2, "Middle", "MiddlePub"), 0);
    EXPECT_STREQ(s->GetProdStreamName(2), "Middle");
    EXPECT_STREQ(s->GetProdStreamPublicName(2), "MiddlePub");
    EXPECT_STREQ(s->GetProdStreamPublicName(1), "");
    // Names and configuration states must be in place before the streams are built, since the
    // build hands them on to the streams.
    s->ProdStrmCfgStateArray()[2] = 0;

    s->ConstructOutletStreams();
    // A product without a name of its own is called after its splitter and its number.
    const char *names[] = {"S1_Prod1", "Middle", "S1_Prod3"};
    for (int k = 1; k <= 3; ++k) {
        CFeedStream *p = s->ProdStream(k);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->GetName(), names[k - 1]);
        EXPECT_EQ(p->GetType(), 3);
        EXPECT_EQ(p->GetID(), 0);
        // The outlets share the microcut set of the feed, but each has a microcut stream and a
        // zeroed composition array.
        EXPECT_EQ(p->MicroCutSet(), Feed("F1")->MicroCutSet());
        ASSERT_NE(p->MicroCutStream(), nullptr);
        ASSERT_EQ(p->InitCompValueCount(), 3);
        EXPECT_EQ(p->InitCompValueArr()[2], 0.0);
    }
    EXPECT_STREQ(s->ProdStream(2)->GetPublicName(), "MiddlePub");
    EXPECT_EQ(s->ProdStream(3)->GetConfigState(), 0);
    // A number past the last product gives null, so a caller can test for it.
    EXPECT_EQ(s->ProdStream(4), nullptr);

    // A later name enters the product index with the built stream.
    ASSERT_EQ(SetStreamSplitProdName(h, "S1", 3, "Heavy", nullptr), 0);
    EXPECT_EQ(m->CrudeFlowSplitSet()->GetCrudeFlowSplitProdByName("Heavy"), s->ProdStream(3));
}

TEST_F(Unit, CutEstimatesAndZoneWriteThrough) {
    Make();
    ASSERT_EQ(AddColumnProductCut(h, "C", "Top", nullptr), 0);
    ASSERT_EQ(AddColumnProductCut(h, "C", "Bot", nullptr), 0);
    CColumnProdCut *bot = m->ProdCutSet()->GetCutByName("Bot");

    ASSERT_EQ(SetPropertyCutECPBounds(h, "Bot", 100.0, 400.0, 50.0), 0);
    // kNone keeps the stored lower and upper bounds but not the step: 50 goes back to the default
    // of 200.
    ASSERT_EQ(SetPropertyCutECPBounds(h, "Bot", kNone, kNone, kNone), 0);
    EXPECT_DOUBLE_EQ(bot->GetECPLoBnd(), 100.0);
    EXPECT_DOUBLE_EQ(bot->GetECPUpBnd(), 400.0);
    EXPECT_DOUBLE_EQ(bot->GetECPStepBnd(), 200.0);
    ASSERT_EQ(SetPropertyCutSeparationFactors(h, "Bot", 350.0, kNone, 0.1, 0.2), 0);
    EXPECT_EQ(bot->GetECPOffsetDefValue(), kNone); // stored as it comes

    // The zone holds no separation values itself. It reads and writes those of its bottoms cut, so
    // a change made through the zone is seen by every user of that cut.
    CCrudeDistZoneMdl z;
    EXPECT_DOUBLE_EQ(z.GetECPDefValue(), 0.0); // no bottoms cut yet
    z.SetECPDefValue(1.0);                     // and nothing to write
    z.SetBtmsProdCut(bot);
    EXPECT_DOUBLE_EQ(z.GetECPDefValue(), 350.0);
    EXPECT_DOUBLE_EQ(z.GetSIBotDefValue(), 0.2);
    z.SetECPDefValue(360.0);
    z.SetSITopDefValue(0.3);
    EXPECT_DOUBLE_EQ(bot->GetECPDefValue(), 360.0);
    EXPECT_DOUBLE_EQ(bot->GetSITopDefValue(), 0.3);

    EXPECT_EQ(z.OvhdSplitFracVarArr(), nullptr);
    // The arrays are sized by the microcuts of this stream, so it has to be set before they are
    // allocated.
    z.SetFeedMicroCutStrm(Feed("F1")->MicroCutStream());
    z.AllocateOvhdSplitFracVarArr();
    EXPECT_EQ(z.NumMicroCuts(), 4);
    ASSERT_NE(z.DIBINonlinearityArray(), nullptr);
    // Allocation makes room for pointers to variables, not the variables, so a slot starts as
    // null.
    EXPECT_EQ(z.OvhdSplitFracVarArr()[3], nullptr);
}

// The three distribution arrays share one number of points but keep their own storage: an
// array from an earlier number is never read past its end.
TEST_F(Unit, DistributionArraysNeverReadPastTheirStorage) {
    Make();
    CColumnProdCut *cut = m->MakeAddProductCut("Cut", static_cast<short>(1));
    double three[3] = {1, 2, 3}, five[5] = {10, 20, 30, 40, 50};
    // An empty or null array is refused, and the shared number of points stays at 0.
    EXPECT_FALSE(cut->SetDistYieldValue(three, 0));
    EXPECT_FALSE(cut->SetDistYieldValue(nullptr, 3));
    EXPECT_EQ(cut->GetNumOfYieldDistValue(), 0);
    // Longer than any array stored here, so that a write beyond the number of points would show.
    double out[8];
    EXPECT_FALSE(cut->GetDistYieldValue(out)); // nothing stored

    ASSERT_TRUE(cut->SetDistYieldValue(three, 3));
    ASSERT_TRUE(cut->SetDistCurveValue(five, 5)); // the number becomes 5
    EXPECT_EQ(cut->GetNumOfYieldDistValue(), 5);

    for (double &o : out)
        o = -1.0;
    EXPECT_FALSE(cut->GetDistYieldValue(out)); // holds 3 of 5 points: stale
    EXPECT_EQ(out[0], -1.0);
    EXPECT_FALSE(cut->GetCalcDistCurveValue(out)); // never set
    ASSERT_TRUE(cut->GetDistCurveValue(out));
    EXPECT_EQ(out[4], 50.0);
    EXPECT_EQ(out[5], -1.0); // nothing beyond the number of points

    // Going back to 3 makes the yield array readable again, so its points were kept. The curve
    // array now fails although it holds 5: the sizes must be equal, not just large enough.
    cut->SetNumOfYieldDistValue(3);
    ASSERT_TRUE(cut->GetDistYieldValue(out));
    EXPECT_EQ(out[2], 3.0);
    EXPECT_FALSE(cut->GetDistCurveValue(out));

    double d1, d2;
    int i1, i2;
    bool b;
    // Read without having been set, so these are the starting values.
    cut->GetDistCurDataOptionValues(&d1, &d2, &i1, &i2, &b);
    EXPECT_EQ(d1, 1.0);
    EXPECT_EQ(d2, 99.999);
    EXPECT_TRUE(b);
}

TEST_F(Unit, CrudeDefinitionsKeepDuplicatesAndOpenFlag) {
    Make();
    ASSERT_EQ(AddCrudeDefinition2(h, "Open", true, 0), 0);
    ASSERT_EQ(AddCrudeDefinition(h, "Crude", 0), 0); // a second crude of the same name
    auto *types = m->CrudeTypeSet()->CrudeTypeList();
    ASSERT_EQ(types->Count(), 3);
    CCrudeType *dup = types->Back();
    // The name does not lead to the later crude; it can be reached by its id or through the list.
    EXPECT_NE(m->CrudeTypeSet()->GetCrudeTypeByName("Crude"), dup);
    EXPECT_EQ(m->CrudeTypeSet()->GetCrudeTypeByID(dup->GetID()), dup);
    EXPECT_EQ(dup->GetID(), 3);
    CCrudeType *open = m->CrudeTypeSet()->GetCrudeTypeByName("Open");
    // The flag of AddCrudeDefinition2 ends up on the crude's microcut set; the plain call leaves
    // 0.
    EXPECT_EQ(open->MicroCutSet()->OpenProperties(), 1);
    EXPECT_EQ(dup->MicroCutSet()->OpenProperties(), 0);
    EXPECT_TRUE(dup->MicroCutSet()->PropsInitialized());
    // Its set has a unique id but stays out of the set index.
    EXPECT_EQ(m->GetMicroCutSetByID(dup->MicroCutSet()->GetID()), nullptr);
}

TEST_F(Unit, TuningPointsCollectInNamedSets) {
    Make();
    // No weight means that the variable is fixed at the data value. The next point has weight 2
    // and becomes a weighted term instead.
    EXPECT_EQ(AddTuningDataPoint(h, "Plant", "F1_FLOW", 12.0, kNone, false), 0);
    // The variable name is stored without being looked up, so a name that the model does not know
    // is accepted.
    EXPECT_EQ(AddTuningDataPoint(h, "Plant", "NoSuchVar", 3.0, 2.0, true), 0);
    EXPECT_EQ(AddTuningDataPoint(h, "Other", "X", 1.0, 1.0, false), 0);
    // Points given without a set name gather in one set of their own, so these two calls add one
    // set and not two.
    EXPECT_EQ(AddTuningDataPoint(h, nullptr, "Y", 1.0, 1.0, false), 0);
    EXPECT_EQ(AddTuningDataPoint(h, nullptr, "Z", 1.0, 1.0, false), 0);

    CReconDataSetCollection *sets = m->ReconDataSets();
    ASSERT_EQ(sets->ReconDataPointSetList()->Count(), 3);
    CReconDataPointSet *plant = sets->GetSetByName("Plant");
    ASSERT_NE(plant, nullptr);
    auto *pts = plant->ReconDataPointList();
    ASSERT_EQ(pts->Count(), 2);
    CReconDataPoint *fixed = pts->Front(), *weighted = pts->Back();
    EXPECT_STREQ(fixed->XVarName(), "F1_FLOW");
    EXPECT_DOUBLE_EQ(fixed->DataPtValue(), 12.0);
    EXPECT_TRUE(fixed->ValueFixedAtDataPt());
    EXPECT_FALSE(weighted->ValueFixedAtDataPt());
    EXPECT_DOUBLE_EQ(weighted->TermWeight(), 2.0);
    EXPECT_TRUE(weighted->IsRelative());
    EXPECT_FALSE(weighted->BiasIndep());
    // The call takes no limits, so a point starts with a range that is open in practice.
    EXPECT_EQ(weighted->MinVal(), -1e20);
    EXPECT_EQ(weighted->MaxVal(), 1e20);
    EXPECT_EQ(sets->GetSetByName("")->ReconDataPointList()->Count(), 2);
}

} // namespace
