#include "matrixlib/variable_table.h"

#include "matrixlib/model.h"

VariableTable::~VariableTable() = default;

ILPVariable *VariableTable::FindVariable(const char *name) { return m_model.FindVariable(name); }
int VariableTable::VariableCount() const { return m_model.VariableCount(); }
ILPVariable *VariableTable::GetVariable(int index) { return m_model.VariableAt(index); }
