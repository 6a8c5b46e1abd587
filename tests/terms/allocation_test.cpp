// Counts heap allocations to show that evaluation and Jacobians of the terms allocate nothing
// once a term is set up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "terms/dibi_dist_func.h"
#include "terms/dibi_full_dist_func.h"
#include "terms/sim_dist_interp.h"
#include "terms/sim_dist_interp_fvt.h"
#include "tests/terms/term_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

namespace {
void *CountedAlloc(std::size_t n) {
    ++g_allocations;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

// Every plain form goes through malloc and free, so that sanitizers see matching pairs.
void *operator new(std::size_t n) { return CountedAlloc(n); }
void *operator new[](std::size_t n) { return CountedAlloc(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

long AllocationsDuring(INonLinearity &term, int rounds) {
    const long before = g_allocations.load();
    double sum = 0;
    for (int i = 0; i < rounds; ++i) {
        sum += term.EvaluateTerm();
        term.TermJacobian();
    }
    EXPECT_TRUE(sum == sum);
    return g_allocations.load() - before;
}

} // namespace

TEST(TermAllocations, EvaluationAndJacobianAllocateNothing) {
    TermFixture f;
    NonLinearityDiBiDistFunc dibi;
    f.AddVar(dibi, f.Var("ECP", 349.0));
    for (double c : {-1.0, 350.0, 0.1, 0.1, 0.05, 4.0})
        f.AddConst(dibi, c);
    EXPECT_EQ(AllocationsDuring(dibi, 50), 0);

    NonLinearityDiBiFullDistFunc full;
    for (const char *n : {"X", "OFS", "ST", "SB"})
        f.AddVar(full, f.Var(n, 0.1));
    f.AddConst(full, -1.0);
    f.AddConst(full, 0.0);
    EXPECT_EQ(AllocationsDuring(full, 50), 0);

    NonLinearitySimDistInterpFVT fvt;
    NonLinearitySimDistInterp interp;
    for (INonLinearity *t :
         {static_cast<INonLinearity *>(&fvt), static_cast<INonLinearity *>(&interp)}) {
        f.AddVar(*t, f.Var("FLOW", 2.0));
        f.AddConst(*t, 1.0);
        f.AddConst(*t, 0.5);
        if (t == &fvt) f.AddConst(*t, 300.0);
        for (int i = 0; i < 72; ++i) {
            f.AddVar(*t, f.Var("A", 1.0 + 0.01 * i));
            f.AddConst(*t, 310.0 + 5.0 * i);
        }
        t->TermJacobian(); // the first call sizes the caches
        EXPECT_EQ(AllocationsDuring(*t, 20), 0) << t->GetNonLinearityID();
    }
}
