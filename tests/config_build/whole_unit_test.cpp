// A whole crude unit built through the flat exports only, then checked object by object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/column_config.h"
#include "config/column_prod_cut.h"
#include "config/column_prod_cut_set.h"
#include "config/column_pure_comp_prod.h"
#include "config/column_pure_comp_prod_set.h"
#include "config/crude_column.h"
#include "config/crude_column_set.h"
#include "config/crude_dist_feed.h"
#include "config/crude_feed_set.h"
#include "config/crude_flow_split.h"
#include "config/crude_flow_split_set.h"
#include "config/crude_mix.h"
#include "config/crude_mix_set.h"
#include "config/crude_type.h"
#include "config/crude_type_set.h"
#include "config/feed_source_entry.h"
#include "config/microcut_set.h"
#include "config/prod_cut_eval_property.h"
#include "config/property_type.h"
#include "control/scd_flat.h"
#include "control/xcrudedist.h"

namespace {

// The fixture builds one complete crude unit and the tests only read it. F1 and F2 meet in a mix
// that charges column Atm, whose last cut charges column Vac, while F3 goes to a three-way
// splitter. Sources are named with a type number: 0 for a mix, 1 for a column cut, 2 for a crude
// feed. Crude feeds are connected during the call, whereas the column charges by mix and by cut
// stay unresolved here. kNone is passed for a value that is not given and is read back where none
// was set.
constexpr double kNone = 1e30;

// Keeps the order of the list, so one comparison checks which properties are there, that none is
// doubled, and that a property comes after the one it relies on.
std::vector<std::string> Names(STLListWrapper<CProdCutEvalProperty *> *l) {
    std::vector<std::string> out;
    for (CProdCutEvalProperty *e : *l)
        out.push_back(e->PropertyType()->GetName());
    return out;
}

class WholeUnit : public ::testing::Test {
  protected:
    // Runs before each test, so every test has its own unit and may change it freely.
    void SetUp() override {
        ASSERT_EQ(XSCDcreate(&h), 0);
        ASSERT_NE(h, nullptr);
        Build();
        m = static_cast<CCrudeDistMdl *>(h);
    }
    void TearDown() override { XSCDdestroy(h); }

    // The calls go from definitions to their users, because later calls refer to earlier objects
    // by name. The order within a column also matters, as it becomes the order of its cuts.
    void Build() {
        // Property types: SPVOL is named explicitly so mixes and cuts find the same one.
        ASSERT_EQ(SetCrudeMdlPreference(h, "SPVOLPROPID", "SPVOL"), 0);
        ASSERT_EQ(AddPropertyTypeDefinition(h, "WTPCT", 1, false), 0);
        ASSERT_EQ(AddPropertyTypeDefinition(h, "SPGR", 1, false), 0);
        ASSERT_EQ(AddPropertyTypeDefinition(h, "SPVOL", 1, false), 0);
        ASSERT_EQ(AddPropertyTypeDefinition(h, "VISC", 2, false), 0);         // volume-blended
        // SPGR is defined first because API refers to it by name.
        ASSERT_EQ(AddPropertyTypeDefinition4(h, "API", 5, "SPGR", false), 0); // reciprocal of SPGR
        ASSERT_EQ(AddPropertyTypeDefinition(h, "SUL", 1, false), 0);

        ASSERT_EQ(AddMicroCutSlateDefinition(h, "Slate", 0), 0);
        const char *mc[] = {"C3", "C4", "NBP100", "NBP200", "NBP300", "NBP400"};
        // The last argument is true for C3 and C4 only, the two microcuts that Atm later draws as
        // pure components.
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(AddMicroCutDefToSlate2(h, 0, mc[i], 50.0 * i, i < 2), 0);

        // Each weight array adds up to 100 percent: 20 + 20 + 4 * 15 for CrudeA and 10 + 10 + 4 *
        // 20 for CrudeB. The crudes differ in nothing else. VISC, API and SUL get no assay values,
        // and cuts and mixes can still ask for them.
        double wtA[6] = {20, 20, 15, 15, 15, 15}, wtB[6] = {10, 10, 20, 20, 20, 20};
        double sg[6] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, sv[6] = {2.0, 1.7, 1.4, 1.25, 1.1, 1.0};
        for (const char *crude : {"CrudeA", "CrudeB"}) {
            ASSERT_EQ(AddCrudeDefinition(h, crude, 0), 0);
            ASSERT_EQ(AddCrudeAssayProperty(h, crude, "WTPCT",
                                            std::string(crude) == "CrudeA" ? wtA : wtB),
                      0);
            ASSERT_EQ(AddCrudeAssayProperty(h, crude, "SPGR", sg), 0);
            ASSERT_EQ(AddCrudeAssayProperty(h, crude, "SPVOL", sv), 0);
        }

        // F1 and F3 share CrudeA, which gives that crude a feed count of 2.
        ASSERT_EQ(AddCrudeFeedDefinition(h, "F1", "CrudeA"), 0);
        ASSERT_EQ(AddCrudeFeedDefinition(h, "F2", "CrudeB"), 0);
        ASSERT_EQ(AddCrudeFeedDefinition(h, "F3", "CrudeA"), 0);
        // The three feeds cover the three ways to give bounds: left to the options, the short form
        // without bounds, and given outright.
        ASSERT_EQ(SetCrudeFeedRateEstimate(h, "F1", 50.0, kNone, kNone), 0);
        ASSERT_EQ(SetCrudeFeedRateEstimate2(h, "F2", 30.0), 0);
        ASSERT_EQ(SetCrudeFeedRateEstimate(h, "F3", 20.0, 5.0, 40.0), 0);

        ASSERT_EQ(AddCrudeMixDefinition(h, "AtmMix", "AtmMixPub"), 0);
        ASSERT_EQ(AddCrudeMixSource(h, "AtmMix", "F1", 2), 0);
        ASSERT_EQ(AddCrudeMixSource(h, "AtmMix", "F2", 2), 0);
        ASSERT_EQ(AddCrudeMixProductBounds(h, "AtmMix", 10.0, 90.0), 0);
        // With a null tag the property gets one made from the mix name and the property name.
        ASSERT_EQ(AddCrudeMixProductProperty(h, "AtmMix", "VISC", nullptr, 1.0, 5.0), 0);

        // The splitter needs a crude feed of its own, since F1 and F2 already belong to the mix
        // and a crude feed has one consumer.
        ASSERT_EQ(AddStreamSplit(h, "S", 3, "F3", 2), 0);

        ASSERT_EQ(AddColumnDefinition(h, "Atm", "CDA1", 7), 0);
        ASSERT_EQ(AddColumnBottomFeedSource(h, "Atm", "AtmMix", 0), 0);
        ASSERT_EQ(AddColumnBottomFeedBounds(h, "Atm", 1.0, 200.0), 0);
        // Cuts are listed from the top down in the order they are added, so the top cut comes
        // first. The two pure components go to a list of their own and do not count among the
        // cuts.
        ASSERT_EQ(AddColumnTopProductCut(h, "Atm", "LPG"), 0);
        ASSERT_EQ(AddColumnPureCompCut(h, "Atm", "C3", "Propane"), 0);
        ASSERT_EQ(AddColumnPureCompCut(h, "Atm", "C4", "Butane"), 0);
        ASSERT_EQ(AddColumnProductCut(h, "Atm", "Naphtha", "NaphECP"), 0);
        // The four numbers are the cut point, its offset, and the top and bottom separation
        // values, in that order.
        ASSERT_EQ(AddColumnProductCut2(h, "Atm", "Kero", nullptr, 320.0, 1.5, 0.04, 0.06), 0);
        ASSERT_EQ(AddColumnProductCut(h, "Atm", "Diesel", nullptr), 0);
        // Added last, which makes it the bottoms cut of Atm and the stream that charges Vac.
        ASSERT_EQ(AddColumnProductCut(h, "Atm", "AtmBottoms", nullptr), 0);

        ASSERT_EQ(AddColumnDefinition(h, "Vac", "CDV1", 8), 0);
        ASSERT_EQ(AddColumnBottomFeedSource(h, "Vac", "AtmBottoms", 1), 0);
        ASSERT_EQ(AddColumnProductCut(h, "Vac", "LVGO", nullptr), 0);
        ASSERT_EQ(AddColumnProductCut(h, "Vac", "VacResid", nullptr), 0);

        ASSERT_EQ(AddProductCutProperty(h, "Naphtha", "VISC", nullptr, kNone, kNone), 0);
        ASSERT_EQ(AddProductCutProperty(h, "Kero", "API", "KeroAPI", kNone, kNone), 0);
        // SUL is asked for three times with different bounds; the cut must end up with one entry
        // that combines them.
        ASSERT_EQ(AddProductCutProperty(h, "Kero", "SUL", nullptr, 1.0, 5.0), 0);
        ASSERT_EQ(AddProductCutProperty(h, "Kero", "SUL", nullptr, 2.0, 9.0), 0);
        ASSERT_EQ(AddProductCutProperty(h, "Kero", "SUL", nullptr, 0.5, kNone), 0);
    }

    ISCDControl *h = nullptr;
    CCrudeDistMdl *m = nullptr;
};

TEST_F(WholeUnit, CrudeTypesAndFeedsInOrderWithRateEstimates) {
    auto *types = m->CrudeTypeSet()->CrudeTypeList();
    ASSERT_EQ(types->Count(), 2);
    EXPECT_STREQ(types->Front()->GetName(), "CrudeA");
    EXPECT_EQ(m->CrudeTypeSet()->GetCrudeTypeByName("CrudeA")->FeedCount(), 2);
    EXPECT_EQ(m->CrudeTypeSet()->GetCrudeTypeByName("CrudeB")->FeedCount(), 1);

    auto *feeds = m->CrudeFeedSet()->CrudeFeedList();
    ASSERT_EQ(feeds->Count(), 3);
    std::vector<std::string> order;
    for (CCrudeDistFeed *f : *feeds)
        order.push_back(f->GetName());
    // Feeds keep the order in which they were defined.
    EXPECT_EQ(order, (std::vector<std::string>{"F1", "F2", "F3"}));

    CCrudeDistFeed *f1 = m->CrudeFeedSet()->GetCrudeFeedByName("F1");
    EXPECT_EQ(f1->GetType(), 2);
    EXPECT_EQ(f1->GetID(), 1);
    EXPECT_TRUE(f1->RateEstimateSet(false));
    EXPECT_DOUBLE_EQ(f1->InitFlowValue(), 50.0);
    // F1 was given kNone for both bounds, so these are the default options.
    EXPECT_DOUBLE_EQ(f1->InitFlowLowerBnd(), 0.0); // DEFLTFLOWLOBND
    EXPECT_DOUBLE_EQ(f1->InitFlowUpperBnd(), 1e20);
    // WTPCT 20 in percent at rate 50 gives 10.
    EXPECT_DOUBLE_EQ(f1->InitCompValueArr()[0], 10.0);
    // The last microcut of CrudeA has 15 percent: 15 / 100 * 50 = 7.5.
    EXPECT_DOUBLE_EQ(f1->InitCompValueArr()[5], 7.5);

    CCrudeDistFeed *f3 = m->CrudeFeedSet()->GetCrudeFeedByName("F3");
    EXPECT_DOUBLE_EQ(f3->InitFlowLowerBnd(), 5.0);
    EXPECT_DOUBLE_EQ(f3->InitFlowUpperBnd(), 40.0);
}

TEST_F(WholeUnit, MixHasItsFeedsBoundsAndImpliedProperty) {
    CCrudeMix *mix = m->CrudeMixSet()->GetCrudeMixByName("AtmMix");
    ASSERT_NE(mix, nullptr);
    // The same number that Atm gave as the type of its charge.
    EXPECT_EQ(mix->GetType(), 0);
    EXPECT_EQ(mix->GetID(), 1);
    EXPECT_FALSE(mix->InActive());
    EXPECT_STREQ(mix->GetPublicName(), "AtmMixPub");
    ASSERT_NE(mix->MicroCutSet(), nullptr);
    // A value of its own for mixes; the set of a crude definition carries 0 or 1.
    EXPECT_EQ(mix->MicroCutSet()->OpenProperties(), 2);
    EXPECT_DOUBLE_EQ(mix->InitFlowLowerBnd(), 10.0);
    EXPECT_DOUBLE_EQ(mix->InitFlowUpperBnd(), 90.0);

    ASSERT_EQ(mix->FeedStreamList()->Count(), 2);
    // Both sources are crude feeds, which are connected as they are added, so nothing is left to
    // resolve.
    EXPECT_TRUE(mix->FeedsResolved());
    for (CFeedSourceEntry *e : *mix->FeedSourceList())
        EXPECT_EQ(e->GetSourceType(), 2);
    // A mix may have many feeds but a feed has one consumer, so the link back to the mix is stored
    // on the feed.
    EXPECT_EQ(m->CrudeFeedSet()->GetCrudeFeedByName("F1")->ConnectedAsSource(), mix->GetID());
    EXPECT_EQ(m->CrudeFeedSet()->GetCrudeFeedByName("F2")->ConnectedAsSource(), mix->GetID());

    // A volume-blended property on the weight basis pulls in the specific volume first.
    EXPECT_EQ(Names(mix->EvaluatePropertyList()), (std::vector<std::string>{"SPVOL", "VISC"}));
    CProdCutEvalProperty *visc = mix->EvaluatePropertyList()->Back();
    EXPECT_STREQ(visc->GetCutPropTAG(), "AtmMixVISC");
    EXPECT_DOUBLE_EQ(visc->GetPropLowerBnd(), 1.0);
    EXPECT_DOUBLE_EQ(visc->GetPropUpperBnd(), 5.0);
    // The bounds belong to the property that was asked for. The one pulled in with it has none.
    EXPECT_EQ(mix->EvaluatePropertyList()->Front()->GetPropLowerBnd(), kNone);
}

TEST_F(WholeUnit, SplitterOnCrudeFeedIsResolvedWithDefaultProducts) {
    CCrudeFlowSplit *s = m->CrudeFlowSplitSet()->GetCrudeFlowSplitByName("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetID(), 1);
    ASSERT_EQ(s->NumProdStreams(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(std::string(s->GetProdStreamName(k)), "S_Prod" + std::to_string(k));
        // -1 marks a product without an estimate. Its bounds still span the full range from 0 to
        // 1.
        EXPECT_DOUBLE_EQ(s->DefltSpltFracArray()[k - 1], -1.0);
        EXPECT_DOUBLE_EQ(s->DefltSpltFracLoBndArray()[k - 1], 0.0);
        EXPECT_DOUBLE_EQ(s->DefltSpltFracUpBndArray()[k - 1], 1.0);
        EXPECT_EQ(s->ProdStrmCfgStateArray()[k - 1], 1);
    }
    // Products count from 1 to 3, and a number past the last gives null.
    EXPECT_EQ(s->GetProdStreamName(4), nullptr);
    // The splitter's own default fraction is kept apart from the values per product, which remain
    // at -1.
    EXPECT_DOUBLE_EQ(s->DefltSpltFrac(), 0.5);

    CCrudeDistFeed *f3 = m->CrudeFeedSet()->GetCrudeFeedByName("F3");
    EXPECT_EQ(s->FeedStream(), f3);
    // The feed stores the number of its consumer within that unit's own kind. The mix also has id
    // 1, so the number alone does not tell which kind it is.
    EXPECT_EQ(f3->ConnectedAsSource(), s->GetID());
    ASSERT_NE(s->FeedSourceEntry(), nullptr);
    EXPECT_EQ(s->FeedSourceEntry()->GetSourceType(), 2);
    EXPECT_STREQ(s->FeedSourceEntry()->GetName(), "F3");
    EXPECT_TRUE(s->FeedSourceEntry()->Resolved(false));
}

TEST_F(WholeUnit, ColumnsHaveCutsTopDownAndTheirFeeds) {
    auto *cols = m->ColumnSet()->CrudeColList();
    ASSERT_EQ(cols->Count(), 2);
    CColumnConfig *atm = m->ColumnSet()->GetCrudeColByName("Atm")->Config();
    CColumnConfig *vac = m->ColumnSet()->GetCrudeColByName("Vac")->Config();
    // The index follows the order of definition and is unrelated to the tower id, which is 7 for
    // Atm.
    EXPECT_EQ(atm->GetIndex(), 1);
    EXPECT_EQ(vac->GetIndex(), 2);
    EXPECT_STREQ(atm->GetColumnTAG(), "CDA1");
    EXPECT_EQ(atm->PhysicalTowerID(), 7);
    EXPECT_DOUBLE_EQ(atm->GetFeedLowerBound(), 1.0);
    EXPECT_DOUBLE_EQ(atm->GetFeedUpperBound(), 200.0);
    // Vac had no bounds call, so its upper bound is the default.
    EXPECT_DOUBLE_EQ(vac->GetFeedUpperBound(), 1e20);

    // Charges named by type, resolved later.
    EXPECT_EQ(atm->FeedType(), 0);
    EXPECT_STREQ(atm->FeedName(), "AtmMix");
    EXPECT_EQ(vac->FeedType(), 1);
    EXPECT_STREQ(vac->FeedName(), "AtmBottoms");
    EXPECT_FALSE(atm->FeedSrcEntry()->Resolved(false));
    // A column gets its microcut set from its charge, so there is none while the mix is not
    // connected.
    EXPECT_EQ(atm->GetMicroCutSet(), nullptr);

    // Propane and Butane must not appear here, although they were added between LPG and Naphtha.
    std::vector<std::string> cuts;
    for (CColumnProdCut *c : *atm->TopDwnCutList())
        cuts.push_back(c->GetName());
    EXPECT_EQ(cuts, (std::vector<std::string>{"LPG", "Naphtha", "Kero", "Diesel", "AtmBottoms"}));
    EXPECT_STREQ(atm->GetOvhdProductCut()->GetName(), "LPG");
    EXPECT_STREQ(atm->GetBtmsProductCut()->GetName(), "AtmBottoms");
    EXPECT_STREQ(vac->GetOvhdProductCut()->GetName(), "LVGO");
    EXPECT_STREQ(vac->GetBtmsProductCut()->GetName(), "VacResid");
    // Five cuts of Atm and two of Vac. Both columns put their cuts into one set, so a cut can be
    // found by name without its column.
    EXPECT_EQ(m->ProdCutSet()->ProdCutList()->Count(), 7);
    EXPECT_EQ(m->InternalCutSet()->ProdCutList()->Count(), 0);

    // Cut ids are unique across columns; cuts carry their column's index.
    CColumnProdCut *lvgo = m->ProdCutSet()->GetCutByName("LVGO");
    // Atm took ids 1 to 5, so the first cut of Vac has 6.
    EXPECT_EQ(lvgo->GetID(), 6);
    EXPECT_EQ(lvgo->GetColumnIdx(), 2);
    // The type that Vac gave for its charge, which was a cut as well.
    EXPECT_EQ(lvgo->GetType(), 1);
    EXPECT_DOUBLE_EQ(lvgo->InitFlowValue(), 100.0);
}

TEST_F(WholeUnit, TopCutAndPureComponents) {
    CColumnConfig *atm = m->ColumnSet()->GetCrudeColByName("Atm")->Config();
    // Comes from adding LPG with the top cut call. Vac has an ordinary cut at the top and reads
    // false.
    EXPECT_TRUE(atm->HasPureCompOvhdRemainderStrm());
    EXPECT_TRUE(atm->HasOvhdPureComps());
    EXPECT_FALSE(
        m->ColumnSet()->GetCrudeColByName("Vac")->Config()->HasPureCompOvhdRemainderStrm());

    CColumnProdCut *lpg = m->ProdCutSet()->GetCutByName("LPG");
    // The top cut has no separation values at all. An ordinary cut starts with real defaults, such
    // as 0 for the cut point, so kNone tells the two apart.
    EXPECT_EQ(lpg->GetECPDefValue(), kNone);
    EXPECT_EQ(lpg->GetECPOffsetDefValue(), kNone);
    EXPECT_EQ(lpg->GetSITopDefValue(), kNone);
    EXPECT_EQ(lpg->GetSIBotDefValue(), kNone);
    EXPECT_STREQ(lpg->GetECPTagName(), "");

    ASSERT_EQ(atm->TopDwnPureCompList()->Count(), 2);
    CColumnPureCompProd *c3 = atm->TopDwnPureCompList()->Front();
    CColumnPureCompProd *c4 = atm->TopDwnPureCompList()->Back();
    // The product name and the component name are separate: the first finds the product, the
    // second names the microcut it is drawn from.
    EXPECT_STREQ(c3->GetName(), "Propane");
    EXPECT_STREQ(c3->GetPureCompName(), "C3");
    // The position of the microcut in the slate, counted from 0: C3 was added first and C4 second.
    EXPECT_EQ(c3->GetMicroCutDefIdx(), 0);
    EXPECT_EQ(c4->GetMicroCutDefIdx(), 1);
    EXPECT_EQ(c4->GetColumnIdx(), atm->GetIndex());
    EXPECT_DOUBLE_EQ(c4->Price(), 1.0);
    EXPECT_EQ(m->PureCompProdSet()->GetPureCompProdByName("Butane"), c4);
}

TEST_F(WholeUnit, CutSeparationValuesAndTags) {
    CColumnProdCut *naph = m->ProdCutSet()->GetCutByName("Naphtha");
    EXPECT_STREQ(naph->GetECPTagName(), "NaphECP");
    // Only a tag was given for Naphtha, so from here on the values are the defaults of an ordinary
    // cut.
    EXPECT_DOUBLE_EQ(naph->GetECPDefValue(), 0.0);
    EXPECT_DOUBLE_EQ(naph->GetECPLoBnd(), -1e6);
    EXPECT_DOUBLE_EQ(naph->GetECPStepBnd(), 200.0);
    EXPECT_DOUBLE_EQ(naph->GetSITopDefValue(), 0.05);
    EXPECT_DOUBLE_EQ(naph->GetECPOffsetLoBnd(), -1000.0);

    CColumnProdCut *kero = m->ProdCutSet()->GetCutByName("Kero");
    // All four values differ from the defaults, so one that was dropped or swapped would show.
    EXPECT_DOUBLE_EQ(kero->GetECPDefValue(), 320.0);
    EXPECT_DOUBLE_EQ(kero->GetECPOffsetDefValue(), 1.5);
    EXPECT_DOUBLE_EQ(kero->GetSITopDefValue(), 0.04);
    EXPECT_DOUBLE_EQ(kero->GetSIBotDefValue(), 0.06);
}

TEST_F(WholeUnit, CutPropertiesImplyTheirConversionAndIndexProperties) {
    CColumnProdCut *naph = m->ProdCutSet()->GetCutByName("Naphtha");
    // SPVOL was not asked for. It is added ahead of VISC, so it is there when VISC needs it.
    EXPECT_EQ(Names(naph->EvaluatePropertyList()), (std::vector<std::string>{"SPVOL", "VISC"}));
    EXPECT_STREQ(naph->EvaluatePropertyList()->Front()->GetCutPropTAG(), "NaphthaSPVOL");

    CColumnProdCut *kero = m->ProdCutSet()->GetCutByName("Kero");
    // API pulls in SPGR ahead of itself, and the three requests for SUL leave one entry.
    EXPECT_EQ(Names(kero->EvaluatePropertyList()),
              (std::vector<std::string>{"SPGR", "API", "SUL"}));
    auto it = kero->EvaluatePropertyList()->begin();
    // The three initialisers run from left to right, so each pointer gets the next entry of the
    // list.
    CProdCutEvalProperty *spgr = *it++, *api = *it++, *sul = *it;
    // The link goes one way: the index property points to the property it is computed from, and
    // SPGR points to nothing.
    EXPECT_EQ(api->GetRelEval(), spgr);
    EXPECT_EQ(spgr->GetRelEval(), nullptr);
    EXPECT_STREQ(api->GetCutPropTAG(), "KeroAPI");
    EXPECT_STREQ(spgr->GetCutPropTAG(), "KeroSPGR");

    // (1, 5) then (2, 9) then (0.5, none): bounds only tighten.
    EXPECT_DOUBLE_EQ(sul->GetPropLowerBnd(), 2.0);
    EXPECT_DOUBLE_EQ(sul->GetPropUpperBnd(), 5.0);
}

} // namespace
