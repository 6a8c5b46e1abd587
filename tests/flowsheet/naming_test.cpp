// Generated names, the builder bridge, replicas, the connection-equation map and the position
// helpers.
#include <gtest/gtest.h>

#include <string>

#include "control/xcrudedist.h"
#include "matrixlib/ilp_equation.h"
#include "matrixlib/ilp_variable.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/itvr_model_builder.h"

namespace {

// Reaches the protected naming operations.
class NamingProbe : public CCrudeDistMdl {
  public:
    using CCrudeDistMdl::AddVarToCxnEqnMap;
    using CCrudeDistMdl::AdornModelName;
    using CCrudeDistMdl::ReplicateVariable;
};

struct Tags {
    const char *prefix, *suffix;
    const char *pattern;
    const char *variable;      // the adorned variable
    const char *rowOfVariable; // a row named after the variable's full name
};

class Adornment : public ::testing::TestWithParam<Tags> {};

TEST_P(Adornment, PrefixAndSuffixFrameEveryAdornedName) {
    const Tags &t = GetParam();
    NamingProbe m;
    ASSERT_EQ(0, m.SetCrudeMdlPreference("GENTAGPREFIX", t.prefix));
    ASSERT_EQ(0, m.SetCrudeMdlPreference("GENTAGSUFFIX", t.suffix));
    ASSERT_NE(nullptr, m.TVRBuilder());

    ILPVariable *v = nullptr;
    m.XMakeAddReturnVariableNew(t.pattern, &v);
    ASSERT_NE(nullptr, v);
    EXPECT_STREQ(t.variable, v->GetName());
    ILPEquation *row = nullptr;
    m.XMakeAddReturnEquationNew(v->GetName(), &row);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ(t.rowOfVariable, row->GetName());

    ILPVariable *found = nullptr;
    m.XFindVariableObject(t.pattern, &found);
    EXPECT_EQ(v, found);
    std::string name = t.pattern;
    m.AdornModelName(name);
    EXPECT_EQ(t.variable, name);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, Adornment,
    ::testing::Values(Tags{"A_", "_Z", "NAPH_FLOW", "A_NAPH_FLOW_Z", "A_A_NAPH_FLOW_Z_Z"},
                      Tags{"A_", "_Z", "Z1_D1_OVHDSPLT", "A_Z1_D1_OVHDSPLT_Z",
                           "A_A_Z1_D1_OVHDSPLT_Z_Z"},
                      Tags{"", "", "NAPH_D1_COMP", "NAPH_D1_COMP", "NAPH_D1_COMP"},
                      Tags{"P", "", "NAPH_FLOW", "PNAPH_FLOW", "PPNAPH_FLOW"},
                      Tags{"", "S", "NAPH_FLOW", "NAPH_FLOWS", "NAPH_FLOWSS"}));

// A row built from the same base text as its variable carries the tags once, like it.
TEST(Naming, RowOfTheSameBaseTextIsAdornedOnce) {
    CCrudeDistMdl m;
    ASSERT_EQ(0, m.SetCrudeMdlPreference("GENTAGPREFIX", "A_"));
    ASSERT_EQ(0, m.SetCrudeMdlPreference("GENTAGSUFFIX", "_Z"));
    m.TVRBuilder();
    ILPEquation *row = nullptr;
    m.XMakeAddReturnEquationNew("NAPH_D1_COMP", &row);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("A_NAPH_D1_COMP_Z", row->GetName());
    // The adorned lookup does not find a name that is already complete.
    ILPVariable *v = nullptr, *found = nullptr;
    m.XMakeAddReturnVariableNew("NAPH_FLOW", &v);
    m.XFindVariableObject(v->GetName(), &found);
    EXPECT_EQ(nullptr, found);
}

TEST(Naming, BuilderOperationsNeedABuilder) {
    NamingProbe m;
    ILPVariable *v = nullptr;
    ILPEquation *e = nullptr;
    EXPECT_THROW(m.XMakeAddReturnVariableNew("X", &v), TVR_Exception);
    EXPECT_THROW(m.XMakeAddReturnEquationNew("X", &e), TVR_Exception);
    EXPECT_THROW(m.XFindVariableObject("X", &v), TVR_Exception);
    EXPECT_EQ(nullptr, m.ReplicateVariable(nullptr));
}

// A replica lives in the model's own manager under the full name of the original (no tags
// added) and copies its state, value and bounds.
TEST(Naming, ReplicaCopiesTheVariableIntoTheModelsManager) {
    ITVRMgr *other = nullptr;
    TVRObjectFactory(&other);
    ASSERT_NE(nullptr, other);
    other->IAddRef();
    ITVRModelBuilder *ob = nullptr;
    other->GetModelBuilder(&ob);
    ILPVariable *orig = nullptr;
    ob->MakeAddReturnVariableNew("UP_FLOW", &orig);
    ASSERT_NE(nullptr, orig);
    orig->SetVarState(3);
    orig->SetValue(12.5);
    orig->SetLowerBound(-2.0);
    orig->SetUpperBound(40.0);

    {
        NamingProbe m;
        ASSERT_EQ(0, m.SetCrudeMdlPreference("GENTAGPREFIX", "A_"));
        EXPECT_THROW(m.ReplicateVariable(orig), TVR_Exception);
        m.TVRBuilder();
        ILPVariable *copy = m.ReplicateVariable(orig);
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(orig, copy);
        EXPECT_STREQ("UP_FLOW", copy->GetName());
        EXPECT_EQ(3, copy->GetVarState());
        EXPECT_DOUBLE_EQ(12.5, copy->GetValue());
        EXPECT_DOUBLE_EQ(-2.0, copy->GetLowerBound());
        EXPECT_DOUBLE_EQ(40.0, copy->GetUpperBound());
        ILPVariable *found = nullptr;
        m.TVRBuilder()->FindVariableObject("UP_FLOW", &found);
        EXPECT_EQ(copy, found);
    }
    other->IRelease();
}

TEST(Naming, ConnectionMapKeepsTheFirstEquation) {
    NamingProbe m;
    ITVRModelBuilder *b = m.TVRBuilder();
    ILPVariable *v = nullptr, *w = nullptr;
    ILPEquation *first = nullptr, *second = nullptr;
    b->MakeAddReturnVariableNew("HOSTVAR", &v);
    b->MakeAddReturnVariableNew("OTHER", &w);
    b->MakeAddReturnEquationNew("HOSTVAR_ZELK", &first);
    b->MakeAddReturnEquationNew("HOSTVAR_ZELK2", &second);
    m.AddVarToCxnEqnMap(v, first);
    m.AddVarToCxnEqnMap(v, second);
    EXPECT_EQ(first, m.FindCxnEqnForVar(v));
    EXPECT_EQ(nullptr, m.FindCxnEqnForVar(w));
    EXPECT_EQ(nullptr, m.FindCxnEqnForVar(nullptr));
}

// Row and column of position p in a matrix stored column by column with n rows; the
// remainder has the sign of p.
TEST(Naming, PositionHelpers) {
    struct Case {
        int p, n, eqn, var;
    };
    CCrudeDistMdl m;
    for (Case c : {Case{7, 3, 1, 2}, Case{-7, 3, -1, -2}, Case{7, -3, 1, -2}, Case{6, 3, 0, 2},
                   Case{0, 5, 0, 0}, Case{2, 5, 2, 0}, Case{7, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.p) + " / " + std::to_string(c.n));
        EXPECT_EQ(c.eqn, m.GetEqnNumFromPos(c.p, c.n));
        EXPECT_EQ(c.var, m.GetVarNumFromPos(c.p, c.n));
    }
}

} // namespace
