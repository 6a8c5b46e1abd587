#pragma once
#include <iosfwd>
#include <string>

#include "terms/dibi_dist_func.h"

/// DiBi distribution term with exposed separation parameters, kind 92 "DIBIFUNCX":
/// m * (1 - 1 / (e^(OFS + d) + 1)) with d = (x - NBP) ST above NBP and (x - NBP) SB otherwise.
/// Variables: ECP, OFS, ST, SB (derivative slots in that order). Constants: m, NBP (a third,
/// the band half-width, is attached by the generator and ignored: no smoothing).
class SCD_EXPORT NonLinearityDiBiFullDistFunc : public NonLinearityDiBiDistFunc {
  public:
    NonLinearityDiBiFullDistFunc();
    NonLinearityDiBiFullDistFunc(const NonLinearityDiBiFullDistFunc &other);
    NonLinearityDiBiFullDistFunc &operator=(const NonLinearityDiBiFullDistFunc &other);
    ~NonLinearityDiBiFullDistFunc() override;

    double EvaluateTerm() override;
    /// Analytical derivatives into the four derivative slots.
    void TermJacobian() override;
    using NonLinearityDiBiDistFunc::TermJacobian;
    using NonLinearityDiBiDistFunc::TermString;
    /// "<m> * DIBIFUNCX( <ECP name>, NBP=<v>, OFS=<v>, ST=<v>, SB=<v> )" with the current
    /// values of the parameter variables.
    void TermString(std::string &s) override;
    void Display(std::ostream &os) override;

  protected:
    void AnalyticalTermJacobian() override;
    /// Forward difference for each derivative slot's variable, written into the slot.
    void NumericalTermJacobian() override;
    using NonLinearityDiBiDistFunc::ArgSetup;
    /// Reads m, x, NBP, OFS, ST, SB and computes d.
    virtual void ArgSetup(double &m, double &x, double &nbp, double &ofs, double &st, double &sb,
                          double &d);
};
