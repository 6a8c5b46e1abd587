#pragma once
#include <string>
#include <vector>

#include "matrixlib/ilp_variable_collection.h"

/// A named, ordered group of variables (a port).
class VariableCollection final : public ILPVariableCollection {
  public:
    explicit VariableCollection(const char *name) : m_name(name) {}
    ~VariableCollection() override;

    const char *GetName() const override { return m_name.c_str(); }
    void AddVariable(ILPVariable *v) override;
    int VariableCount() const override { return static_cast<int>(m_vars.size()); }
    ILPVariable *FirstVariable() override;
    ILPVariable *NextVariable() override;
    void SetDirection(int direction) override { m_direction = direction; }
    int GetDirection() const override { return m_direction; }
    void SetCollectionType(int type) override { m_type = type; }
    int GetCollectionType() const override { return m_type; }

    const std::vector<ILPVariable *> &Members() const { return m_vars; }

  private:
    std::string m_name;
    std::vector<ILPVariable *> m_vars;
    std::size_t m_cursor = 0;
    int m_direction = 0, m_type = 0;
};
