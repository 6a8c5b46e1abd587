// Cutting a column into its chain of zones, the built-in column layout, and GenerateModel.
#include <string>
#include <vector>

#include "tests/flowsheet/unit_fixture.h"

namespace {

class Zones : public UnitFixture {
  protected:
    /// A column "Col" (tag T) fed by crude feed F1, with n cuts K1..Kn, the first made as a top
    /// cut with a remainder stream when asked, and pure-component products of C3 (and C4).
    void BuildColumn(int cuts, int pureComps, bool topCut) {
        AddPlainCrude("CrudeA");
        AddFeed("F1", "CrudeA");
        ASSERT_EQ(0, m.AddColumnDefinition("Col", "T", 7));
        for (int k = 1; k <= cuts; ++k) {
            const std::string cut = "K" + std::to_string(k);
            if (k == 1 && topCut)
                ASSERT_EQ(0, m.AddColumnTopProductCut("Col", cut.c_str()));
            else
                ASSERT_EQ(0, m.AddColumnProductCut("Col", cut.c_str(), nullptr));
        }
        const char *pure[] = {"C3", "C4"};
        for (int p = 0; p < pureComps; ++p)
            ASSERT_EQ(0,
                      m.AddColumnPureCompCut("Col", pure[p], (std::string("P") + pure[p]).c_str()));
        ASSERT_EQ(0, m.AddColumnBottomFeedSource("Col", "F1", 2));
    }
};

struct Shape {
    const char *what;
    int cuts, pureComps;
    bool topCut;
    std::vector<std::string> zones, internalCuts;
    const char *topOverheadCut; // null: the top zone's overhead goes to the pure components
    int topPureComps;
    bool topRemainder;
};

class ZoneShapes : public Zones, public ::testing::WithParamInterface<Shape> {};

TEST_P(ZoneShapes, ChainOfZonesBottomFirst) {
    const Shape &s = GetParam();
    BuildColumn(s.cuts, s.pureComps, s.topCut);
    ASSERT_EQ(0, m.ProcessConfiguration());

    CCrudeColumn *col = Column("Col");
    CColumnConfig *cfg = col->Config();
    EXPECT_TRUE(cfg->ZonesConstructed(false));
    EXPECT_EQ(s.zones, ZoneNames("Col"));
    EXPECT_EQ(s.internalCuts, InternalCutNames());

    // Each zone is fed by the overhead of the zone below; the bottom one by the column feed.
    CMicroCutStream *feed = Feed("F1")->MicroCutStream();
    for (CCrudeDistZoneMdl *z : *col->ZoneModelList()) {
        SCOPED_TRACE(z->GetName());
        EXPECT_EQ(feed, z->FeedMicroCutStrm());
        ASSERT_NE(nullptr, z->BtmsProdCut());
        EXPECT_EQ(z, z->BtmsProdCut()->ZoneMdl());
        EXPECT_EQ(z->BtmsProdCut()->MicroCutStream(), z->BtmsMicroCutStrm());
        EXPECT_EQ(cfg->GetMicroCutSet(), z->BtmsMicroCutStrm()->MicroCutSet());
        ASSERT_NE(nullptr, z->OvhdMicroCutStrm());
        feed = z->OvhdMicroCutStrm();
    }
    for (CColumnProdCut *ic : *m.InternalCutSet()->ProdCutList()) {
        EXPECT_EQ(-cfg->GetIndex(), ic->GetColumnIdx());
        EXPECT_EQ(cfg->GetMicroCutSet(), ic->MicroCutSet());
        EXPECT_EQ(nullptr, m.ProdCutSet()->GetCutByName(ic->GetName()));
    }

    CCrudeDistZoneMdl *top = col->ZoneModelList()->Back();
    if (s.topOverheadCut) {
        ASSERT_NE(nullptr, top->OvhdProdCut());
        EXPECT_EQ(Cut(s.topOverheadCut), top->OvhdProdCut());
        EXPECT_EQ(top, Cut(s.topOverheadCut)->ZoneMdl());
        EXPECT_EQ(Cut(s.topOverheadCut)->MicroCutStream(), top->OvhdMicroCutStrm());
    } else {
        EXPECT_EQ(nullptr, top->OvhdProdCut());
        EXPECT_EQ(top->BtmsMicroCutStrm(), top->OvhdMicroCutStrm());
    }
    EXPECT_EQ(s.topPureComps, top->NumOvhdPureComps());
    EXPECT_EQ(s.topRemainder, top->HasPureCompOvhdRemainderStrm());
    EXPECT_EQ(s.topRemainder, cfg->HasPureCompOvhdRemainderStrm());
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ZoneShapes,
    ::testing::Values(Shape{"TwoCuts", 2, 0, false, {"T_SZ_K2"}, {}, "K1", 0, false},
                      Shape{"FourCuts",
                            4,
                            0,
                            false,
                            {"T_SZ_K4", "T_SZ_K3", "T_SZ_K2"},
                            {"T_SZ_K4_INTOVHD", "T_SZ_K3_INTOVHD"},
                            "K1",
                            0,
                            false},
                      Shape{"PureCompsWithoutRemainder",
                            2,
                            2,
                            false,
                            {"T_SZ_K2", "T_SZ_K1"},
                            {"T_SZ_K2_INTOVHD"},
                            nullptr,
                            2,
                            false},
                      Shape{"PureCompsWithRemainder", 2, 2, true, {"T_SZ_K2"}, {}, "K1", 2, true},
                      Shape{
                          "OneCutUnderPureComps", 1, 1, false, {"T_SZ_K1"}, {}, nullptr, 1, false},
                      // A remainder stream needs pure components: the flag is cleared.
                      Shape{"RemainderWithoutPureComps",
                            3,
                            0,
                            true,
                            {"T_SZ_K3", "T_SZ_K2"},
                            {"T_SZ_K3_INTOVHD"},
                            "K1",
                            0,
                            false}),
    [](const ::testing::TestParamInfo<Shape> &i) { return std::string(i.param.what); });

// A column with no cut, or one cut and nothing above it, separates nothing: it gets no zones
// and the configuration does not resolve.
TEST_F(Zones, ColumnWithTooFewCutsIsNotResolved) {
    for (int cuts : {0, 1}) {
        SCOPED_TRACE(cuts);
        CCrudeDistMdl u;
        ASSERT_EQ(0, u.AddPropertyTypeDefinition("SPGR", 2, false));
        ASSERT_EQ(0, u.AddMicroCutSlateDefinition("Slate", 0));
        ASSERT_EQ(0, u.AddMicroCutDefToSlate(0, "M300", 300.0, false));
        ASSERT_EQ(0, u.AddCrudeDefinition("CrudeA", 0));
        ASSERT_EQ(0, u.AddCrudeFeedDefinition("F1", "CrudeA"));
        ASSERT_EQ(0, u.AddColumnDefinition("Col", "T", 1));
        if (cuts == 1) {
            ASSERT_EQ(0, u.AddColumnProductCut("Col", "K1", nullptr));
        }
        ASSERT_EQ(0, u.AddColumnBottomFeedSource("Col", "F1", 2));

        EXPECT_EQ(1, u.ProcessConfiguration());
        CCrudeColumn *col = u.ColumnSet()->GetCrudeColByName("Col");
        EXPECT_FALSE(col->Config()->ZonesConstructed(false));
        EXPECT_EQ(0, col->ZoneModelList()->Count());
        EXPECT_EQ(0, u.InternalCutSet()->ProdCutList()->Count());
        EXPECT_NO_THROW(u.ConstructZones());
        EXPECT_EQ(0, col->ZoneModelList()->Count());
    }
}

TEST_F(Zones, ConstructingTwiceKeepsTheFirstZones) {
    BuildColumn(3, 0, false);
    ASSERT_EQ(0, m.ProcessConfiguration());
    CCrudeDistZoneMdl *bottom = Column("Col")->ZoneModelList()->Front();
    m.ConstructZones();
    m.ConstructZones(Column("Col"));
    EXPECT_EQ(2, Column("Col")->ZoneModelList()->Count());
    EXPECT_EQ(bottom, Column("Col")->ZoneModelList()->Front());
    EXPECT_EQ(1, m.InternalCutSet()->ProdCutList()->Count());
    EXPECT_EQ(bottom, Cut("K3")->ZoneMdl());
}

// A stream that has a microcut set but was never given a microcut stream.
class StreamWithoutMicroCutStream : public CFeedStream {
  public:
    explicit StreamWithoutMicroCutStream(CMicroCutSet *set)
        : CFeedStream("Bare", 0, SCD_STREAM_CRUDEMIX) {
        m_pMicroCutSet = set;
    }
};

TEST_F(Zones, SetupErrorsAreRaisedBeforeAnythingChanges) {
    AddPlainCrude("CrudeA");
    AddFeed("F1", "CrudeA");
    AddColumn("Col", "T", {"K1", "K2"}, nullptr, 0);
    CCrudeColumn *col = Column("Col");
    StreamWithoutMicroCutStream bare(Feed("F1")->MicroCutSet());

    struct Case {
        CFeedStream *feed;
        const char *reason;
    };
    for (Case c : {Case{nullptr, "Zone with no feed stream configured"},
                   Case{&bare, "Zone feed stream with no microcut stream configured"}}) {
        SCOPED_TRACE(c.reason);
        col->Config()->SetFeedStream(c.feed);
        try {
            m.ConstructZones(col);
            ADD_FAILURE() << "no exception";
        } catch (const TVR_Exception &e) {
            EXPECT_STREQ("CrudeDistMdl Setup Error", e.GetExcpName());
            EXPECT_STREQ(c.reason, e.GetExcpReason());
            EXPECT_STREQ("CCrudeDistMdl::ConstructZones", e.GetExcpRoutine());
        }
        EXPECT_EQ(0, col->ZoneModelList()->Count());
        EXPECT_EQ(nullptr, Cut("K1")->MicroCutStream());
        EXPECT_FALSE(col->Config()->ZonesConstructed(false));
    }
    // Resolution reports the column as unresolved instead of throwing.
    bool resolved = true;
    EXPECT_NO_THROW(resolved = m.ResolveColumnFeeds());
    EXPECT_FALSE(resolved);
    col->Config()->SetFeedStream(nullptr);
}

TEST_F(Zones, BuiltInLayoutMakesTwoColumnsFromTheCuts) {
    for (auto [name, idx] : std::vector<std::pair<const char *, short>>{
             {"A1", 1}, {"A2", 1}, {"A3", 1}, {"V1", 2}, {"V2", 2}})
        ASSERT_NE(nullptr, m.MakeAddProductCut(name, idx));
    m.ConstructColumns();
    ASSERT_EQ(2, m.ColumnSet()->CrudeColList()->Count());

    struct Expected {
        const char *name, *tag;
        short index, feedType;
        const char *feedName, *ovhd, *btms;
        int cuts;
    };
    for (Expected e : {Expected{"AtmTower", "CDA1", 1, 0, "AtmCrudeBaseMix", "A1", "A3", 3},
                       Expected{"VacTower", "CDV1", 2, 1, "AtmBottoms", "V1", "V2", 2}}) {
        SCOPED_TRACE(e.name);
        CCrudeColumn *col = Column(e.name);
        ASSERT_NE(nullptr, col);
        CColumnConfig *cfg = col->Config();
        EXPECT_STREQ(e.tag, cfg->GetColumnTAG());
        EXPECT_EQ(e.index, cfg->GetIndex());
        EXPECT_EQ(e.feedType, cfg->FeedType());
        EXPECT_STREQ(e.feedName, cfg->FeedName());
        EXPECT_EQ(Cut(e.ovhd), cfg->GetOvhdProductCut());
        EXPECT_EQ(Cut(e.btms), cfg->GetBtmsProductCut());
        EXPECT_EQ(e.cuts, cfg->TopDwnCutList()->Count());
        EXPECT_EQ(Cut(e.ovhd), cfg->TopDwnCutList()->Front());
    }
    // Columns that exist are not built a second time.
    m.ConstructColumns();
    EXPECT_EQ(2, m.ColumnSet()->CrudeColList()->Count());
    EXPECT_EQ(3, Column("AtmTower")->Config()->TopDwnCutList()->Count());

    CCrudeDistMdl empty;
    empty.ConstructColumns();
    EXPECT_EQ(0, empty.ColumnSet()->CrudeColList()->Count());

    // A cut of column index 0 before any column belongs to none: it is passed over.
    CCrudeDistMdl loose;
    ASSERT_NE(nullptr, loose.MakeAddProductCut("Loose", 0));
    ASSERT_NE(nullptr, loose.MakeAddProductCut("A1", 1));
    loose.ConstructColumns();
    ASSERT_EQ(1, loose.ColumnSet()->CrudeColList()->Count());
    CColumnConfig *atm = loose.ColumnSet()->CrudeColList()->Front()->Config();
    EXPECT_EQ(1, atm->TopDwnCutList()->Count());
    EXPECT_EQ(loose.ProdCutSet()->GetCutByName("A1"), atm->GetBtmsProductCut());
}

// GenerateModel resolves and constructs; its second zone construction leaves the zones made
// by resolution alone.
TEST_F(Zones, GenerateModelResolvesAndConstructsOnce) {
    BuildColumn(3, 0, false);
    ASSERT_EQ(0, m.AddCrudeMixDefinition("Lone", nullptr));
    m.GenerateModel();
    EXPECT_TRUE(Mix("Lone")->InActive());
    EXPECT_EQ(1, m.ColumnSet()->CrudeColList()->Count());
    EXPECT_EQ((std::vector<std::string>{"T_SZ_K3", "T_SZ_K2"}), ZoneNames("Col"));
    EXPECT_EQ((std::vector<std::string>{"T_SZ_K3_INTOVHD"}), InternalCutNames());
}

} // namespace
