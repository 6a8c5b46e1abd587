/*
 * Exercises the manager through its public interface: making and looking up variables, rows,
 * entries, terms and collections, finalising variables, and reference counting. Each test but the
 * last builds a small model through the Manager fixture, whose destructor releases the manager, so
 * pointers taken from it stay usable until the test ends. The builder calls tested here return 0
 * when the work was done, 1 when an object was already there, not found or of an unknown kind, and
 * -1 when an argument was refused. Failed calls are followed by checks that out pointers were
 * cleared and counts did not move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "matrixlib/ilp_variable_collection.h"
#include "matrixlib/tvr_codes.h"
#include "tests/matrixlib/fixtures.h"

namespace {

TEST(Manager, NewObjectsHaveTheDocumentedDefaults) {
    Manager m;
    ILPVariable *v = m.Var("x");
    EXPECT_EQ(v->GetValue(), 0.0);
    EXPECT_EQ(v->GetLowerBound(), 0.0);
    EXPECT_EQ(v->GetUpperBound(), 1e20);
    EXPECT_EQ(v->GetStepBound(), 1e20);
    // The saved bounds start open on both sides, while the working lower bound starts at 0, so the
    // two pairs differ in a new variable. Code that swaps or restores them cannot assume they
    // begin equal.
    EXPECT_EQ(v->GetSavedLowerBound(), -1e20);
    EXPECT_EQ(v->GetSavedUpperBound(), 1e20);
    EXPECT_EQ(v->GetVarState(), TVR_VAR_NORMAL);
    ILPEquation *r = m.Row("r");
    EXPECT_EQ(r->GetRowType(), TVR_ROW_EQUAL);
    EXPECT_EQ(r->GetRHS(), 0.0);
    EXPECT_EQ(r->GetRowScale(), 1.0);
    EXPECT_EQ(r->FirstNonZero(), nullptr);
    EXPECT_EQ(r->FirstTerm(), nullptr);
    EXPECT_STREQ(m.mgr->GetName(), "");
}

TEST(Manager, MakingAnExistingNameReturnsTheExistingObject) {
    Manager m;
    ILPVariable *a = nullptr, *b = nullptr, *c = nullptr;
    // The code tells the caller whether the object was made (0) or was already there (1). The out
    // pointer is filled in both cases, so a caller that does not care may ignore the code.
    EXPECT_EQ(m.builder->MakeAddReturnVariableNew("MIX_FLOW", &a), 0);
    EXPECT_EQ(m.builder->MakeAddReturnVariableNew("MIX_FLOW", &b), 1);
    EXPECT_EQ(m.builder->MakeAddReturnVariable("MIX_FLOW", &c), 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(m.builder->MakeAddReturnVariable("mix_flow", &c), 0) << "names are case-sensitive";
    EXPECT_NE(a, c);
    // Rows and variables have separate names: a row may share its variable's name.
    ILPEquation *r = nullptr, *r2 = nullptr;
    EXPECT_EQ(m.builder->MakeAddReturnEquationNew("MIX_FLOW", &r), 0);
    EXPECT_EQ(m.builder->MakeAddReturnEquationNew("MIX_FLOW", &r2), 1);
    EXPECT_EQ(r, r2);
    // Four make calls left two variables, MIX_FLOW and mix_flow, and two row calls left one row. A
    // repeated name must not take up another index.
    EXPECT_EQ(m.vars->VariableCount(), 2);
    EXPECT_EQ(m.rows->EquationCount(), 1);
}

TEST(Manager, FindsByNameAndIndex) {
    Manager m;
    std::vector<ILPVariable *> made;
    // Pointers are collected while the table is still growing and compared with later lookups. V0
    // must therefore stay at its address and index while 4999 others join after it.
    for (int i = 0; i < 5000; ++i)
        made.push_back(m.Var(("V" + std::to_string(i)).c_str()));
    ILPEquation *r0 = m.Row("R 0"), *r1 = m.Row("R 1");
    // The samples are the first two, a middle and the last index. Indexes count from 0 in order of
    // making, so V2499 is found at index 2499.
    for (int i : {0, 1, 2499, 4999}) {
        const std::string name = "V" + std::to_string(i);
        ILPVariable *v = nullptr;
        EXPECT_EQ(m.builder->FindVariableObject(name.c_str(), &v), 0);
        EXPECT_EQ(v, made[i]);
        EXPECT_EQ(m.vars->FindVariable(name.c_str()), made[i]);
        EXPECT_EQ(m.vars->GetVariable(i), made[i]);
        EXPECT_EQ(made[i]->GetIndex(), i);
        EXPECT_STREQ(made[i]->GetName(), name.c_str());
    }
    ILPEquation *eq = nullptr;
    EXPECT_EQ(m.builder->FindEquationObject("R 1", &eq), 0);
    EXPECT_EQ(eq, r1);
    EXPECT_EQ(m.rows->FindEquation("R 0"), r0);
    EXPECT_EQ(m.rows->GetEquation(1), r1);
    EXPECT_EQ(r1->GetIndex(), 1);

    // v starts out pointing at a real variable, and eq still holds R 1 from the lookup above. A
    // null afterwards proves that a failed find clears the pointer rather than leaving a stale
    // one.
    ILPVariable *v = made[0];
    EXPECT_EQ(m.builder->FindVariableObject("V5000", &v), 1);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(m.builder->FindEquationObject("R 2", &eq), 1);
    EXPECT_EQ(eq, nullptr);
    // Valid indexes run from 0 to the count minus one. With 5000 variables, -1 and 5000 are the
    // nearest values outside, and with two rows index 2 is the first one past the end. They give
    // null, not an error code.
    EXPECT_EQ(m.vars->GetVariable(-1), nullptr);
    EXPECT_EQ(m.vars->GetVariable(5000), nullptr);
    EXPECT_EQ(m.rows->GetEquation(2), nullptr);
}

TEST(Manager, NullNamesAndOutPointersCreateNothing) {
    Manager m;
    // These addresses are markers that the test compares but does not follow. A null after the
    // call shows that the refusal itself cleared the pointer.
    ILPVariable *v = reinterpret_cast<ILPVariable *>(1);
    ILPEquation *eq = reinterpret_cast<ILPEquation *>(1);
    EXPECT_EQ(m.builder->MakeAddReturnVariableNew(nullptr, &v), -1);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(m.builder->MakeAddReturnVariable(nullptr, &v), -1);
    EXPECT_EQ(m.builder->MakeAddReturnEquationNew(nullptr, &eq), -1);
    EXPECT_EQ(eq, nullptr);
    // Without an out pointer the new object could not be handed back, so the make call refuses
    // before creating it. The zero counts below would reveal an object left in the table.
    EXPECT_EQ(m.builder->MakeAddReturnVariableNew("x", nullptr), -1);
    EXPECT_EQ(m.builder->MakeAddReturnEquationNew("r", nullptr), -1);
    EXPECT_EQ(m.vars->VariableCount(), 0);
    EXPECT_EQ(m.rows->EquationCount(), 0);
    // Finding treats a null name as a name nobody has and returns 1, where making returns -1. The
    // collection calls below keep the same split: create refuses, find and remove report not
    // found.
    EXPECT_EQ(m.builder->FindVariableObject(nullptr, &v), 1);
    EXPECT_EQ(m.builder->FindEquationObject(nullptr, &eq), 1);
    EXPECT_EQ(m.vars->FindVariable(nullptr), nullptr);
    EXPECT_EQ(m.rows->FindEquation(nullptr), nullptr);
    ILPVariableCollection *c = nullptr;
    EXPECT_EQ(m.mgr->CreateCollection(nullptr, &c), -1);
    EXPECT_EQ(m.mgr->FindCollection(nullptr, &c), 1);
    EXPECT_EQ(m.mgr->RemoveCollection(nullptr), 1);
    // A null name leaves an empty string, not a null pointer. EXPECT_STREQ tells the two apart, so
    // callers can print the result without a check.
    m.mgr->SetName(nullptr);
    EXPECT_STREQ(m.mgr->GetName(), "");
}

TEST(Manager, LinearEntriesKeepOrderAndRepeatsAddUp) {
    Manager m;
    ILPVariable *x = m.Var("x", 2.0), *y = m.Var("y", 10.0);
    ILPEquation *r = m.Row("r", 1.0);
    ILPNonZero *nz = nullptr;
    EXPECT_EQ(m.builder->AddCoefficient(r, x, 3.0, &nz), 0);
    EXPECT_EQ(nz->GetNZVariable(), x);
    EXPECT_EQ(nz->GetNZEquation(), r);
    EXPECT_EQ(nz->GetCoef(), 3.0);
    // The entry pointer is optional: null means the caller has no use for it, and the entry is
    // added all the same.
    EXPECT_EQ(m.builder->AddCoefficient(r, y, -1.0, nullptr), 0);
    EXPECT_EQ(m.builder->AddCoefficient(r, x, 0.5, nullptr), 0);
    std::vector<std::pair<ILPVariable *, double>> entries;
    // NextNonZero takes no argument, so the row itself remembers the position. A second walk over
    // the same row inside this loop would move the same position.
    for (ILPNonZero *e = r->FirstNonZero(); e; e = r->NextNonZero())
        entries.emplace_back(e->GetNZVariable(), e->GetCoef());
    EXPECT_EQ(entries,
              (std::vector<std::pair<ILPVariable *, double>>{{x, 3.0}, {y, -1.0}, {x, 0.5}}));
    EXPECT_EQ(r->NonZeroCount(), 3);
    // The residual is the sum of coefficient times value minus the right-hand side. The two x
    // entries act as 3.0 + 0.5 = 3.5, which gives 7 - 10 - 1 = -4.
    EXPECT_DOUBLE_EQ(m.rows->GetResidual(0), 3.5 * 2.0 - 10.0 - 1.0);
    // nz is the first x entry. Changing it to 1.0 leaves the separate 0.5 entry alone, so x now
    // counts 1.5 times and the residual becomes 3 - 10 - 1 = -8. The residual follows later edits
    // made through the entry.
    nz->SetCoef(1.0);
    EXPECT_DOUBLE_EQ(m.rows->GetResidual(0), 1.5 * 2.0 - 10.0 - 1.0);
}

TEST(Manager, ObjectsOfAnotherManagerAreRefused) {
    Manager m, other;
    ILPVariable *x = m.Var("x");
    ILPEquation *r = m.Row("r");
    // The foreign objects carry the same names as the local ones, so a check by name would let
    // them through. The refusal has to rest on which manager owns the object.
    ILPVariable *foreignVar = other.Var("x");
    ILPEquation *foreignRow = other.Row("r");
    ILPNonZero *nz = reinterpret_cast<ILPNonZero *>(1);
    EXPECT_EQ(m.builder->AddCoefficient(r, foreignVar, 1.0, &nz), -1);
    EXPECT_EQ(nz, nullptr);
    EXPECT_EQ(m.builder->AddCoefficient(foreignRow, x, 1.0, nullptr), -1);
    EXPECT_EQ(m.builder->AddCoefficient(nullptr, x, 1.0, nullptr), -1);
    EXPECT_EQ(m.builder->AddCoefficient(r, nullptr, 1.0, nullptr), -1);
    // The refused calls must leave nothing behind, not even an entry lacking a variable.
    EXPECT_EQ(r->NonZeroCount(), 0);
    INonLinearity *t = nullptr;
    EXPECT_EQ(m.builder->MakeNonLinearTerm(1, foreignRow, 1.0, &t), -1);
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(m.builder->MakeNonLinearTerm(1, r, 1.0, &t), 0);
    EXPECT_EQ(m.builder->AddTermVariable(t, foreignVar), -1);
    EXPECT_EQ(t->NumberOfVariableTerms(), 0);
    // Setting the row directly on the term goes round the check made in MakeNonLinearTerm.
    // AddTermToModel therefore has to look at the term's row again before joining it.
    t->SetEquationPtr(foreignRow);
    EXPECT_EQ(m.builder->AddTermToModel(t), -1);
    EXPECT_EQ(foreignRow->TermCount(), 0);
}

TEST(Manager, TermsJoinTheirRowOnceAndKeepOrder) {
    Manager m;
    ILPVariable *x = m.Var("x", 2.0);
    ILPEquation *r = m.Row("r");
    INonLinearity *t1 = nullptr, *t2 = nullptr, *t3 = nullptr;
    EXPECT_EQ(m.builder->MakeNonLinearTerm(1, r, 1.0, &t1), 0);
    EXPECT_EQ(m.builder->MakeNonLinearTerm(2, r, 1.0, &t2), 1) << "unknown kind";
    EXPECT_EQ(t2, nullptr);
    EXPECT_EQ(m.builder->MakeNonLinearTerm(1, r, 1.0, nullptr), -1);
    // A null row is allowed here and makes a detached term with coefficient 3.0. It can join a row
    // later, once it has been given one.
    EXPECT_EQ(m.builder->MakeNonLinearTerm(1, nullptr, 3.0, &t3), 0);
    EXPECT_EQ(t3->GetEquationPtr(), nullptr);
    EXPECT_EQ(m.builder->AddTermToModel(t3), -1) << "a detached term has no row";
    m.builder->AddTermVariable(t1, x);
    m.builder->AddTermVariable(t3, x);
    EXPECT_EQ(r->TermCount(), 0) << "made terms join the row only through AddTermToModel";
    EXPECT_EQ(m.builder->AddTermToModel(t1), 0);
    // Joining twice is harmless and is reported as 1. The count of 3 further down confirms that t1
    // was not listed a second time.
    EXPECT_EQ(m.builder->AddTermToModel(t1), 1);
    t3->SetEquationPtr(r);
    EXPECT_EQ(m.builder->AddTermToModel(t3), 0);
    // A term made by the host joins too, and the manager destroys it (ASan would see a leak).
    auto *own = new NonLinearityProduct();
    // The row is set before AddTermToModel, which takes no row argument and reads it from the
    // term.
    own->SetEquationPtr(r);
    m.builder->AddTermConstant(own, 4.0);
    m.builder->AddTermVariable(own, x);
    EXPECT_EQ(m.builder->AddTermToModel(own), 0);
    EXPECT_EQ(m.builder->AddTermToModel(nullptr), -1);
    EXPECT_EQ(m.builder->AddTermVariable(nullptr, x), -1);
    EXPECT_EQ(m.builder->AddTermConstant(nullptr, 1.0), -1);

    std::vector<INonLinearity *> terms;
    for (INonLinearity *t = r->FirstTerm(); t; t = r->NextTerm())
        terms.push_back(t);
    // The order is that of joining, not of making or of the arguments given to the builder calls
    // above.
    EXPECT_EQ(terms, (std::vector<INonLinearity *>{t1, t3, own}));
    EXPECT_EQ(r->TermCount(), 3);
    // With x = 2 and a zero right-hand side, the coefficients 1, 3 and 4 give 2 + 6 + 8 = 16. The
    // host-made term counts like the two built by the manager.
    EXPECT_DOUBLE_EQ(m.rows->GetResidual(0), 2.0 + 6.0 + 8.0);
}

TEST(Manager, CollectionsKeepOrderAndDuplicates) {
    Manager m;
    ILPVariable *x = m.Var("x"), *y = m.Var("y");
    ILPVariableCollection *in = nullptr, *out = nullptr, *again = nullptr;
    EXPECT_EQ(m.mgr->CreateCollection("MIX_INLET", &in), 0);
    EXPECT_EQ(m.mgr->CreateCollection("MIX_OUTLET", &out), 0);
    EXPECT_EQ(m.mgr->CreateCollection("MIX_INLET", &again), 1);
    EXPECT_EQ(again, in);
    EXPECT_EQ(in->GetDirection(), 0);
    EXPECT_EQ(in->GetCollectionType(), 0);
    in->SetDirection(1);
    out->SetDirection(-1);
    out->SetCollectionType(2);
    // The null at the end must be ignored. Since a null also ends a walk, a stored one would not
    // show up in the member list, but it would raise the count checked below from 3 to 4.
    for (ILPVariable *v : {y, x, y, static_cast<ILPVariable *>(nullptr)})
        in->AddVariable(v);
    out->AddVariable(x);

    auto members = [](ILPVariableCollection *c) {
        std::vector<ILPVariable *> vs;
        for (ILPVariable *v = c->FirstVariable(); v; v = c->NextVariable())
            vs.push_back(v);
        return vs;
    };
    EXPECT_EQ(members(in), (std::vector<ILPVariable *>{y, x, y}));
    EXPECT_EQ(in->VariableCount(), 3);
    EXPECT_EQ(members(out), std::vector<ILPVariable *>{x});
    EXPECT_EQ(out->GetDirection(), -1);
    EXPECT_EQ(out->GetCollectionType(), 2);
    EXPECT_STREQ(out->GetName(), "MIX_OUTLET");

    ILPVariableCollection *found = nullptr;
    EXPECT_EQ(m.mgr->FindCollection("MIX_OUTLET", &found), 0);
    EXPECT_EQ(found, out);
    EXPECT_EQ(m.mgr->RemoveCollection("MIX_OUTLET"), 0);
    EXPECT_EQ(m.mgr->RemoveCollection("MIX_OUTLET"), 1);
    // found still holds the address of the removed collection at this point. The failed find
    // replaces it with null, so the caller is not left with a pointer to something that is gone.
    EXPECT_EQ(m.mgr->FindCollection("MIX_OUTLET", &found), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(m.vars->FindVariable("x"), x) << "removing a collection keeps its variables";
    // The name is free again after removal, and the new collection starts empty instead of
    // bringing back the old member x.
    EXPECT_EQ(m.mgr->CreateCollection("MIX_OUTLET", &found), 0);
    EXPECT_EQ(found->VariableCount(), 0);
}

TEST(Manager, ProcessFullCollectionFinalisesOnlyNewVariables) {
    Manager m;
    ILPVariable *a = m.Var("a", 1.0), *b = m.Var("b", 2.0);
    // a was made with 1.0, but it is not finalised yet, so this change moves its initial value as
    // well.
    a->SetValue(1.5);
    EXPECT_EQ(a->GetInitialValue(), 1.5) << "until finalised the initial value is the current one";
    // The result is the number of variables finalised by this call. From here on a and b keep 1.5
    // and 2.0 as their initial values, whatever is stored as the current value.
    EXPECT_EQ(m.mgr->ProcessFullCollection(), 2);
    a->SetValue(9.0);
    EXPECT_EQ(a->GetInitialValue(), 1.5);
    EXPECT_EQ(b->GetInitialValue(), 2.0);
    ILPVariable *c = m.Var("c", 3.0);
    m.Var("a", 7.0); // an existing name is not new
    // Only c is new. The helper did store 7.0 in a, but that touches the current value, and a's
    // initial value is still 1.5 at the end.
    EXPECT_EQ(m.mgr->ProcessFullCollection(), 1);
    EXPECT_EQ(m.mgr->ProcessFullCollection(), 0);
    c->SetValue(4.0);
    EXPECT_EQ(c->GetInitialValue(), 3.0);
    EXPECT_EQ(a->GetInitialValue(), 1.5);
}

TEST(Manager, VariableAndRowSettersStoreWhatTheyAreGiven) {
    Manager m;
    ILPVariable *v = m.Var("v");
    v->SetLowerBound(-5.0);
    v->SetUpperBound(5.0);
    v->SetStepBound(0.25);
    v->SetSavedLowerBound(-1.0);
    v->SetSavedUpperBound(1.0);
    // The last state, 42, has no named code here. Variable states are stored unchecked, unlike the
    // row types below.
    for (int state : {int(TVR_VAR_FREE), int(TVR_VAR_DEPENDENT), int(TVR_VAR_FIXED),
                      int(TVR_VAR_STEPPED), 42}) {
        v->SetVarState(state);
        EXPECT_EQ(v->GetVarState(), state);
    }
    EXPECT_EQ(v->GetLowerBound(), -5.0);
    EXPECT_EQ(v->GetUpperBound(), 5.0);
    EXPECT_EQ(v->GetStepBound(), 0.25);
    EXPECT_EQ(v->GetSavedLowerBound(), -1.0);
    EXPECT_EQ(v->GetSavedUpperBound(), 1.0);

    ILPEquation *r = m.Row("r");
    // The first value is accepted and the rest must not replace it. 0 and 1 lie below the equality
    // type 2, and 6 lies just above the free type 5.
    for (int type : {int(TVR_ROW_LESS_EQUAL), 0, 1, 6, -2})
        r->SetRowType(type);
    EXPECT_EQ(r->GetRowType(), TVR_ROW_LESS_EQUAL) << "unknown row types are ignored";
    r->SetRowType(TVR_ROW_FREE);
    EXPECT_EQ(r->GetRowType(), TVR_ROW_FREE);
    r->SetRowScale(0.01);
    EXPECT_EQ(r->GetRowScale(), 0.01);
}

TEST(Manager, DestroyedExactlyWhenTheLastReferenceGoes) {
    int destroyed = 0;
    // The fixture is not used because its own reference would shift the counts this test checks.
    ITVRMgr *mgr = nullptr;
    TVRObjectFactory(&mgr);
    ASSERT_NE(mgr, nullptr);
    ITVRModelBuilder *b = nullptr;
    mgr->GetModelBuilder(&b);
    ILPVariable *x = nullptr, *y = nullptr;
    ILPEquation *r = nullptr;
    b->MakeAddReturnVariableNew("x", &x);
    b->MakeAddReturnVariableNew("y", &y);
    b->MakeAddReturnEquationNew("r", &r);
    // After AddTermToModel the manager owns the term, so the term's destructor shows when the
    // manager goes. The counter is declared before the manager pointer and outlives both.
    auto *t = new ExpTerm(&destroyed);
    t->SetEquationPtr(r);
    b->AddTermVariable(t, x);
    b->AddTermVariable(t, y);
    b->AddTermToModel(t);

    // The factory hands out a manager with a count of 0, so the first IAddRef returns 1. A host
    // that keeps the manager has to take this reference itself.
    EXPECT_EQ(mgr->IAddRef(), 1);
    EXPECT_EQ(mgr->IAddRef(), 2);
    EXPECT_EQ(mgr->IRelease(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_STREQ(x->GetName(), "x") << "still alive with one reference";
    EXPECT_EQ(mgr->IRelease(), 0);
    // Exactly 1 means that the term was deleted, and deleted once, although both the row and the
    // manager know it.
    EXPECT_EQ(destroyed, 1);

    // A manager nobody took a reference on is destroyed by its first release.
    TVRObjectFactory(&mgr);
    // The count is already 0 here, and the release must return 0 rather than go below it.
    EXPECT_EQ(mgr->IRelease(), 0);
    TVRObjectFactory(nullptr);
}

} // namespace
