/*
 * Tests nonlinear terms: their argument lists, the ownership of constants and derivative slots,
 * copying, comparing, text output, and the value and derivatives of products. Four helpers walk a
 * term's cursors into vectors, so tests can compare whole sequences. Adding a variable through the
 * builder also gives the term a slot for it if it is new, while AddVariableObject alone does not,
 * which decides how a test builds its term. TermJacobian writes derivatives into those slots, so
 * they are read after it has run. Terms made by a test and not joined to a row are destroyed by
 * that test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "tests/matrixlib/fixtures.h"
#include "tests/support/jacobian_check.h"

namespace {

// The position is kept in the term, so each of these helpers restarts it and leaves it at the end.
// Calling one in the middle of another walk over the same list would cut that walk short.
std::vector<ILPVariable *> Vars(INonLinearity &t) {
    std::vector<ILPVariable *> out;
    for (ILPVariable *v = t.FrstVar(); v; v = t.NextVar())
        out.push_back(v);
    return out;
}
std::vector<ILPVariable *> UniqueVars(INonLinearity &t) {
    std::vector<ILPVariable *> out;
    for (ILPVariable *v = t.FrstUniqueVar(); v; v = t.NextUniqueVar())
        out.push_back(v);
    return out;
}
std::vector<double> Consts(INonLinearity &t) {
    std::vector<double> out;
    for (INLConstant *c = t.FrstNLConst(); c; c = t.NextNLConst())
        out.push_back(c->GetValue());
    return out;
}
// Returns the term's own slots, not copies: setting a coefficient through them changes the term,
// and the pointers are no longer valid once the term is gone.
std::vector<ILPNonZero *> Slots(INonLinearity &t) {
    std::vector<ILPNonZero *> out;
    for (ILPNonZero *nz = t.FrstNZ(); nz; nz = t.NextNZ())
        out.push_back(nz);
    return out;
}

/// A constant that counts its destructions.
struct CountedConstant : NLConstant {
    CountedConstant(double v, int *deleted) : NLConstant(v), deleted(deleted) {}
    ~CountedConstant() override { ++*deleted; }
    // The count lives outside the object because it is read after the object has been deleted.
    int *deleted;
};

TEST(NonLinearity, CursorsWalkArgumentsInAttachmentOrder) {
    Manager m;
    ILPVariable *x = m.Var("x"), *y = m.Var("y");
    ILPEquation *r = m.Row("r");
    INonLinearity *t = m.Product(r, 2.0, {x, y, x});
    m.builder->AddTermConstant(t, 5.0);
    m.builder->AddTermConstant(t, -1.0);

    EXPECT_EQ(Vars(*t), (std::vector<ILPVariable *>{x, y, x}));
    EXPECT_EQ(UniqueVars(*t), (std::vector<ILPVariable *>{x, y}));
    // The coefficient passed when the term was made is its first constant. Constants added later
    // follow it.
    EXPECT_EQ(Consts(*t), (std::vector<double>{2.0, 5.0, -1.0}));
    std::vector<ILPNonZero *> slots = Slots(*t);
    // Three arguments need just two slots, since both uses of x share one derivative.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->GetNZVariable(), x);
    EXPECT_EQ(slots[1]->GetNZVariable(), y);
    EXPECT_EQ(slots[0]->GetNZEquation(), r);
    EXPECT_EQ(t->NumberOfVariableTerms(), 3);
    EXPECT_EQ(t->NumberOfUniqueVariableEntries(), 2);
    EXPECT_EQ(t->NumberOfNLConstants(), 3);
    // A cursor restarts from the beginning and ends with null, repeatedly.
    EXPECT_EQ(t->FrstVar(), x);
    EXPECT_EQ(t->FrstVar(), x);
    // From the first x, two steps reach y and the second x, so the next step is the first to run
    // off the end.
    t->NextVar(), t->NextVar();
    EXPECT_EQ(t->NextVar(), nullptr);
    EXPECT_EQ(t->NextVar(), nullptr);
}

TEST(NonLinearity, AddVariableObjectReportsNewUniqueVariables) {
    Manager m;
    ILPVariable *x = m.Var("x"), *y = m.Var("y");
    NonLinearity t(50, "BASE");
    EXPECT_EQ(t.AddVariableObject(x), 1);
    // A repeat returns 0 but is still appended, because it matters to the value: x used twice is a
    // square. The count of 3 below covers x, x and y, without the refused null.
    EXPECT_EQ(t.AddVariableObject(x), 0);
    EXPECT_EQ(t.AddVariableObject(y), 1);
    EXPECT_EQ(t.AddVariableObject(nullptr), -1);
    EXPECT_EQ(t.NumberOfVariableTerms(), 3);
    EXPECT_EQ(t.FrstNZ(), nullptr); // no slots unless the builder adds them
}

TEST(NonLinearity, OwnsItsConstantsOnce) {
    int deleted = 0;
    {
        // The inner scope destroys the term before the counter is checked.
        NonLinearity t(50, "BASE");
        CountedConstant *c = new CountedConstant(3.0, &deleted);
        t.AddNLConstantObject(c);
        t.AddNLConstantObject(c); // a second attachment must not mean a second delete
        // The cast selects the pointer overload, as another one takes a double. A null constant is
        // ignored.
        t.AddNLConstantObject(static_cast<INLConstant *>(nullptr));
        EXPECT_EQ(t.NumberOfNLConstants(), 1);
        EXPECT_EQ(t.FrstNLConst(), c);
    }
    EXPECT_EQ(deleted, 1);
}

// Regression: a term deleted every stored nonzero, so storing a row's linear entry or another
// term's slot freed memory the manager or that term still owned.
TEST(NonLinearity, DeletesOnlyItsOwnDerivativeSlots) {
    Manager m;
    ILPVariable *x = m.Var("x", 2.0), *y = m.Var("y", 3.0);
    ILPEquation *r = m.Row("r");
    ILPNonZero *linear = nullptr;
    m.builder->AddCoefficient(r, x, 1.0, nullptr);
    m.builder->AddCoefficient(r, y, 5.0, &linear); // not the first entry of its store
    INonLinearity *owner = m.Product(r, 1.0, {x});
    // This slot belongs to owner, which goes on using it after t is destroyed.
    ILPNonZero *othersSlot = owner->FrstNZ();

    auto *t = new NonLinearityProduct();
    m.builder->AddTermVariable(t, y);
    t->StoreNonZeroReference(linear);
    t->StoreNonZeroReference(othersSlot);
    // The first slot was made by the builder for y, and its address is not known beforehand, so it
    // is taken from the list itself. What this checks is that there are three slots and that the
    // two stored ones follow in order.
    EXPECT_EQ(Slots(*t), (std::vector<ILPNonZero *>{Slots(*t)[0], linear, othersSlot}));
    // t was not joined to a row, so the test has to destroy it. Its own slot goes with it, while
    // linear and othersSlot must survive.
    t->Destroy();

    EXPECT_EQ(linear->GetCoef(), 5.0);
    EXPECT_EQ(othersSlot->GetNZVariable(), x);
    // With x = 2 and y = 3 the row gives 1 x 2 + 5 x 3 from its entries and 2 from the product, 19
    // in total, so both borrowed objects still work in their row.
    EXPECT_DOUBLE_EQ(m.rows->GetResidual(0), 2.0 + 15.0 + 2.0);
}

TEST(NonLinearity, CopyHasOwnConstantsAndFreshSlotsOverTheSameVariables) {
    Manager m;
    ILPVariable *x = m.Var("x", 2.0), *y = m.Var("y", 3.0);
    ILPEquation *r = m.Row("r");
    INonLinearity *t = m.Product(r, 4.0, {x, y});
    // Fills the slots before the copy is made, with 4 x 3 = 12 for x and 4 x 2 = 8 for y.
    // Otherwise the comparison of coefficients below could not show that they were carried over.
    t->TermJacobian();
    // Copying needs the concrete class, and kind 1 is the product term.
    auto &orig = static_cast<NonLinearityProduct &>(*t);

    NonLinearityProduct copy(orig);
    EXPECT_TRUE(copy.Compare(t));
    EXPECT_NE(copy.FrstNLConst(), t->FrstNLConst());
    // Changing the copy's constant must leave the original at 4.0. The copy is then worth 60 and
    // the original 24.
    copy.FrstNLConst()->SetValue(10.0);
    EXPECT_EQ(t->FrstNLConst()->GetValue(), 4.0);

    std::vector<ILPNonZero *> a = Slots(*t), b = Slots(copy);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NE(a[k], b[k]);
        EXPECT_EQ(a[k]->GetNZVariable(), b[k]->GetNZVariable());
        EXPECT_EQ(a[k]->GetCoef(), b[k]->GetCoef());
    }
    EXPECT_EQ(copy.EvaluateTerm(), 10.0 * 2.0 * 3.0);
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(copy));

    // Assignment replaces what the target held (ASan reports a leak or double free otherwise).
    NonLinearityProduct other;
    // Gives the target a constant that the assignment has to drop. If 7.0 stayed behind, the
    // comparison with copy would fail.
    other.AddNLConstantObject(7.0);
    other = copy;
    // Self-assignment must not delete the constants and slots it is about to copy from.
    other = other;
    EXPECT_TRUE(other.Compare(&copy));
    EXPECT_EQ(Slots(other).size(), 2u);
    EXPECT_EQ(Slots(other)[0]->GetNZEquation(), r);
}

TEST(NonLinearity, SetNumericFormatAcceptsOneShortFloatConversion) {
    // Accepted is one e, f or g conversion in either case, with flags, and with width and
    // precision of up to two digits. Length modifiers, * and further conversions are refused, as
    // they would make printf expect other arguments than one double. %% counts as plain text. The
    // length limit shows in a pair: 1234567%e has 9 characters and passes, 12345678%e has 10 and
    // does not.
    struct Case {
        const char *format;
        bool accepted;
    } cases[] = {
        {"% #8.4e", true}, {"%g", true},          {"%.3f", true},    {"x=%5.2E", true},
        {"%%%e", true},    {"1234567%e", true},   {"%-+ #0G", true}, {"%d", false},
        {"%s", false},     {"%e%e", false},       {"%le", false},    {"%*e", false},
        {"%.*e", false},   {"%123e", false},      {"%.123e", false}, {"%.3", false},
        {"%%e", false},    {"12345678%e", false}, {"", false},       {nullptr, false},
        {"%n", false},     {"abc", false},        {"%Le", false},    {"%e%", false},
    };
    for (const Case &c : cases) {
        NonLinearity t(50, "BASE");
        // Starts from a format that is not the default, so a refusal that merely kept the old
        // format would be noticed: it has to return to the default.
        t.SetNumericFormat("%f");
        EXPECT_EQ(t.SetNumericFormat(c.format), c.accepted) << (c.format ? c.format : "null");
        EXPECT_STREQ(t.NumericFormat(),
                     c.accepted ? c.format : NonLinearity::DefaultNumericFormat())
            << (c.format ? c.format : "null");
    }
    EXPECT_STREQ(NonLinearity::DefaultNumericFormat(), "% #8.4e");
}

TEST(NonLinearity, TermStringIntoBufferIsAlwaysTerminatedWithinLength) {
    Manager m;
    ILPVariable *x = m.Var("x"), *y = m.Var("y");
    INonLinearity *t = m.Product(m.Row("r"), 2.0, {x, y});
    // The text has 21 characters, so 22 bytes hold it with its terminator, and 21 bytes hold 20
    // characters of it. A length of 1 has room for the terminator alone.
    const std::string full = "2.0 * PRODUCT( x, y )";

    struct Case {
        int len;
        std::string expected;
    } cases[] = {{64, full}, {22, full}, {21, full.substr(0, 20)}, {5, "2.0 "}, {1, ""}};
    for (const Case &c : cases) {
        char buf[80];
        // The filler makes a stray write visible: the byte just past the given length must still
        // be # afterwards.
        std::memset(buf, '#', sizeof buf);
        t->TermString("%.1f", buf, c.len);
        EXPECT_EQ(std::string(buf), c.expected) << c.len;
        EXPECT_EQ(buf[c.len], '#') << "wrote past length " << c.len;
    }
    char untouched[4] = {'#', '#', '#', '#'};
    // A length of zero leaves no room even for the terminator, so the buffer must not be touched.
    t->TermString("%.1f", untouched, 0);
    EXPECT_EQ(untouched[0], '#');
    t->TermString("%.1f", nullptr, 10);

    // A refused format falls back to the default.
    char buf[80];
    // The default format has a space flag, which puts a blank where a minus sign would stand. That
    // is why the expected text starts with a space.
    t->TermString("%d", buf, sizeof buf);
    EXPECT_STREQ(buf, " 2.0000e+00 * PRODUCT( x, y )");
}

TEST(NonLinearity, TextFormsNameTheRowVariablesAndConstants) {
    Manager m;
    ILPVariable *x = m.Var("x", 3.0), *y = m.Var("flow y", 5.0);
    INonLinearity *t = m.Product(m.Row("r1"), -1.5, {x, y});
    // This call writes no text but sets the term's number format. The outputs below use two
    // decimals because of it.
    t->TermString("%.2f", nullptr, 0);

    std::ostringstream display;
    t->Display(display);
    EXPECT_EQ(display.str(), "TERM PRODUCT 1 ROW r1\n  VAR x\n  VAR flow y\n  CONST -1.50\n");

    std::ostringstream jac;
    // This overload computes the derivatives itself before printing them: -1.5 x 5 = -7.5 for x
    // and -1.5 x 3 = -4.5 for flow y.
    t->TermJacobian(jac);
    EXPECT_EQ(jac.str(), "x -7.50\nflow y -4.50\n");

    std::string names = "vars: ";
    // The names are appended, so what the caller already has in the string is kept.
    t->ConcatVarListNames(names);
    EXPECT_EQ(names, "vars: x, flow y");

    NonLinearity detached(50, "BASE");
    std::ostringstream d2;
    detached.Display(d2);
    EXPECT_EQ(d2.str(), "TERM BASE 50 ROW (none)\n");
    std::string s;
    // Without constants there is no leading coefficient, and without variables the brackets stay
    // empty.
    detached.TermString(s);
    EXPECT_EQ(s, "BASE( )");
}

TEST(NonLinearity, CompareNeedsSameKindVariablesAndConstantValues) {
    Manager m;
    ILPVariable *x = m.Var("x"), *y = m.Var("y");
    // These terms have no row. Comparing does not need one, and the manager keeps the terms until
    // it is destroyed.
    auto make = [&](double c, std::initializer_list<ILPVariable *> vs) {
        return m.Product(nullptr, c, vs);
    };
    INonLinearity *base = make(2.0, {x, y});
    EXPECT_TRUE(base->Compare(make(2.0, {x, y})));
    EXPECT_TRUE(base->Compare(base));
    // The order of the arguments counts, although both products have the same value.
    EXPECT_FALSE(base->Compare(make(2.0, {y, x})));
    EXPECT_FALSE(base->Compare(make(2.5, {x, y})));
    EXPECT_FALSE(base->Compare(make(2.0, {x, y, y})));
    EXPECT_FALSE(base->Compare(nullptr));
    INonLinearity *extra = make(2.0, {x, y});
    extra->AddNLConstantObject(1.0);
    EXPECT_FALSE(base->Compare(extra));
    // Has the same variables and constant as base, so the kind is the one thing left to tell them
    // apart.
    NonLinearity other(50, "BASE");
    other.AddNLConstantObject(2.0);
    other.AddVariableObject(x);
    other.AddVariableObject(y);
    EXPECT_FALSE(base->Compare(&other));
}

TEST(NonLinearity, SetFirstConstantValueCreatesTheCoefficientWhenMissing) {
    NonLinearityProduct t;
    t.setFrstConstVal(3.0);
    EXPECT_EQ(Consts(t), std::vector<double>{3.0});
    t.AddNLConstantObject(4.0);
    // A first constant exists by now, so it is replaced in place and 4.0 stays second.
    t.setFrstConstVal(-1.0);
    EXPECT_EQ(Consts(t), (std::vector<double>{-1.0, 4.0}));
}

TEST(NonLinearity, BaseTermIsZeroAndWritesZeroDerivatives) {
    Manager m;
    ILPVariable *x = m.Var("x", 2.0);
    auto *t = new NonLinearity(50, "BASE");
    m.builder->AddTermVariable(t, x);
    // The slot gets a nonzero value first, so the zero found later proves that TermJacobian wrote
    // it.
    Slots(*t)[0]->SetCoef(9.0);
    double sum = 1.0;
    // The call returns the term's value and also adds it to sum. The base term is worth zero, so
    // sum stays at 1.0.
    EXPECT_EQ(t->EvaluateTermAndAdd(sum), 0.0);
    EXPECT_EQ(sum, 1.0);
    t->TermJacobian();
    EXPECT_EQ(Slots(*t)[0]->GetCoef(), 0.0);
    t->Destroy();
}

TEST(ProductTerm, ValueAndDerivativesIncludingRepeatsAndZeros) {
    struct Case {
        const char *what;
        double coef;
        std::vector<int> pattern; // indexes into {x, y, z}
        double x, y, z;
        double value;
        std::vector<double> derivs; // by unique variable, in attachment order
    } cases[] = {
        {"bilinear", 2.0, {0, 1}, 3.0, 5.0, 0.0, 30.0, {10.0, 6.0}},
        {"repeat squares", -1.0, {0, 1, 0}, 3.0, 5.0, 0.0, -45.0, {-30.0, -9.0}},
        {"zero elsewhere", 1.0, {0, 1, 2}, 0.0, 4.0, 7.0, 0.0, {28.0, 0.0, 0.0}},
        {"square at zero", 3.0, {0, 0}, 0.0, 0.0, 0.0, 0.0, {0.0}},
        {"single variable", 0.5, {2}, 0.0, 0.0, -8.0, -4.0, {0.5}},
        {"cube", 1.0, {1, 1, 1}, 0.0, -2.0, 0.0, -8.0, {12.0}},
    };
    // In the repeat case the value is -1 x 3 x 5 x 3 = -45, and the derivative by x is -1 x 2 x 3
    // x 5 = -30, collected from both uses. With x = 0, y = 4 and z = 7 the derivative by x is 28
    // although the value is 0, so it cannot be found by dividing the value by x.
    for (const Case &c : cases) {
        Manager m;
        // The three variables exist in each case, but only those picked by the pattern enter the
        // term and get a slot.
        ILPVariable *vs[] = {m.Var("x", c.x), m.Var("y", c.y), m.Var("z", c.z)};
        INonLinearity *t = nullptr;
        ASSERT_EQ(m.builder->MakeNonLinearTerm(1, nullptr, c.coef, &t), 0);
        for (int i : c.pattern)
            m.builder->AddTermVariable(t, vs[i]);
        EXPECT_DOUBLE_EQ(t->EvaluateTerm(), c.value) << c.what;
        t->TermJacobian();
        std::vector<double> got;
        for (ILPNonZero *nz : Slots(*t))
            got.push_back(nz->GetCoef());
        // Exact comparison works because these inputs and results are exactly representable as
        // doubles.
        EXPECT_EQ(got, c.derivs) << c.what;
        // A second check that does not depend on the derivatives worked out by hand in the table.
        EXPECT_TRUE(JacobianMatchesFiniteDifferences(*t)) << c.what;
    }
}

TEST(ProductTerm, WithoutConstantsTheCoefficientIsOne) {
    Manager m;
    ILPVariable *x = m.Var("x", 3.0), *y = m.Var("y", 4.0);
    // Built directly instead of through MakeNonLinearTerm, which would have stored a coefficient.
    // With no constant the value is just 3 x 4 = 12.
    auto *t = new NonLinearityProduct();
    m.builder->AddTermVariable(t, x);
    m.builder->AddTermVariable(t, y);
    EXPECT_EQ(t->GetType(), 1);
    EXPECT_STREQ(t->GetNonLinearityID(), "PRODUCT");
    EXPECT_EQ(t->EvaluateTerm(), 12.0);
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(*t));
    t->Destroy();
}

} // namespace
