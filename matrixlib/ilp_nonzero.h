#pragma once
#include "matrixlib/tvr_export.h"

class ILPEquation;
class ILPVariable;

/// One coefficient of a row: a linear entry made by AddCoefficient, or the derivative slot of a
/// nonlinear term for one of its unique variables (written by the term's TermJacobian).
/// Two linear entries of the same variable in one row add up.
class TVR_EXPORT ILPNonZero {
  public:
    virtual ILPVariable *GetNZVariable() const = 0;
    /// The row of the entry; null for the slot of a term that has no row.
    virtual ILPEquation *GetNZEquation() const = 0;
    virtual double GetCoef() const = 0;
    virtual void SetCoef(double c) = 0;

  protected:
    virtual ~ILPNonZero();
    // A term owns its derivative slots and deletes them.
    friend class NonLinearity;
};
