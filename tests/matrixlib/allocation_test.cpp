#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "matrixlib/tvr_codes.h"
#include "tests/matrixlib/fixtures.h"
#include "tests/support/allocation_hook.h"

// Counted only without AddressSanitizer: this program does not call the allocation hook there,
// so the sanitizer's allocator keeps checking its other tests.
#if !defined(__SANITIZE_ADDRESS__)
static long Allocations() { return scd_test::AllocationCount(); }
#else
static long Allocations() { return 0; }
#endif

namespace {

// Hosts evaluate residuals and row Jacobians many times per solve: after the first call has
// sized the work arrays, evaluation must not allocate.
TEST(Allocation, EvaluationAllocatesNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without AddressSanitizer";
#endif
    const long start = Allocations();
    Manager m;
    ILPVariable *v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = m.Var(("v" + std::to_string(i)).c_str(), 1.0 + i);
    ILPEquation *r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = m.Row(("r" + std::to_string(i)).c_str(), 1.0);
        m.builder->AddCoefficient(r[i], v[i], 2.0, nullptr);
        m.builder->AddCoefficient(r[i], v[i + 3], -1.0, nullptr);
        m.Product(r[i], 0.5, {v[i], v[5 - i], v[i]});
    }
    r[1]->SetRowType(TVR_ROW_GREATER_EQUAL);
    auto *exp = new ExpTerm();
    exp->SetEquationPtr(r[2]);
    m.builder->AddTermConstant(exp, 1.0);
    m.builder->AddTermConstant(exp, 0.1);
    m.builder->AddTermVariable(exp, v[0]);
    m.builder->AddTermVariable(exp, v[4]);
    m.builder->AddTermToModel(exp);
    ASSERT_GT(Allocations(), start) << "the count must see the library's allocations";

    double res[3];
    ILPVariable *jv[8];
    double jc[8];
    ILPEquation *worst = nullptr;
    auto evaluate = [&] {
        double sum = 0.0;
        EXPECT_EQ(m.rows->EvaluateResiduals(res, 3), 3);
        for (int i = 0; i < 3; ++i) {
            sum += m.rows->GetResidual(i);
            EXPECT_GT(m.rows->GetRowJacobian(i, jv, jc, 8), 0);
        }
        sum += m.rows->MaxViolation(&worst);
        return sum;
    };
    evaluate();
    const long before = Allocations();
    const double again = evaluate();
    EXPECT_EQ(Allocations(), before) << "evaluation allocated";
    EXPECT_NE(again, 0.0);
    EXPECT_NE(worst, nullptr);
}

} // namespace
