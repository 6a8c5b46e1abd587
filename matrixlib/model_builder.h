#pragma once
#include "matrixlib/itvr_model_builder.h"

class Model;

/// The build interface of one manager's model.
class ModelBuilder final : public ITVRModelBuilder {
  public:
    explicit ModelBuilder(Model &model) : m_model(model) {}
    ~ModelBuilder() override;

    int MakeAddReturnVariableNew(const char *name, ILPVariable **out) override;
    int MakeAddReturnEquationNew(const char *name, ILPEquation **out) override;
    int MakeAddReturnVariable(const char *name, ILPVariable **out) override;
    int FindVariableObject(const char *name, ILPVariable **out) override;
    int FindEquationObject(const char *name, ILPEquation **out) override;
    int AddCoefficient(ILPEquation *eq, ILPVariable *var, double coef, ILPNonZero **out) override;
    int MakeNonLinearTerm(int kind, ILPEquation *eq, double coef, INonLinearity **out) override;
    int AddTermVariable(INonLinearity *term, ILPVariable *var) override;
    int AddTermConstant(INonLinearity *term, double value) override;
    int AddTermToModel(INonLinearity *term) override;

  private:
    Model &m_model;
};
