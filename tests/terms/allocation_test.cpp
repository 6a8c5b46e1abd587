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
#include "tests/support/allocation_hook.h"
#include "tests/terms/term_fixture.h"

namespace {

long AllocationsDuring(INonLinearity &term, int rounds) {
    const long before = scd_test::AllocationCount();
    double sum = 0;
    for (int i = 0; i < rounds; ++i) {
        sum += term.EvaluateTerm();
        term.TermJacobian();
    }
    EXPECT_TRUE(sum == sum);
    return scd_test::AllocationCount() - before;
}

} // namespace

TEST(TermAllocations, EvaluationAndJacobianAllocateNothing) {
    const long start = scd_test::AllocationCount();
    TermFixture f;
    NonLinearityDiBiDistFunc dibi;
    f.AddVar(dibi, f.Var("ECP", 349.0));
    ASSERT_GT(scd_test::AllocationCount(), start) << "the count must see the allocations";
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
