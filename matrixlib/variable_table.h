#pragma once
#include "matrixlib/itvr_mgr.h"

class Model;

/// Variables of one manager by name and by index.
class VariableTable final : public ITVRVariableTable {
  public:
    explicit VariableTable(Model &model) : m_model(model) {}
    ~VariableTable() override;

    ILPVariable *FindVariable(const char *name) override;
    int VariableCount() const override;
    ILPVariable *GetVariable(int index) override;

  private:
    Model &m_model;
};
