#pragma once
#include <cmath>

#include "matrixlib/ilp_variable.h"

/// The perturbed value of var for a one-sided finite-difference step: x + h with
/// h = (|x| + a) * r when that stays within the upper bound (or the variable is fixed), else
/// x - h when that stays within the lower bound, else the farther bound. The step taken is the
/// result minus x and may be negative. A null var gives 0.
inline double PerturbedVariableValue(double a, double r, const ILPVariable *var) {
    if (!var) return 0.0;
    const double x = var->GetValue();
    const double h = (std::fabs(x) + a) * r;
    const double up = x + h;
    const double lo = var->GetLowerBound();
    const double hi = var->GetUpperBound();
    if (lo == hi) return up;
    if (up <= hi) return up;
    const double down = x - h;
    if (lo <= down) return down;
    return hi - x > x - lo ? hi : lo;
}
