#pragma once
#include <string>

#include "matrixlib/equation_table.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/model.h"
#include "matrixlib/model_builder.h"
#include "matrixlib/variable_table.h"

/// A matrix manager: one model, its builder and its tables. Lives while references remain.
class MatrixManager final : public ITVRMgr {
  public:
    MatrixManager();
    ~MatrixManager() override;

    void SetName(const char *name) override { m_name = name ? name : ""; }
    const char *GetName() const override { return m_name.c_str(); }
    int IAddRef() override { return ++m_refs; }
    int IRelease() override;
    void GetModelBuilder(ITVRModelBuilder **out) override;
    void GetVariableTable(ITVRVariableTable **out) override;
    void GetEquationTable(ITVREquationTable **out) override;
    int CreateCollection(const char *name, ILPVariableCollection **out) override;
    int FindCollection(const char *name, ILPVariableCollection **out) override;
    int RemoveCollection(const char *name) override;
    int ProcessFullCollection() override;
    int WriteModelFile(const char *path) override;
    void WriteModelReport(std::ostream &os) override;
    void WriteModelDetailReport(std::ostream &os) override;

    Model &GetModel() { return m_model; }
    ModelBuilder &Builder() { return m_builder; }

  private:
    std::string m_name;
    int m_refs = 0;
    Model m_model;
    ModelBuilder m_builder{m_model};
    VariableTable m_variables{m_model};
    EquationTable m_equations{m_model};
};
