#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "matrixlib/ilp_equation.h"
#include "matrixlib/ilp_nonzero.h"
#include "matrixlib/ilp_variable.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/itvr_model_builder.h"
#include "matrixlib/nonlinearity.h"

/// A manager with one reference held for the test, and shortcuts that build through the public
/// interface the way a host does.
struct Manager {
    ITVRMgr *mgr = nullptr;
    ITVRModelBuilder *builder = nullptr;
    ITVRVariableTable *vars = nullptr;
    ITVREquationTable *rows = nullptr;

    Manager() {
        TVRObjectFactory(&mgr);
        mgr->IAddRef();
        mgr->GetModelBuilder(&builder);
        mgr->GetVariableTable(&vars);
        mgr->GetEquationTable(&rows);
    }
    ~Manager() { mgr->IRelease(); }
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    ILPVariable *Var(const char *name, double value = 0.0) {
        ILPVariable *v = nullptr;
        builder->MakeAddReturnVariableNew(name, &v);
        v->SetValue(value);
        return v;
    }
    ILPEquation *Row(const char *name, double rhs = 0.0) {
        ILPEquation *eq = nullptr;
        builder->MakeAddReturnEquationNew(name, &eq);
        eq->SetRHS(rhs);
        return eq;
    }
    /// A product term coef x vars... added to eq.
    INonLinearity *Product(ILPEquation *eq, double coef, std::initializer_list<ILPVariable *> vs) {
        INonLinearity *t = nullptr;
        builder->MakeNonLinearTerm(1, eq, coef, &t);
        for (ILPVariable *v : vs)
            builder->AddTermVariable(t, v);
        if (eq) builder->AddTermToModel(t);
        return t;
    }
};

/// Test term of kind 77: c0 x exp(c1 x v0) x v1. Counts its destructions in *destroyed.
class ExpTerm : public NonLinearity {
  public:
    explicit ExpTerm(int *destroyed = nullptr)
        : NonLinearity(77, "EXPTERM"), m_destroyed(destroyed) {}
    ~ExpTerm() override {
        if (m_destroyed) ++*m_destroyed;
    }
    double EvaluateTerm() override {
        return ConstValue(0) * std::exp(ConstValue(1) * Var(0)->GetValue()) * Var(1)->GetValue();
    }
    void TermJacobian() override {
        const double e = std::exp(ConstValue(1) * Var(0)->GetValue());
        NZ(0)->SetCoef(ConstValue(0) * ConstValue(1) * e * Var(1)->GetValue());
        NZ(1)->SetCoef(ConstValue(0) * e);
    }

  private:
    int *m_destroyed;
};
