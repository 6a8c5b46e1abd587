// How a host reaches the object: the table entry of each interface operation (what a host that
// calls the interfaces binds to), and which overload each flat export reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "control/iscd_control.h"
#include "control/itvr_custom_builder.h"
#include "control/scd_flat.h"
#include "control/xcrudedist.h"

namespace {

// The entry a virtual operation occupies in its class's table, read from the pointer to member
// (x86-64 Itanium ABI: 1 + byte offset). Entries 0 and 1 are the two destructor entries.
template <class M> long Entry(M pmf) {
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof(pmf) == sizeof(rep), "Itanium member pointers");
    std::memcpy(&rep, &pmf, sizeof rep);
    if (!(rep.ptr & 1)) return -1; // not virtual
    return static_cast<long>((rep.ptr - 1) / sizeof(void *));
}

// Reaches the protected operations that close the object's own table.
struct OwnTable : CCrudeDistMdl {
    static long FirstProtected() { return Entry(&OwnTable::GenerateFlowsheet); }
    static long LastProtected() { return Entry(&OwnTable::PopulateCrudeFlowSplits); }
};

TEST(Slots, InterfaceOperationsSitAtTheirTableEntries) {
    using B = ISCDConfigBuild;
    using S = ISCDSolve;
    const struct {
        const char *op;
        long entry, expected; // expected: operation's slot + 1 (the destructor takes two)
    } cases[] = {
        {"TVRBuilder", Entry(&ITVRCustomBuilder::TVRBuilder), 2},
        {"TVRModel", Entry(&ITVRCustomBuilder::TVRModel), 6},
        // the object's own operations follow the five builder operations in the same table
        {"own AddPropertyTypeDefinition(5)",
         Entry(static_cast<int (CCrudeDistMdl::*)(const char *, int, double, double, double)>(
             &CCrudeDistMdl::AddPropertyTypeDefinition)),
         7},
        {"own AddPropertyTypeDefinition(4)",
         Entry(static_cast<int (CCrudeDistMdl::*)(const char *, int, bool, double)>(
             &CCrudeDistMdl::AddPropertyTypeDefinition)),
         8},
        {"GET_Fraction_Of_MicroCut_From_DistCurves",
         Entry(&CCrudeDistMdl::GET_Fraction_Of_MicroCut_From_DistCurves), 59},
        {"GenerateFlowsheet", OwnTable::FirstProtected(), 60},
        {"PopulateCrudeFlowSplits", OwnTable::LastProtected(), 90},
        // ISCDConfigControl's nine, then ISCDControl's own in the same table
        {"ProcessConfiguration", Entry(&ISCDConfigControl::ProcessConfiguration), 2},
        {"SetGlobalModeActiveOnly", Entry(&ISCDConfigControl::SetGlobalModeActiveOnly), 10},
        {"SetCrudeMdlPreference", Entry(&ISCDControl::SetCrudeMdlPreference), 11},
        {"DestroySCDInstance", Entry(&ISCDControl::DestroySCDInstance), 24},
        {"GetColumnProductDistCurve", Entry(&ISCDControl::GetColumnProductDistCurve), 51},
        // overloads keep their declaration order
        {"AddPropertyTypeDefinition(name,int,text,bool)",
         Entry(static_cast<int (B::*)(const char *, int, const char *, bool)>(
             &B::AddPropertyTypeDefinition)),
         2},
        {"AddPropertyTypeDefinition(name,int,bool)",
         Entry(static_cast<int (B::*)(const char *, int, bool)>(&B::AddPropertyTypeDefinition)), 5},
        {"SetPureComponent", Entry(&B::SetPureComponent), 47},
        {"GetOptionTableCount", Entry(&ISCDConfigQuery::GetOptionTableCount), 2},
        {"GetNamedOutputSetVars", Entry(&ISCDConfigQuery::GetNamedOutputSetVars), 60},
        {"SetCrudeDefinitionConfig", Entry(&ISCDConfigEdit::SetCrudeDefinitionConfig), 2},
        {"GetCrudeSplitterGenerationState", Entry(&ISCDConfigEdit::GetCrudeSplitterGenerationState),
         35},
        {"CreateInputVariableSet", Entry(&S::CreateInputVariableSet), 2},
        {"GetClosedFormJacobian(values,stream,bool)",
         Entry(static_cast<int (S::*)(double *, std::ostream &, bool)>(&S::GetClosedFormJacobian)),
         37},
        {"GetClosedFormJacobian(values,bool)",
         Entry(static_cast<int (S::*)(double *, bool)>(&S::GetClosedFormJacobian)), 38},
        {"GetMicroCutAssayStreamValues", Entry(&S::GetMicroCutAssayStreamValues), 45},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.entry, c.expected) << c.op;
}

// Answers every overloaded operation that has flat exports with its own code, so that a call
// shows which one it reached.
struct RoutingMdl : CCrudeDistMdl {
    using CCrudeDistMdl::AddPropertyTypeDefinition; // the object's own forms stay visible
    std::string last;

    int AddPropertyTypeDefinition(const char *n, int, const char *, bool) override {
        return Note(n, 11);
    }
    int AddPropertyTypeDefinition(const char *n, int, int, bool) override { return Note(n, 12); }
    int AddPropertyTypeDefinition(const char *n, int, double, double) override {
        return Note(n, 13);
    }
    int AddPropertyTypeDefinition(const char *n, int, bool) override { return Note(n, 14); }
    int AddAnalysisTypeDefinition(const char *n, int, double, double) override {
        return Note(n, 21);
    }
    int AddAnalysisTypeDefinition(const char *n, int, bool) override { return Note(n, 22); }
    int AddMicroCutDefToSlate(int, const char *n, double, bool) override { return Note(n, 31); }
    int AddMicroCutDefToSlate(const char *, const char *n, double, double, bool) override {
        return Note(n, 32);
    }
    int AddCrudeAssayProperty(const char *n, int, double *) override { return Note(n, 41); }
    int AddCrudeAssayProperty(const char *n, const char *, double *) override {
        return Note(n, 42);
    }
    int SetCrudeFeedRateEstimate(const char *n, double) override { return Note(n, 51); }
    int SetCrudeFeedRateEstimate(const char *n, double, double, double) override {
        return Note(n, 52);
    }
    int AddColumnProductCut(const char *col, const char *cut, const char *, double ecp, double ofs,
                            double top, double bot) override {
        last = std::string(col) + "/" + cut + " " + std::to_string(ecp) + " " +
               std::to_string(ofs) + " " + std::to_string(top) + " " + std::to_string(bot);
        return 61;
    }
    int AddColumnProductCut(const char *, const char *cut, const char *) override {
        return Note(cut, 62);
    }
    int SetStreamSplitFractionEstimates(const char *n, int, double, double, double, bool) override {
        return Note(n, 71);
    }
    int SetStreamSplitFractionEstimates(const char *n, const double *, const double *,
                                        const double *) override {
        return Note(n, 72);
    }
    int GetClosedFormOutputVarValues(double *, std::ostream &) override { return -81; }
    int GetClosedFormOutputVarValues(double *) override { return 81; }
    int GetClosedFormJacobian(double *, std::ostream &, bool) override { return -91; }
    int GetClosedFormJacobian(double *, bool b) override { return b ? 92 : 91; }
    // results of every type and a reference parameter pass through unchanged
    double GetOptimizedSITopValueByProdName(const char *) override { return 7.25; }
    bool SetDistTypeValueByProdName(const char *, int v) override { return v == 3; }
    int GetCrudeSplitterInfo(const char *, int &n) override {
        n = 4;
        return 5;
    }

  private:
    int Note(const char *name, int code) {
        last = name ? name : "(null)";
        return code;
    }
};

TEST(FlatRouting, EachExportReachesTheOverloadOfItsRow) {
    RoutingMdl m;
    ISCDControl *h = &m;
    double v[2] = {1.0, 2.0};
    using Call = std::function<int()>;
    const struct {
        const char *flat;
        Call call;
        int expected;
        const char *seen; // the arguments the operation saw
    } cases[] = {
        {"AddPropertyTypeDefinition4",
         [&] { return AddPropertyTypeDefinition4(h, "P4", 1, "SPGR", false); }, 11, "P4"},
        {"AddPropertyTypeDefinition3",
         [&] { return AddPropertyTypeDefinition3(h, "P3", 1, 2, false); }, 12, "P3"},
        {"AddPropertyTypeDefinition2",
         [&] { return AddPropertyTypeDefinition2(h, "P2", 1, 0.5, 2.5); }, 13, "P2"},
        {"AddPropertyTypeDefinition", [&] { return AddPropertyTypeDefinition(h, "P1", 1, true); },
         14, "P1"},
        {"AddAnalysisTypeDefinition2",
         [&] { return AddAnalysisTypeDefinition2(h, "A2", 1, 0.0, 1.0); }, 21, "A2"},
        {"AddAnalysisTypeDefinition", [&] { return AddAnalysisTypeDefinition(h, "A1", 1, false); },
         22, "A1"},
        {"AddMicroCutDefToSlate2", [&] { return AddMicroCutDefToSlate2(h, 1, "M2", 100.0, false); },
         31, "M2"},
        {"AddMicroCutDefToSlate",
         [&] { return AddMicroCutDefToSlate(h, "S", "M1", 100.0, 150.0, false); }, 32, "M1"},
        {"AddCrudeAssayProperty2", [&] { return AddCrudeAssayProperty2(h, "C2", 3, v); }, 41, "C2"},
        {"AddCrudeAssayProperty", [&] { return AddCrudeAssayProperty(h, "C1", "SPGR", v); }, 42,
         "C1"},
        {"SetCrudeFeedRateEstimate2", [&] { return SetCrudeFeedRateEstimate2(h, "F2", 10.0); }, 51,
         "F2"},
        {"SetCrudeFeedRateEstimate",
         [&] { return SetCrudeFeedRateEstimate(h, "F1", 10.0, 0.0, 20.0); }, 52, "F1"},
        {"AddColumnProductCut2",
         [&] { return AddColumnProductCut2(h, "COL", "NAP", "", 150.5, 2.5, 10.5, 20.5); }, 61,
         "COL/NAP 150.500000 2.500000 10.500000 20.500000"},
        {"AddColumnProductCut", [&] { return AddColumnProductCut(h, "COL", "KER", nullptr); }, 62,
         "KER"},
        {"SetStreamSplitFractionEstimates2",
         [&] { return SetStreamSplitFractionEstimates2(h, "SP2", 0, 0.5, 0.0, 1.0, false); }, 71,
         "SP2"},
        {"SetStreamSplitFractionEstimates",
         [&] { return SetStreamSplitFractionEstimates(h, "SP1", v, v, v); }, 72, "SP1"},
        {"GetClosedFormOutputVarValues", [&] { return GetClosedFormOutputVarValues(h, v); }, 81,
         ""},
        {"GetClosedFormJacobian", [&] { return GetClosedFormJacobian(h, v, true); }, 92, ""},
    };
    for (const auto &c : cases) {
        m.last.clear();
        EXPECT_EQ(c.call(), c.expected) << c.flat;
        EXPECT_EQ(m.last, c.seen) << c.flat;
    }

    EXPECT_EQ(GetOptimizedSITopValueByProdName(h, "NAP"), 7.25);
    EXPECT_TRUE(SetDistTypeValueByProdName(h, "NAP", 3));
    EXPECT_FALSE(SetDistTypeValueByProdName(h, "NAP", 2));
    int n = 0;
    EXPECT_EQ(GetCrudeSplitterInfo(h, "SP1", &n), 5);
    EXPECT_EQ(n, 4);
}

} // namespace
