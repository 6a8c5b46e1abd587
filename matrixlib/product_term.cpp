#include "matrixlib/ilp_nonzero.h"
#include "matrixlib/ilp_variable.h"
#include "matrixlib/nonlinearity.h"
#include "matrixlib/tvr_codes.h"

NonLinearityProduct::NonLinearityProduct() : NonLinearity(TVR_TERM_PRODUCT, "PRODUCT") {}
NonLinearityProduct::~NonLinearityProduct() = default;

// The coefficient is the first constant; a term without constants has coefficient 1.
static double Coefficient(std::size_t constCount, double first) { return constCount ? first : 1.0; }

double NonLinearityProduct::EvaluateTerm() {
    double v = Coefficient(ConstCount(), ConstValue(0));
    for (std::size_t i = 0; i < VarCount(); ++i)
        v *= Var(i)->GetValue();
    return v;
}

// d/du = coef x n x u^(n-1) x product of the other variables, n the occurrences of u. Built
// without division so that a zero value elsewhere gives the exact derivative. Each slot is
// matched by its own variable, so the slot order does not matter.
void NonLinearityProduct::TermJacobian() {
    const double coef = Coefficient(ConstCount(), ConstValue(0));
    for (std::size_t k = 0; k < NZCount(); ++k) {
        ILPNonZero *nz = NZ(k);
        const ILPVariable *u = nz->GetNZVariable();
        double others = coef, power = 1.0;
        int count = 0;
        for (std::size_t i = 0; i < VarCount(); ++i) {
            ILPVariable *v = Var(i);
            if (v != u) {
                others *= v->GetValue();
            } else {
                if (count) power *= v->GetValue();
                ++count;
            }
        }
        nz->SetCoef(count ? others * count * power : 0.0);
    }
}
