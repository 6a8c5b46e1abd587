#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "matrixlib/tvr_codes.h"
#include "tests/matrixlib/fixtures.h"

// Counts every allocation of this test program and of the libraries it loads. All forms are
// replaced, so that each allocation and its release meet in the same allocator; out of line, so
// that the compiler does not pair a new-expression with free() and warn. Not under
// AddressSanitizer, whose own allocator checks the other tests of this program.
static long g_allocations = 0;

#if !defined(__SANITIZE_ADDRESS__)

static void *Allocate(std::size_t n) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}

__attribute__((noinline)) void *operator new(std::size_t n) {
    if (void *p = Allocate(n)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void *operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    return Allocate(n);
}
__attribute__((noinline)) void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
    return Allocate(n);
}
__attribute__((noinline)) void operator delete(void *p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void *p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void *p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void *p, const std::nothrow_t &) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void *p, const std::nothrow_t &) noexcept {
    std::free(p);
}
#endif

namespace {

// Hosts evaluate residuals and row Jacobians many times per solve: after the first call has
// sized the work arrays, evaluation must not allocate.
TEST(Allocation, EvaluationAllocatesNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without AddressSanitizer";
#endif
    const long start = g_allocations;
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
    ASSERT_GT(g_allocations, start) << "the count must see the library's allocations";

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
    const long before = g_allocations;
    const double again = evaluate();
    EXPECT_EQ(g_allocations, before) << "evaluation allocated";
    EXPECT_NE(again, 0.0);
    EXPECT_NE(worst, nullptr);
}

} // namespace
