// Refusal codes of the build operations, and that a refused operation changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/column_prod_cut.h"
#include "config/column_prod_cut_set.h"
#include "config/column_pure_comp_prod_set.h"
#include "config/crude_column_set.h"
#include "config/crude_dist_feed.h"
#include "config/crude_feed_set.h"
#include "config/crude_flow_split_set.h"
#include "config/crude_mix.h"
#include "config/crude_mix_set.h"
#include "config/crude_type_set.h"
#include "config/property_table.h"
#include "config/property_type.h"
#include "control/scd_flat.h"
#include "control/xcrudedist.h"

namespace {

constexpr double kNone = 1e30;

// A small unit: no specific gravity or volume property, so weight/volume conversions are
// missing; F2 already feeds mix M; splitter S (2 products) on M; column C with cut Cut1.
ISCDControl *MakeFixture() {
    ISCDControl *h = nullptr;
    XSCDcreate(&h);
    AddPropertyTypeDefinition(h, "WTPCT", 1, false);
    AddPropertyTypeDefinition(h, "VISC", 2, false);
    AddPropertyTypeDefinition(h, "SUL", 1, false);
    AddPropertyTypeDefinition(h, "NOSTREAM", 1, false);
    AddPropertyTypeDefinition3(h, "BADIDX", 5, 999, false);
    AddPropertyTypeDefinition(h, "SELF", 5, false);
    CPropertyTable *props = static_cast<CCrudeDistMdl *>(h)->PropertyTable();
    props->PropFromName("NOSTREAM")->SetStreamProp(false);
    CPropertyType *self = props->PropFromName("SELF");
    self->SetIndexBlendRule(self->IDCode()); // a rule-5 property that names itself
    AddMicroCutSlateDefinition(h, "Slate", 0);
    AddMicroCutDefToSlate2(h, 0, "C3", 10.0, true);
    AddMicroCutDefToSlate2(h, 0, "NBP100", 100.0, false);
    AddCrudeDefinition(h, "Crude", 0);
    AddCrudeDefinition(h, "Bare", 0);
    double wt[2] = {40, 60};
    AddCrudeAssayProperty(h, "Crude", "WTPCT", wt);
    AddCrudeFeedDefinition(h, "F1", "Crude");
    AddCrudeFeedDefinition(h, "F2", "Crude");
    AddCrudeFeedDefinition(h, "FB", "Bare");
    AddCrudeMixDefinition(h, "M", nullptr);
    AddCrudeMixSource(h, "M", "F2", 2);
    AddStreamSplit(h, "S", 2, "M", 0);
    AddColumnDefinition(h, "C", "CDA1", 1);
    AddColumnProductCut(h, "C", "Cut1", nullptr);
    return h;
}

// Everything a refused operation could add or re-point.
std::vector<int> Snapshot(ISCDControl *h) {
    CCrudeDistMdl *m = static_cast<CCrudeDistMdl *>(h);
    std::vector<int> s = {m->CrudeTypeSet()->CrudeTypeList()->Count(),
                          m->CrudeFeedSet()->CrudeFeedList()->Count(),
                          m->CrudeMixSet()->CrudeMixList()->Count(),
                          m->CrudeFlowSplitSet()->CrudeFlowSplitList()->Count(),
                          m->ColumnSet()->CrudeColList()->Count(),
                          m->ProdCutSet()->ProdCutList()->Count(),
                          m->PureCompProdSet()->PureCompProdList()->Count()};
    for (CCrudeDistFeed *f : *m->CrudeFeedSet()->CrudeFeedList())
        s.push_back(f->ConnectedAsSource());
    for (CCrudeMix *mix : *m->CrudeMixSet()->CrudeMixList())
        s.push_back(mix->EvaluatePropertyList()->Count());
    for (CColumnProdCut *c : *m->ProdCutSet()->ProdCutList())
        s.push_back(c->EvaluatePropertyList()->Count());
    return s;
}

struct Case {
    const char *what;
    std::function<int(ISCDControl *)> call;
    int expected;
};

TEST(BuildCodes, EachRefusalHasItsCodeAndChangesNothing) {
    double v[2] = {0.5, 0.5};
    const std::vector<Case> cases = {
        {"crude on unknown slate", [](ISCDControl *h) { return AddCrudeDefinition(h, "X", 99); },
         -1},
        {"crude2 on unknown slate",
         [](ISCDControl *h) { return AddCrudeDefinition2(h, "X", true, 99); }, -1},
        {"feed of unknown crude",
         [](ISCDControl *h) { return AddCrudeFeedDefinition(h, "X", "Nope"); }, -1},
        {"feed of null crude",
         [](ISCDControl *h) { return AddCrudeFeedDefinition(h, "X", nullptr); }, -1},
        {"rate of unknown feed",
         [](ISCDControl *h) { return SetCrudeFeedRateEstimate(h, "Nope", 1, 0, 1); }, -1},
        {"rate (short) of null feed",
         [](ISCDControl *h) { return SetCrudeFeedRateEstimate2(h, nullptr, 1); }, -1},
        {"rate of feed without composition property",
         [](ISCDControl *h) { return SetCrudeFeedRateEstimate2(h, "FB", 1); }, -1},
        {"mix source of unknown mix",
         [](ISCDControl *h) { return AddCrudeMixSource(h, "Nope", "F1", 2); }, -1},
        {"mix source of null mix",
         [](ISCDControl *h) { return AddCrudeMixSource(h, nullptr, "F1", 2); }, -1},
        {"mix source unknown feed",
         [](ISCDControl *h) { return AddCrudeMixSource(h, "M", "Nope", 2); }, -1},
        {"mix source feed already used",
         [](ISCDControl *h) { return AddCrudeMixSource(h, "M", "F2", 2); }, -2},
        {"mix bounds of unknown mix",
         [](ISCDControl *h) { return AddCrudeMixProductBounds(h, "Nope", 0, 1); }, -1},
        {"mix property: no mix",
         [](ISCDControl *h) { return AddCrudeMixProductProperty(h, "Nope", "SUL", 0, 0, 1); }, -1},
        {"mix property: no property type",
         [](ISCDControl *h) { return AddCrudeMixProductProperty(h, "M", "Nope", 0, 0, 1); }, -2},
        {"mix property: no index property",
         [](ISCDControl *h) {
             return AddCrudeMixProductProperty(h, "M", "BADIDX", 0, kNone, kNone);
         },
         -3},
        {"mix property: index loop",
         [](ISCDControl *h) { return AddCrudeMixProductProperty(h, "M", "SELF", 0, kNone, kNone); },
         -4},
        {"mix property: not a stream property",
         [](ISCDControl *h) {
             return AddCrudeMixProductProperty(h, "M", "NOSTREAM", 0, kNone, kNone);
         },
         -5},
        {"mix property: no specific volume",
         [](ISCDControl *h) { return AddCrudeMixProductProperty(h, "M", "VISC", 0, kNone, kNone); },
         -1},
        {"splitter name exists", [](ISCDControl *h) { return AddStreamSplit(h, "S", 2, "F1", 2); },
         -1},
        {"splitter with no products",
         [](ISCDControl *h) { return AddStreamSplit(h, "S2", 0, "F1", 2); }, -2},
        {"splitter with negative products",
         [](ISCDControl *h) { return AddStreamSplit(h, "S2", -3, "M", 0); }, -2},
        {"splitter on unknown feed",
         [](ISCDControl *h) { return AddStreamSplit(h, "S2", 2, "Nope", 2); }, -3},
        {"splitter on null feed",
         [](ISCDControl *h) { return AddStreamSplit(h, "S2", 2, nullptr, 2); }, -3},
        {"splitter on used feed",
         [](ISCDControl *h) { return AddStreamSplit(h, "S2", 2, "F2", 2); }, -4},
        {"column name exists", [](ISCDControl *h) { return AddColumnDefinition(h, "C", "T", 2); },
         -1},
        {"column feed: no column",
         [](ISCDControl *h) { return AddColumnBottomFeedSource(h, "Nope", "F1", 2); }, -1},
        {"column feed: null column",
         [](ISCDControl *h) { return AddColumnBottomFeedSource(h, nullptr, "M", 0); }, -1},
        {"column feed: no crude feed",
         [](ISCDControl *h) { return AddColumnBottomFeedSource(h, "C", "Nope", 2); }, -1},
        {"column feed: used feed",
         [](ISCDControl *h) { return AddColumnBottomFeedSource(h, "C", "F2", 2); }, -2},
        {"column bounds: no column",
         [](ISCDControl *h) { return AddColumnBottomFeedBounds(h, "Nope", 0, 1); }, -1},
        {"cut name exists",
         [](ISCDControl *h) { return AddColumnProductCut(h, "C", "Cut1", nullptr); }, -1},
        {"cut of unknown column",
         [](ISCDControl *h) { return AddColumnProductCut(h, "Nope", "X", nullptr); }, -2},
        {"cut (7) of unknown column",
         [](ISCDControl *h) { return AddColumnProductCut2(h, "Nope", "X", nullptr, 1, 2, 3, 4); },
         -1},
        {"top cut of unknown column",
         [](ISCDControl *h) { return AddColumnTopProductCut(h, "Nope", "X"); }, -1},
        {"top cut name exists",
         [](ISCDControl *h) { return AddColumnTopProductCut(h, "C", "Cut1"); }, -1},
        {"pure component name exists",
         [](ISCDControl *h) {
             AddColumnPureCompCut(h, "C", "C3", "P");
             return AddColumnPureCompCut(h, "C", "C3", "P");
         },
         -1},
        {"pure component of unknown column",
         [](ISCDControl *h) { return AddColumnPureCompCut(h, "Nope", "C3", "P"); }, -2},
        {"pure component not on the slate",
         [](ISCDControl *h) { return AddColumnPureCompCut(h, "C", "C9", "P"); }, -3},
        {"pure component null name",
         [](ISCDControl *h) { return AddColumnPureCompCut(h, "C", nullptr, "P"); }, -3},
        {"cut property: no cut",
         [](ISCDControl *h) { return AddProductCutProperty(h, "Nope", "SUL", 0, 0, 1); }, -1},
        {"cut property: no property type",
         [](ISCDControl *h) { return AddProductCutProperty(h, "Cut1", nullptr, 0, 0, 1); }, -2},
        {"cut property: no index property",
         [](ISCDControl *h) { return AddProductCutProperty(h, "Cut1", "BADIDX", 0, kNone, kNone); },
         -3},
        {"cut property: index loop",
         [](ISCDControl *h) { return AddProductCutProperty(h, "Cut1", "SELF", 0, kNone, kNone); },
         -4},
        {"cut property: not a stream property",
         [](ISCDControl *h) {
             return AddProductCutProperty(h, "Cut1", "NOSTREAM", 0, kNone, kNone);
         },
         -5},
        {"cut property: no specific volume",
         [](ISCDControl *h) { return AddProductCutProperty(h, "Cut1", "VISC", 0, kNone, kNone); },
         -1},
        {"ECP bounds of unknown cut",
         [](ISCDControl *h) { return SetPropertyCutECPBounds(h, "Nope", 0, 1, 2); }, -1},
        {"separation of unknown cut",
         [](ISCDControl *h) { return SetPropertyCutSeparationFactors(h, "Nope", 0, 1, 2, 3); }, -1},
        {"fraction of unknown splitter",
         [](ISCDControl *h) {
             return SetStreamSplitFractionEstimates2(h, "Nope", 1, 0.5, 0, 1, true);
         },
         -1},
        {"fraction of product 0",
         [](ISCDControl *h) {
             return SetStreamSplitFractionEstimates2(h, "S", 0, 0.5, 0, 1, true);
         },
         -2},
        {"fraction of product N+1",
         [](ISCDControl *h) {
             return SetStreamSplitFractionEstimates2(h, "S", 3, 0.5, 0, 1, true);
         },
         -2},
        {"fractions of unknown splitter",
         [&v](ISCDControl *h) { return SetStreamSplitFractionEstimates(h, "Nope", v, v, v); }, -1},
        {"fractions with a null array",
         [&v](ISCDControl *h) { return SetStreamSplitFractionEstimates(h, "S", v, nullptr, v); },
         -2},
        {"product name of unknown splitter",
         [](ISCDControl *h) { return SetStreamSplitProdName(h, "Nope", 1, "P", nullptr); }, -1},
        {"product name of product N+1",
         [](ISCDControl *h) { return SetStreamSplitProdName(h, "S", 3, "P", nullptr); }, -2},
        {"null product name",
         [](ISCDControl *h) { return SetStreamSplitProdName(h, "S", 1, nullptr, "Pub"); }, -3},
        {"pure component flag of unknown microcut",
         [](ISCDControl *h) { return SetPureComponent(h, "Nope", true); }, -2},
    };
    for (const Case &c : cases) {
        ISCDControl *h = MakeFixture();
        const bool setsPureComp = std::string(c.what) == "pure component name exists";
        std::vector<int> before = Snapshot(h);
        EXPECT_EQ(c.call(h), c.expected) << c.what;
        if (!setsPureComp) {
            EXPECT_EQ(Snapshot(h), before) << c.what;
        }
        XSCDdestroy(h);
    }
}

// A null name is the empty name: a second object of that name is refused like any duplicate,
// and the seven-argument cut form leaves no half-made cut behind.
TEST(BuildCodes, NullNamesAreRefusedAsDuplicatesOfTheEmptyName) {
    const std::vector<Case> cases = {
        {"column", [](ISCDControl *h) { return AddColumnDefinition(h, nullptr, nullptr, 3); }, -1},
        {"cut", [](ISCDControl *h) { return AddColumnProductCut(h, "C", nullptr, nullptr); }, -1},
        {"cut (7)",
         [](ISCDControl *h) { return AddColumnProductCut2(h, "C", nullptr, nullptr, 1, 2, 3, 4); },
         -1},
        {"top cut", [](ISCDControl *h) { return AddColumnTopProductCut(h, "C", nullptr); }, -1},
        {"pure component",
         [](ISCDControl *h) { return AddColumnPureCompCut(h, "C", "C3", nullptr); }, -1},
        {"splitter", [](ISCDControl *h) { return AddStreamSplit(h, nullptr, 2, "M", 0); }, -1},
    };
    for (const Case &c : cases) {
        ISCDControl *h = MakeFixture();
        EXPECT_EQ(c.call(h), 0) << c.what;
        std::vector<int> before = Snapshot(h);
        EXPECT_EQ(c.call(h), c.expected) << c.what;
        EXPECT_EQ(Snapshot(h), before) << c.what;
        XSCDdestroy(h);
    }
}

TEST(BuildCodes, OperationsThatNeedASlateFailWithoutOne) {
    ISCDControl *h = nullptr;
    XSCDcreate(&h);
    EXPECT_EQ(AddCrudeDefinition(h, "X", 0), -1);
    EXPECT_EQ(AddCrudeMixDefinition(h, "M", nullptr), -1);
    EXPECT_EQ(SetPureComponent(h, "C3", true), -1);
    CCrudeDistMdl *m = static_cast<CCrudeDistMdl *>(h);
    EXPECT_EQ(m->CrudeTypeSet()->CrudeTypeList()->Count(), 0);
    EXPECT_EQ(m->CrudeMixSet()->CrudeMixList()->Count(), 0);
    EXPECT_EQ(m->MicroCutSetList().Count(), 0);
    XSCDdestroy(h);
}

TEST(BuildCodes, RepeatedMixNameStillSucceeds) {
    ISCDControl *h = MakeFixture();
    EXPECT_EQ(AddCrudeMixDefinition(h, "M", nullptr), 0);
    CCrudeDistMdl *m = static_cast<CCrudeDistMdl *>(h);
    ASSERT_EQ(m->CrudeMixSet()->CrudeMixList()->Count(), 2);
    // The name index keeps the first mix; the second is reachable by id.
    CCrudeMix *second = m->CrudeMixSet()->CrudeMixList()->Back();
    EXPECT_NE(m->CrudeMixSet()->GetCrudeMixByName("M"), second);
    EXPECT_EQ(m->CrudeMixSet()->GetCrudeMixByID(second->GetID()), second);
    XSCDdestroy(h);
}

} // namespace
