#include <gtest/gtest.h>

#include "control/xcrudedist.h"
#include "terms/sim_dist_interp.h"
#include "terms/sim_dist_interp_fvt.h"
#include "tests/terms/term_fixture.h"

namespace {

class OpenModel : public CCrudeDistMdl {
  public:
    using CCrudeDistMdl::CalcVarPerturbationValue;
};

} // namespace

// The model object and both interpolation terms share one step rule.
TEST(PerturbationRule, StepsUpThenDownThenToTheFartherBound) {
    struct Case {
        const char *what;
        double x, lo, hi, a, r, expected;
    } cases[] = {
        {"up within bounds", 10.0, 0.0, 100.0, 1.0, 1e-6, 10.0 + 11e-6},
        {"a and r scale the step", -3.0, -10.0, 10.0, 2.0, 1e-3, -3.0 + 5e-3},
        {"fixed variable steps up past its bound", 10.0, 10.0, 10.0, 1.0, 1e-6, 10.0 + 11e-6},
        {"at the upper bound steps down", 100.0, 0.0, 100.0, 1.0, 1e-6, 100.0 - 101e-6},
        {"neither fits, upper bound farther", 10.0, 10.0, 10.0 + 4e-6, 1.0, 1e-6, 10.0 + 4e-6},
        {"neither fits, lower bound farther", 10.0, 10.0 - 4e-6, 10.0 + 2e-6, 1.0, 1e-6,
         10.0 - 4e-6},
        {"neither fits, equally far: lower", 1.0, 0.5, 1.5, 0.0, 1.0, 0.5},
    };
    TermFixture f;
    OpenModel model;
    NonLinearitySimDistInterp interp;
    NonLinearitySimDistInterpFVT fvt;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ILPVariable *v = f.Var("V", c.x, c.lo, c.hi);
        EXPECT_DOUBLE_EQ(model.CalcVarPerturbationValue(c.a, c.r, v), c.expected);
        EXPECT_DOUBLE_EQ(interp.GetPertValue(c.a, c.r, v), c.expected);
        EXPECT_DOUBLE_EQ(fvt.GetPertValue(c.a, c.r, v), c.expected);
        EXPECT_EQ(v->GetValue(), c.x);
    }
    EXPECT_EQ(model.CalcVarPerturbationValue(1.0, 1e-6, nullptr), 0.0);
}
