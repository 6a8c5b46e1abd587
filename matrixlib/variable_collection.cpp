#include "matrixlib/variable_collection.h"

VariableCollection::~VariableCollection() = default;

void VariableCollection::AddVariable(ILPVariable *v) {
    if (v) m_vars.push_back(v);
}

ILPVariable *VariableCollection::FirstVariable() {
    m_cursor = 0;
    return NextVariable();
}

ILPVariable *VariableCollection::NextVariable() {
    return m_cursor < m_vars.size() ? m_vars[m_cursor++] : nullptr;
}
