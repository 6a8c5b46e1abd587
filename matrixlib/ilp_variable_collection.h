#pragma once
#include "matrixlib/tvr_export.h"

class ILPVariable;

/// A named group of variables (a port). Keeps order of addition; a variable may sit in several
/// collections, and once more in the same one when added twice. Owned by its manager.
class TVR_EXPORT ILPVariableCollection {
  public:
    virtual const char *GetName() const = 0;
    /// Appends v; a null variable is ignored.
    virtual void AddVariable(ILPVariable *v) = 0;
    virtual int VariableCount() const = 0;
    /// Cursor over the variables in order; null at the end.
    virtual ILPVariable *FirstVariable() = 0;
    virtual ILPVariable *NextVariable() = 0;
    /// +1 inlet, -1 outlet, 0 neither (the default).
    virtual void SetDirection(int direction) = 0;
    virtual int GetDirection() const = 0;
    /// 0 by default; 2 marks a material port.
    virtual void SetCollectionType(int type) = 0;
    virtual int GetCollectionType() const = 0;

  protected:
    virtual ~ILPVariableCollection();
};
