#pragma once
#include <gtest/gtest.h>

class INonLinearity;

/// Checks a term's analytical Jacobian against central finite differences of EvaluateTerm().
/// The term must have a derivative slot for each unique variable, in the order of the unique
/// variables. For each slot k: a = coefficient written by TermJacobian(), d = (f(x+h) - f(x-h))
/// / 2h with h = step x (|x| + 1); passes when |a - d| <= relTol x max(|a|, |d|) + absTol.
/// Restores every variable's value.
::testing::AssertionResult JacobianMatchesFiniteDifferences(INonLinearity &term,
                                                            double relTol = 1e-6,
                                                            double absTol = 1e-9,
                                                            double step = 1e-6);
