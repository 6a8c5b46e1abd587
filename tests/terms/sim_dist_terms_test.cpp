#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "terms/sim_dist_interp.h"
#include "terms/sim_dist_interp_fvt.h"
#include "tests/support/jacobian_check.h"
#include "tests/terms/term_fixture.h"

namespace {

// Attaches y, the amounts and the constants (c1, c2[, c3], points) as the generator does.
template <class Term>
std::vector<ILPVariable *> Build(TermFixture &f, Term &term, std::vector<double> consts,
                                 const std::vector<double> &points, double y,
                                 const std::vector<double> &amounts) {
    std::vector<ILPVariable *> vars{f.Var("FLOW", y)};
    for (std::size_t i = 0; i < amounts.size(); ++i)
        vars.push_back(f.Var("A" + std::to_string(i), amounts[i]));
    for (ILPVariable *v : vars)
        f.AddVar(term, v);
    consts.insert(consts.end(), points.begin(), points.end());
    for (double c : consts)
        f.AddConst(term, c);
    return vars;
}

std::vector<double> Slots(INonLinearity &t) {
    std::vector<double> out;
    for (ILPNonZero *nz = t.FrstNZ(); nz; nz = t.NextNZ())
        out.push_back(nz->GetCoef());
    return out;
}

} // namespace

TEST(SimDistInterp, BoundariesAreTheMidpointsAndHalfIntervalsOutside) {
    TermFixture f;
    NonLinearitySimDistInterp term;
    Build(f, term, {1.0, 1.0}, {100, 200, 300}, 1.0, {1, 1, 1});
    EXPECT_EQ(term.BracketIndex(), -1);
    term.ArgSetup();
    ASSERT_EQ(term.PointCount(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(term.Boundary(i), 50.0 + 100.0 * i);
}

TEST(SimDistInterp, InterpolatesOnTheCumulativeCurve) {
    // Amounts 1, 2, 3 at 100, 200, 300: boundary amounts 0.01, 1.99, 2.5, 1.5, cumulative
    // 0.01, 2.0, 4.5, 6.0.
    struct Case {
        const char *what;
        double y;
        int bracket;
        double T;
    } cases[] = {
        {"target below S(0)", 0.0, 0, 50.0},
        {"target at S(0)", 0.01, 0, 50.0},
        {"second segment", 3.0, 2, 150.0 + 100.0 * 1.0 / (2.5 + 1e-6)},
        {"first segment", 1.0, 1, 50.0 + 100.0 * 0.99 / (1.99 + 1e-6)},
        {"above S(k-1) extrapolates", 5.0, 2, 150.0 + 100.0 * 3.0 / (2.5 + 1e-6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TermFixture f;
        NonLinearitySimDistInterp term;
        Build(f, term, {2.0, 1.0}, {100, 200, 300}, c.y, {1, 2, 3});
        const double value = term.EvaluateTerm();
        EXPECT_NEAR(term.CumulativeAmount(1), 2.0, 1e-12);
        EXPECT_NEAR(term.CumulativeAmount(2), 4.5, 1e-12);
        EXPECT_EQ(term.BracketIndex(), c.bracket);
        EXPECT_NEAR(term.InterpolateVol(), c.T, 1e-9);
        EXPECT_NEAR(value, 2.0 * c.y * c.T, 1e-9);
    }
}

TEST(SimDistInterpFVT, CurveStartsBelowTheReferenceAndInterpolates) {
    struct Case {
        const char *what;
        double share;
        int bracket;
        double T;
    } cases[] = {
        {"share 0 is below S(0)", 0.0, 0, 280.0},
        {"middle", 0.5, 2, 330.0},
        {"first segment", 0.2, 1, 280.0 + 40.0 * 0.6},
        {"above S(k-1) extrapolates", 0.9, 2, 320.0 + 20.0 * 1.7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TermFixture f;
        NonLinearitySimDistInterpFVT term;
        Build(f, term, {2.0, c.share, 300.0}, {320, 340, 360}, 4.0, {1, 1, 1});
        const double value = term.EvaluateTerm();
        EXPECT_DOUBLE_EQ(term.Boundary(0), 280.0);
        EXPECT_DOUBLE_EQ(term.Boundary(3), 360.0);
        EXPECT_DOUBLE_EQ(term.Target(), 3.0 * c.share);
        EXPECT_EQ(term.BracketIndex(), c.bracket);
        EXPECT_NEAR(term.InterpolateVol(), c.T, 1e-9);
        EXPECT_NEAR(value, 2.0 * c.share * 4.0 * c.T, 1e-9);
    }
}

TEST(SimDistTerms, BelowTheCurveOnlyTheFlowMovesTheTerm) {
    TermFixture f;
    NonLinearitySimDistInterp term;
    Build(f, term, {2.0, 0.5}, {100, 200, 300}, 0.0, {1, 2, 3});
    term.TermJacobian();
    EXPECT_EQ(Slots(term), (std::vector<double>{2.0 * 0.5 * 50.0, 0, 0, 0}));
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(term));

    NonLinearitySimDistInterpFVT fvt;
    Build(f, fvt, {2.0, 0.0, 300.0}, {320, 340, 360}, 4.0, {1, 1, 1});
    fvt.TermJacobian();
    EXPECT_EQ(Slots(fvt), (std::vector<double>{0, 0, 0, 0})); // c2 = 0
    EXPECT_EQ(fvt.YDerivative(), 0.0);
}

TEST(SimDistTerms, AnalyticalJacobianMatchesFiniteDifferencesAtRandomPoints) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    int checked[2] = {0, 0};
    for (int trial = 0; trial < 400; ++trial) {
        const int k = 2 + trial % 9;
        std::vector<double> points, amounts;
        double x = 150 + 100 * U(rng);
        for (int i = 0; i < k; ++i) {
            points.push_back(x);
            x += 5 + 40 * U(rng);
            amounts.push_back(0.1 + 2 * U(rng));
        }
        const double y = 0.5 + 3 * U(rng);
        const bool fvt = trial % 2 == 1;
        TermFixture f;
        TermPtr<NonLinearity> term;
        double target;
        if (fvt) {
            auto *t = new NonLinearitySimDistInterpFVT();
            term.reset(t);
            Build(f, *t, {0.5 + U(rng), 0.05 + 0.9 * U(rng), points[0] - 20 * U(rng)}, points, y,
                  amounts);
            t->ArgSetup();
            target = t->Target();
        } else {
            auto *t = new NonLinearitySimDistInterp();
            term.reset(t);
            Build(f, *t, {0.5 + U(rng), 0.2 + 2 * U(rng)}, points, y, amounts);
            t->ArgSetup();
            target = t->Target();
        }
        // Away from the kinks where the target crosses a cumulative amount.
        double gap = 1e9, S = 0;
        auto cumulative = [&](int j) {
            return fvt ? static_cast<NonLinearitySimDistInterpFVT &>(*term).CumulativeAmount(j)
                       : static_cast<NonLinearitySimDistInterp &>(*term).CumulativeAmount(j);
        };
        for (int j = 0; j <= k; ++j)
            S = cumulative(j), gap = std::min(gap, std::fabs(S - target));
        if (gap < 1e-3) continue;
        EXPECT_TRUE(JacobianMatchesFiniteDifferences(*term, 1e-6, 1e-7))
            << (fvt ? "FVT" : "SIMDISTINTRP") << " trial " << trial;
        ++checked[fvt];
    }
    EXPECT_GT(checked[0], 150);
    EXPECT_GT(checked[1], 150);
}

TEST(SimDistTerms, RepeatedVariableGetsTheSumOfItsPartials) {
    TermFixture f;
    NonLinearitySimDistInterpFVT term;
    auto vars = Build(f, term, {1.0, 0.6, 300.0}, {320, 340, 360}, 1.5, {1.5, 1, 2});
    f.AddConst(term, 380.0);
    f.AddVar(term, vars[0]); // the flow is also the last amount
    EXPECT_EQ(term.NumberOfUniqueVariableEntries(), 4);
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(term));
}

TEST(SimDistTerms, FewerThanTwoPointsGiveTheFirstBoundaryWithoutReadingPastTheArrays) {
    struct Case {
        const char *what;
        bool fvt;
        std::vector<double> points;
        double b0;
    } cases[] = {
        {"SIMDISTINTRP one point", false, {250}, 250.0},
        {"SIMDISTINTRP no point", false, {}, 0.0},
        {"FVT one point", true, {320}, 280.0},
        {"FVT no point", true, {}, 300.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TermFixture f;
        const std::vector<double> amounts(c.points.size(), 2.0);
        std::vector<double> slots;
        double value;
        if (c.fvt) {
            NonLinearitySimDistInterpFVT t;
            Build(f, t, {1.5, 0.5, 300.0}, c.points, 2.0, amounts);
            value = t.EvaluateTerm();
            EXPECT_EQ(t.InterpolateVol(), c.b0);
            t.TermJacobian();
            slots = Slots(t);
        } else {
            NonLinearitySimDistInterp t;
            Build(f, t, {1.5, 0.5}, c.points, 2.0, amounts);
            value = t.EvaluateTerm();
            EXPECT_EQ(t.InterpolateVol(), c.b0);
            t.TermJacobian();
            slots = Slots(t);
        }
        EXPECT_DOUBLE_EQ(value, 1.5 * 0.5 * 2.0 * c.b0);
        ASSERT_EQ(slots.size(), 1 + c.points.size());
        EXPECT_DOUBLE_EQ(slots[0], 1.5 * 0.5 * c.b0);
        for (std::size_t i = 1; i < slots.size(); ++i)
            EXPECT_EQ(slots[i], 0.0);
    }
}

TEST(SimDistTerms, EqualPointsAndEmptyCutsStayFinite) {
    TermFixture f;
    NonLinearitySimDistInterp same;
    Build(f, same, {1.0, 1.0}, {200, 200, 200}, 2.0, {1, 1, 1});
    EXPECT_DOUBLE_EQ(same.EvaluateTerm(), 2.0 * 200.0);
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(same));
    // The zero-width intervals split their microcut evenly.
    EXPECT_NEAR(same.CumulativeAmount(1), 0.01 + 0.99 + 0.5, 1e-12);

    NonLinearitySimDistInterpFVT twin;
    Build(f, twin, {1.0, 0.5, 300.0}, {320, 320, 340}, 1.0, {1, 1, 1});
    EXPECT_DOUBLE_EQ(twin.EvaluateTerm(), 0.5 * 320.0);
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(twin));

    NonLinearitySimDistInterpFVT empty;
    Build(f, empty, {1.0, 0.5, 300.0}, {320, 340, 360}, 1.0, {0, 0, 0});
    EXPECT_DOUBLE_EQ(empty.EvaluateTerm(), 0.5 * 280.0);
    empty.TermJacobian();
    for (double c : Slots(empty))
        EXPECT_TRUE(std::isfinite(c));

    // Extrapolating past an empty cut: the divisor is held at 1e-6.
    NonLinearitySimDistInterpFVT gap;
    Build(f, gap, {1.0, 0.6, 300.0}, {320, 340, 360}, 1.0, {1.5, 0, 1.5});
    gap.EvaluateTerm();
    EXPECT_NEAR(gap.InterpolateVol(), 320.0 + 20.0 * 0.3 / 1e-6, 1e-3);
    gap.TermJacobian();
    for (double c : Slots(gap))
        EXPECT_TRUE(std::isfinite(c));
}

TEST(SimDistTerms, NumericalJacobianAgreesAndRestoresTheVariables) {
    TermFixture f;
    NonLinearitySimDistInterp a;
    auto va = Build(f, a, {1.0, 1.0}, {100, 200, 300, 400}, 3.0, {1, 2, 3, 1});
    NonLinearitySimDistInterpFVT b;
    auto vb = Build(f, b, {1.0, 0.55, 300.0}, {320, 340, 360, 380}, 2.0, {1, 2, 3, 1});
    for (INonLinearity *t : {static_cast<INonLinearity *>(&a), static_cast<INonLinearity *>(&b)}) {
        SCOPED_TRACE(t->GetNonLinearityID());
        t->TermJacobian();
        const std::vector<double> analytic = Slots(*t);
        if (t == &a)
            a.NumericalTermJacobian();
        else
            b.NumericalTermJacobian();
        const std::vector<double> numeric = Slots(*t);
        ASSERT_EQ(numeric.size(), analytic.size());
        for (std::size_t i = 0; i < numeric.size(); ++i)
            EXPECT_NEAR(numeric[i], analytic[i], 1e-4 * (std::fabs(analytic[i]) + 1.0)) << i;
    }
    EXPECT_EQ(va[0]->GetValue(), 3.0);
    EXPECT_EQ(vb[3]->GetValue(), 3.0);
}

TEST(SimDistTerms, TextAndDisplay) {
    TermFixture f, g;
    NonLinearitySimDistInterp a;
    Build(f, a, {1.0, 0.5}, {100, 200}, 1.0, {1, 1});
    NonLinearitySimDistInterpFVT b;
    Build(g, b, {1.0, 0.5, 300.0}, {320, 340}, 1.0, {1, 1});
    const std::string expected = " 1.0000e+00 * SIMDISTINTRP( FLOW, VDIST= 5.0000e-01, A0, ... )";
    std::string s;
    a.TermString(s);
    EXPECT_EQ(s, expected);
    b.TermString(s);
    EXPECT_EQ(s, expected);
    char buf[16];
    a.TermString("%.1f", buf, sizeof buf);
    EXPECT_STREQ(buf, "1.0 * SIMDISTIN"); // 15 characters and the NUL

    std::ostringstream da, db;
    a.Display(da);
    b.Display(db);
    EXPECT_EQ(da.str().rfind("NONLINEARITY TYPE : SIM DIST INTERPOLATION\nTERM SIMDISTINTRP 93", 0),
              0u);
    EXPECT_EQ(db.str().rfind(
                  "NONLINEARITY TYPE : SIM DIST INTERPOLATION FVT\nTERM SIMDISTINTRPFVT 94", 0),
              0u);
}

TEST(SimDistTerms, CopiesOwnTheirCachedCurve) {
    TermFixture f;
    auto *original = new NonLinearitySimDistInterpFVT();
    Build(f, *original, {1.0, 0.5, 300.0}, {320, 340, 360}, 2.0, {1, 1, 1});
    const double value = original->EvaluateTerm();
    NonLinearitySimDistInterpFVT copy(*original);
    // The points were fixed by the original's first evaluation and travel with the copy.
    copy.FrstNLConst();
    for (int i = 0; i < 3; ++i)
        copy.NextNLConst();
    copy.NextNLConst()->SetValue(999.0);
    NonLinearitySimDistInterpFVT assigned;
    Build(f, assigned, {1.0, 0.5, 300.0}, {320}, 1.0, {1});
    assigned.EvaluateTerm();
    assigned = *original;
    original->Destroy();
    EXPECT_EQ(copy.Boundary(1), 320.0);
    EXPECT_DOUBLE_EQ(copy.EvaluateTerm(), value);
    EXPECT_EQ(assigned.PointCount(), 3);
    EXPECT_DOUBLE_EQ(assigned.EvaluateTerm(), value);

    NonLinearitySimDistInterp interp;
    Build(f, interp, {1.0, 1.0}, {100, 200, 300}, 3.0, {1, 2, 3});
    const double v2 = interp.EvaluateTerm();
    NonLinearitySimDistInterp interpCopy(interp);
    interp = NonLinearitySimDistInterp();
    EXPECT_DOUBLE_EQ(interpCopy.EvaluateTerm(), v2);
    EXPECT_EQ(interpCopy.Boundary(3), 350.0);
}

// Regression: an FVT term without variables whose share is NaN found no bracket (m = k - 1)
// and wrote its amount derivatives through a null pointer.
TEST(SimDistTerms, TermWithoutVariablesAndNoBracketWritesNothing) {
    NonLinearitySimDistInterpFVT fvt;
    NonLinearitySimDistInterp interp;
    for (double c : {1.0, std::nan(""), 300.0, 320.0, 340.0, 360.0}) {
        fvt.AddNLConstantObject(c);
        interp.AddNLConstantObject(c);
    }
    for (INonLinearity *t :
         {static_cast<INonLinearity *>(&fvt), static_cast<INonLinearity *>(&interp)}) {
        SCOPED_TRACE(t->GetNonLinearityID());
        t->EvaluateTerm();
        t->TermJacobian();
        EXPECT_EQ(t->FrstNZ(), nullptr);
    }
    EXPECT_EQ(fvt.BracketIndex(), 2);
    EXPECT_EQ(interp.BracketIndex(), 3);
}
