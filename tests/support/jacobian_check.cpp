#include "tests/support/jacobian_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matrixlib/ilp_nonzero.h"
#include "matrixlib/ilp_variable.h"
#include "matrixlib/nonlinearity.h"

::testing::AssertionResult JacobianMatchesFiniteDifferences(INonLinearity &term, double relTol,
                                                            double absTol, double step) {
    std::vector<ILPVariable *> unique;
    for (ILPVariable *v = term.FrstUniqueVar(); v; v = term.NextUniqueVar())
        unique.push_back(v);
    std::vector<ILPNonZero *> slots;
    for (ILPNonZero *nz = term.FrstNZ(); nz; nz = term.NextNZ())
        slots.push_back(nz);
    if (slots.size() != unique.size())
        return ::testing::AssertionFailure()
               << term.GetNonLinearityID() << ": " << slots.size() << " derivative slots for "
               << unique.size() << " unique variables";
    std::vector<double> values;
    for (ILPVariable *v : unique)
        values.push_back(v->GetValue());

    term.TermJacobian();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        ILPVariable *v = slots[k]->GetNZVariable();
        if (v != unique[k])
            return ::testing::AssertionFailure()
                   << "slot " << k << " belongs to " << (v ? v->GetName() : "(null)")
                   << ", unique variable " << k << " is " << unique[k]->GetName();
        const double analytic = slots[k]->GetCoef();
        const double x0 = v->GetValue();
        const double h = step * (std::fabs(x0) + 1.0);
        v->SetValue(x0 + h);
        const double up = term.EvaluateTerm();
        v->SetValue(x0 - h);
        const double down = term.EvaluateTerm();
        v->SetValue(x0);
        const double numeric = (up - down) / (2.0 * h);
        const double bound = relTol * std::max(std::fabs(analytic), std::fabs(numeric)) + absTol;
        if (!(std::fabs(analytic - numeric) <= bound))
            return ::testing::AssertionFailure()
                   << term.GetNonLinearityID() << ": d/d" << v->GetName() << " at " << x0 << " is "
                   << analytic << ", finite differences give " << numeric;
    }
    for (std::size_t k = 0; k < unique.size(); ++k)
        if (unique[k]->GetValue() != values[k])
            return ::testing::AssertionFailure() << unique[k]->GetName() << " changed";
    return ::testing::AssertionSuccess();
}
