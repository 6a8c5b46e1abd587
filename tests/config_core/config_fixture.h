#pragma once
#include <gtest/gtest.h>

#include "control/iscd_config_build.h"
#include "control/xcrudedist.h"
#include "matrixlib/ilp_variable.h"

/// A model object as a host holds it, with its build interface.
class ModelTest : public ::testing::Test {
  protected:
    ModelTest() : mdl(new CCrudeDistMdl()), build(mdl) {}
    ~ModelTest() override { delete mdl; }
    CCrudeDistMdl *mdl;
    ISCDConfigBuild *build;
};

/// A stand-alone variable for the operations that set bounds, states or read values.
class FakeVariable : public ILPVariable {
  public:
    explicit FakeVariable(double value = 0.0) : m_Value(value) {}
    ~FakeVariable() override = default;
    const char *GetName() const override { return "fake"; }
    int GetIndex() const override { return 0; }
    double GetValue() const override { return m_Value; }
    void SetValue(double v) override { m_Value = v; }
    double GetLowerBound() const override { return m_Lo; }
    void SetLowerBound(double v) override { m_Lo = v; }
    double GetUpperBound() const override { return m_Hi; }
    void SetUpperBound(double v) override { m_Hi = v; }
    double GetStepBound() const override { return 0.0; }
    void SetStepBound(double) override {}
    double GetSavedLowerBound() const override { return -1e20; }
    void SetSavedLowerBound(double) override {}
    double GetSavedUpperBound() const override { return 1e20; }
    void SetSavedUpperBound(double) override {}
    double GetInitialValue() const override { return m_Value; }
    int GetVarState() const override { return m_State; }
    void SetVarState(int s) override { m_State = s; }

  private:
    double m_Value;
    double m_Lo = -1e20;
    double m_Hi = 1e20;
    int m_State = 0;
};
