#pragma once
#include "matrixlib/ilp_nonzero.h"
#include "matrixlib/nonlinearity.h"

/// Derivative slot of a term for one of its unique variables. Its row is always the term's
/// current row, so a slot made before the term got its row still reports the right one.
class TermNonZero final : public ILPNonZero {
  public:
    TermNonZero(ILPVariable *var, const INonLinearity *term, double coef = 0.0)
        : m_var(var), m_term(term), m_coef(coef) {}
    ~TermNonZero() override;

    ILPVariable *GetNZVariable() const override { return m_var; }
    ILPEquation *GetNZEquation() const override {
        return m_term ? m_term->GetEquationPtr() : nullptr;
    }
    double GetCoef() const override { return m_coef; }
    void SetCoef(double c) override { m_coef = c; }
    /// The term whose derivative slot this is (the term that deletes it).
    const INonLinearity *Term() const { return m_term; }

  private:
    ILPVariable *m_var;
    const INonLinearity *m_term;
    double m_coef;
};
