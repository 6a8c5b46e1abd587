#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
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
#include "config/feed_source_entry.h"
#include "config/microcut_property.h"
#include "config/microcut_property_set.h"
#include "config/microcut_set.h"
#include "config/microcut_stream.h"
#include "config/property_table.h"
#include "config/property_type.h"
#include "control/option_table.h"
#include "control/xcrudedist.h"

constexpr int kMicroCuts = 4;
using Values = std::array<double, kMicroCuts>;
using Assay = std::vector<std::pair<const char *, Values>>;

/// A unit on one slate of four microcuts (C3 and C4 pure components, then M300, M400) with the
/// property types SPGR (blend rule 2), SPV (rule 5 of SPGR, named by SPVOLPROPID), WTPCT,
/// VOLPCT and SUL (rule 1). Units are added by the tests through the build interface.
class UnitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(0, m.AddPropertyTypeDefinition("SPGR", 2, false));
        ASSERT_EQ(0, m.AddPropertyTypeDefinition("SPV", 5, "SPGR", false));
        ASSERT_EQ(0, m.SetCrudeMdlPreference("SPVOLPROPID", "SPV"));
        ASSERT_EQ(0, m.AddPropertyTypeDefinition("WTPCT", 1, false));
        ASSERT_EQ(0, m.AddPropertyTypeDefinition("VOLPCT", 2, false));
        ASSERT_EQ(0, m.AddPropertyTypeDefinition("SUL", 1, false));
        ASSERT_EQ(0, m.AddMicroCutSlateDefinition("Slate", 0));
        ASSERT_EQ(0, m.AddMicroCutDefToSlate(0, "C3", -42.0, true));
        ASSERT_EQ(0, m.AddMicroCutDefToSlate(0, "C4", -1.0, true));
        ASSERT_EQ(0, m.AddMicroCutDefToSlate(0, "M300", 300.0, false));
        ASSERT_EQ(0, m.AddMicroCutDefToSlate(0, "M400", 400.0, false));
    }

    /// A crude type with these assay properties, added in the order given.
    void AddCrude(const char *name, const Assay &assay) {
        ASSERT_EQ(0, m.AddCrudeDefinition(name, 0));
        for (const auto &[prop, values] : assay) {
            Values v = values;
            ASSERT_EQ(0, m.AddCrudeAssayProperty(name, prop, v.data())) << name << " " << prop;
        }
    }

    /// The plain crude of most tests: weight percent 25 on every microcut, SPGR 0.8.
    void AddPlainCrude(const char *name) {
        AddCrude(name, {{"WTPCT", {25, 25, 25, 25}},
                        {"SPGR", {0.8, 0.8, 0.8, 0.8}},
                        {"SPV", {1.25, 1.25, 1.25, 1.25}}});
    }

    /// A feed on the crude, with its composition from a rate estimate.
    void AddFeed(const char *feed, const char *crude, double rate = 100.0) {
        ASSERT_EQ(0, m.AddCrudeFeedDefinition(feed, crude));
        ASSERT_EQ(0, m.SetCrudeFeedRateEstimate(feed, rate));
    }

    /// A column of the given cuts (top first) with its feed source.
    void AddColumn(const char *name, const char *tag, const std::vector<std::string> &cuts,
                   const char *source, int sourceType) {
        ASSERT_EQ(0, m.AddColumnDefinition(name, tag, 1));
        for (const std::string &c : cuts)
            ASSERT_EQ(0, m.AddColumnProductCut(name, c.c_str(), nullptr)) << c;
        if (source) {
            ASSERT_EQ(0, m.AddColumnBottomFeedSource(name, source, sourceType));
        }
    }

    CCrudeMix *Mix(const char *name) { return m.CrudeMixSet()->GetCrudeMixByName(name); }
    CCrudeDistFeed *Feed(const char *name) { return m.CrudeFeedSet()->GetCrudeFeedByName(name); }
    CCrudeFlowSplit *Split(const char *name) {
        return m.CrudeFlowSplitSet()->GetCrudeFlowSplitByName(name);
    }
    CCrudeColumn *Column(const char *name) { return m.ColumnSet()->GetCrudeColByName(name); }
    CColumnProdCut *Cut(const char *name) { return m.ProdCutSet()->GetCutByName(name); }
    int Code(const char *prop) {
        CPropertyType *t = m.PropertyTable()->PropFromName(prop);
        return t ? t->IDCode() : -1;
    }
    /// The property of that name in the merged set of the mix, or null.
    CMicroCutProperty *MixProp(const char *mix, const char *prop) {
        CCrudeMix *x = Mix(mix);
        if (!x || !x->MicroCutSet()) return nullptr;
        return x->MicroCutSet()->MicroCutPropertySet()->GetMicroCutProperty(Code(prop));
    }
    /// Names of the merged property list of the mix, in order.
    std::vector<std::string> MixPropNames(const char *mix) {
        std::vector<std::string> names;
        for (CMicroCutProperty *p :
             *Mix(mix)->MicroCutSet()->MicroCutPropertySet()->MicroCutPropertyList())
            names.push_back(p->PropertyType()->GetName());
        return names;
    }
    std::vector<std::string> ZoneNames(const char *column) {
        std::vector<std::string> names;
        for (CCrudeDistZoneMdl *z : *Column(column)->ZoneModelList())
            names.push_back(z->GetName());
        return names;
    }
    std::vector<std::string> InternalCutNames() {
        std::vector<std::string> names;
        for (CColumnProdCut *c : *m.InternalCutSet()->ProdCutList())
            names.push_back(c->GetName());
        return names;
    }

    CCrudeDistMdl m;
};
