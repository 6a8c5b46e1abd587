#pragma once
#include <vector>

#include "matrixlib/itvr_mgr.h"

class Model;
class Equation;
class Variable;

/// Rows of one manager and their evaluation. The work arrays grow with the model and are kept,
/// so evaluating allocates nothing once they have their size.
class EquationTable final : public ITVREquationTable {
  public:
    explicit EquationTable(Model &model) : m_model(model) {}
    ~EquationTable() override;

    ILPEquation *FindEquation(const char *name) override;
    int EquationCount() const override;
    ILPEquation *GetEquation(int index) override;
    double GetResidual(int index) override;
    int EvaluateResiduals(double *out, int capacity) override;
    int GetRowJacobian(int index, ILPVariable **vars, double *coefs, int capacity) override;
    double MaxViolation(ILPEquation **row) override;

  private:
    void AddJacobianEntry(ILPVariable *v, Variable *mine, double coef);

    Model &m_model;
    std::vector<double> m_residuals;
    std::vector<int> m_position; // variable index -> entry + 1 in the row being built
    std::vector<int> m_touched;  // the variable indexes set in m_position
    std::vector<ILPVariable *> m_jacVars;
    std::vector<double> m_jacCoefs;
};
