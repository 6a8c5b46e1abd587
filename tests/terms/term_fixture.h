#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "matrixlib/ilp_nonzero.h"
#include "matrixlib/ilp_variable.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/itvr_model_builder.h"
#include "matrixlib/nonlinearity.h"

/// A matrix manager whose builder makes the variables of term tests and attaches arguments the
/// way the generator does. Terms stay detached (owned by the test).
class TermFixture {
  public:
    TermFixture();
    ~TermFixture();
    TermFixture(const TermFixture &) = delete;
    TermFixture &operator=(const TermFixture &) = delete;

    /// A new variable with the given value and bounds. A name already made here gets a "#n"
    /// suffix, so two calls never share a variable.
    ILPVariable *Var(const std::string &name, double value, double lo = -1e20, double hi = 1e20);
    /// Appends v to the term's variables; a new variable gets its derivative slot.
    void AddVar(INonLinearity &term, ILPVariable *v) { m_builder->AddTermVariable(&term, v); }
    void AddConst(INonLinearity &term, double c) { m_builder->AddTermConstant(&term, c); }

  private:
    ITVRMgr *m_mgr = nullptr;
    ITVRModelBuilder *m_builder = nullptr;
    int m_renamed = 0;
};

/// Deletes a term through its Destroy().
struct TermDeleter {
    void operator()(INonLinearity *t) const {
        if (t) t->Destroy();
    }
};
template <class T> using TermPtr = std::unique_ptr<T, TermDeleter>;
