#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "matrixlib/tvr_codes.h"
#include "tests/matrixlib/fixtures.h"
#include "tests/support/jacobian_check.h"

namespace {

const double e = std::exp(1.0);

/// x = 2, y = 3, z = 0.5 and
///   r0 (=, rhs 1):   3x - y + 2xy          residual 14
///   r1 (<=, rhs 4):  z + 1.5 exp(0.5x) z    residual 0.5 + 0.75e - 4 (satisfied)
///   r2 (>=, rhs 10): y - x x                residual -11 (violated by 11)
///   r3 (free):       100y                   never a violation
///   r4 (=):          empty                  residual 0
struct SmallModel : Manager {
    ILPVariable *x, *y, *z;
    ILPEquation *r[5];
    INonLinearity *product, *square;
    ExpTerm *exp;

    SmallModel() {
        x = Var("x", 2.0), y = Var("y", 3.0), z = Var("z", 0.5);
        const char *names[] = {"r0", "r1", "r2", "r3", "r4"};
        for (int i = 0; i < 5; ++i)
            r[i] = Row(names[i]);
        r[0]->SetRHS(1.0);
        builder->AddCoefficient(r[0], x, 3.0, nullptr);
        builder->AddCoefficient(r[0], y, -1.0, nullptr);
        product = Product(r[0], 2.0, {x, y});

        r[1]->SetRowType(TVR_ROW_LESS_EQUAL);
        r[1]->SetRHS(4.0);
        builder->AddCoefficient(r[1], z, 1.0, nullptr);
        exp = new ExpTerm();
        exp->SetEquationPtr(r[1]);
        builder->AddTermConstant(exp, 1.5);
        builder->AddTermConstant(exp, 0.5);
        builder->AddTermVariable(exp, x);
        builder->AddTermVariable(exp, z);
        builder->AddTermToModel(exp);

        r[2]->SetRowType(TVR_ROW_GREATER_EQUAL);
        r[2]->SetRHS(10.0);
        builder->AddCoefficient(r[2], y, 1.0, nullptr);
        square = Product(r[2], -1.0, {x, x});

        r[3]->SetRowType(TVR_ROW_FREE);
        builder->AddCoefficient(r[3], y, 100.0, nullptr);
    }

    std::vector<std::pair<ILPVariable *, double>> Jacobian(int row) {
        ILPVariable *vs[8];
        double cs[8];
        const int n = rows->GetRowJacobian(row, vs, cs, 8);
        std::vector<std::pair<ILPVariable *, double>> out;
        for (int i = 0; i < n && i < 8; ++i)
            out.emplace_back(vs[i], cs[i]);
        return out;
    }
};

TEST(Evaluation, ResidualsOfLinearProductAndCustomTerms) {
    SmallModel m;
    const double expected[] = {14.0, 0.5 + 0.75 * e - 4.0, -11.0, 300.0, 0.0};
    double all[5];
    ASSERT_EQ(m.rows->EvaluateResiduals(all, 5), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(m.rows->GetResidual(i), expected[i], 1e-12) << i;
        EXPECT_EQ(all[i], m.rows->GetResidual(i)) << "both evaluations add in the same order";
    }
    EXPECT_EQ(m.rows->GetResidual(-1), 0.0);
    EXPECT_EQ(m.rows->GetResidual(5), 0.0);

    m.x->SetValue(1.0);
    ASSERT_EQ(m.rows->EvaluateResiduals(all, 5), 5);
    EXPECT_DOUBLE_EQ(all[0], 3.0 - 3.0 + 6.0 - 1.0) << "values are read at each call";
    EXPECT_DOUBLE_EQ(all[2], 3.0 - 1.0 - 10.0);
}

TEST(Evaluation, EvaluateResidualsRefusesTooSmallArrays) {
    SmallModel m;
    double out[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(m.rows->EvaluateResiduals(out, 4), -1);
    EXPECT_EQ(m.rows->EvaluateResiduals(nullptr, 5), -1);
    for (double v : out)
        EXPECT_EQ(v, 7.0) << "nothing written on refusal";
    Manager empty;
    EXPECT_EQ(empty.rows->EvaluateResiduals(nullptr, 0), 0);
}

TEST(Evaluation, InactiveTermsContributeNothing) {
    SmallModel m;
    m.product->DeActivate();
    EXPECT_DOUBLE_EQ(m.rows->GetResidual(0), 2.0);
    double all[5];
    m.rows->EvaluateResiduals(all, 5);
    EXPECT_DOUBLE_EQ(all[0], 2.0);
    EXPECT_EQ(m.Jacobian(0),
              (std::vector<std::pair<ILPVariable *, double>>{{m.x, 3.0}, {m.y, -1.0}}));
    m.product->Activate();
    EXPECT_DOUBLE_EQ(m.rows->GetResidual(0), 14.0);
}

TEST(Evaluation, RowJacobianMergesLinearAndTermEntriesByVariable) {
    SmallModel m;
    using J = std::vector<std::pair<ILPVariable *, double>>;
    EXPECT_EQ(m.Jacobian(0), (J{{m.x, 3.0 + 6.0}, {m.y, -1.0 + 4.0}}));
    J j1 = m.Jacobian(1);
    ASSERT_EQ(j1.size(), 2u);
    EXPECT_EQ(j1[0].first, m.z) << "order of first appearance: the linear entry comes first";
    EXPECT_NEAR(j1[0].second, 1.0 + 1.5 * e, 1e-12);
    EXPECT_EQ(j1[1].first, m.x);
    EXPECT_NEAR(j1[1].second, 0.375 * e, 1e-12);
    EXPECT_EQ(m.Jacobian(2), (J{{m.y, 1.0}, {m.x, -4.0}}));
    EXPECT_EQ(m.Jacobian(4), J{});
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(*m.exp));
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(*m.product));
    EXPECT_TRUE(JacobianMatchesFiniteDifferences(*m.square));

    // Each row's Jacobian against central differences of its residual.
    for (int row = 0; row < 5; ++row) {
        for (const auto &entry : m.Jacobian(row)) {
            ILPVariable *v = entry.first;
            const double x0 = v->GetValue(), h = 1e-6 * (std::fabs(x0) + 1.0);
            v->SetValue(x0 + h);
            const double up = m.rows->GetResidual(row);
            v->SetValue(x0 - h);
            const double down = m.rows->GetResidual(row);
            v->SetValue(x0);
            EXPECT_NEAR(entry.second, (up - down) / (2 * h), 1e-6 * (1 + std::fabs(entry.second)))
                << "row " << row << " variable " << v->GetName();
        }
    }
}

TEST(Evaluation, RowJacobianWritesAtMostCapacity) {
    SmallModel m;
    ILPVariable *vs[2] = {nullptr, nullptr};
    double cs[2] = {0.0, -99.0};
    EXPECT_EQ(m.rows->GetRowJacobian(0, vs, cs, 1), 2);
    EXPECT_EQ(vs[0], m.x);
    EXPECT_EQ(cs[0], 9.0);
    EXPECT_EQ(vs[1], nullptr);
    EXPECT_EQ(cs[1], -99.0);
    EXPECT_EQ(m.rows->GetRowJacobian(0, nullptr, nullptr, 0), 2);
    EXPECT_EQ(m.rows->GetRowJacobian(0, nullptr, nullptr, 5), 2);
    EXPECT_EQ(m.rows->GetRowJacobian(0, vs, cs, -3), 2);
    EXPECT_EQ(m.rows->GetRowJacobian(5, vs, cs, 2), -1);
    EXPECT_EQ(m.rows->GetRowJacobian(-1, vs, cs, 2), -1);
}

TEST(Evaluation, MaxViolationByRowType) {
    SmallModel m;
    ILPEquation *worst = nullptr;
    EXPECT_DOUBLE_EQ(m.rows->MaxViolation(&worst), 14.0);
    EXPECT_EQ(worst, m.r[0]);
    m.r[0]->SetRHS(15.0);
    EXPECT_DOUBLE_EQ(m.rows->MaxViolation(&worst), 11.0) << "excess of the >= row";
    EXPECT_EQ(worst, m.r[2]);
    m.r[2]->SetRHS(-1.0);
    m.r[1]->SetRHS(0.0); // now z + term exceeds the <= limit
    EXPECT_NEAR(m.rows->MaxViolation(&worst), 0.5 + 0.75 * e, 1e-12);
    EXPECT_EQ(worst, m.r[1]);
    m.r[1]->SetRHS(4.0);
    EXPECT_EQ(m.rows->MaxViolation(&worst), 0.0) << "the free row never counts";
    EXPECT_EQ(worst, nullptr);
    EXPECT_EQ(m.rows->MaxViolation(nullptr), 0.0);

    m.z->SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(m.rows->MaxViolation(&worst))) << "a NaN row is not satisfied";
    EXPECT_EQ(worst, m.r[1]);

    Manager empty;
    EXPECT_EQ(empty.rows->MaxViolation(&worst), 0.0);
    EXPECT_EQ(worst, nullptr);
}

} // namespace
