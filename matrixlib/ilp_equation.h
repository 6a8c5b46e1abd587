#pragma once
#include "matrixlib/tvr_export.h"

class ILPNonZero;
class INonLinearity;

/// A row of the model: sum of linear coefficients x values plus its nonlinear terms, compared
/// with its RHS by its row type. Owned by its manager.
class TVR_EXPORT ILPEquation {
  public:
    virtual const char *GetName() const = 0;
    /// Position in creation order, from 0; the index that ITVREquationTable::GetResidual takes.
    virtual int GetIndex() const = 0;
    /// One of TVRRowType; an unknown code is ignored (the row keeps its type).
    virtual void SetRowType(int type) = 0;
    virtual int GetRowType() const = 0;
    virtual void SetRHS(double rhs) = 0;
    virtual double GetRHS() const = 0;
    /// Scale of the row (1.0 by default); reported, never applied to residuals.
    virtual void SetRowScale(double scale) = 0;
    virtual double GetRowScale() const = 0;
    /// Linear coefficients in order of addition; null at the end. One cursor per row.
    virtual ILPNonZero *FirstNonZero() = 0;
    virtual ILPNonZero *NextNonZero() = 0;
    virtual int NonZeroCount() const = 0;
    /// Nonlinear terms added to the model on this row, in order; null at the end.
    virtual INonLinearity *FirstTerm() = 0;
    virtual INonLinearity *NextTerm() = 0;
    virtual int TermCount() const = 0;

  protected:
    virtual ~ILPEquation();
};
