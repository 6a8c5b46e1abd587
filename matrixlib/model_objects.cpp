#include "matrixlib/model_objects.h"

Variable::~Variable() = default;
LinearNonZero::~LinearNonZero() = default;
Equation::~Equation() = default;

void Equation::SetRowType(int type) {
    switch (type) {
    case TVR_ROW_EQUAL:
    case TVR_ROW_LESS_EQUAL:
    case TVR_ROW_GREATER_EQUAL:
    case TVR_ROW_FREE:
        m_type = type;
        break;
    default:
        break;
    }
}

ILPNonZero *Equation::FirstNonZero() {
    m_cursor = m_first;
    return NextNonZero();
}

ILPNonZero *Equation::NextNonZero() {
    LinearNonZero *nz = m_cursor;
    if (nz) m_cursor = nz->next;
    return nz;
}

INonLinearity *Equation::FirstTerm() {
    m_termCursor = m_firstTerm;
    return NextTerm();
}

INonLinearity *Equation::NextTerm() {
    TermNode *node = m_termCursor;
    if (!node) return nullptr;
    m_termCursor = node->next;
    return node->term;
}

void Equation::Append(LinearNonZero *nz) {
    (m_last ? m_last->next : m_first) = nz;
    m_last = nz;
    ++m_nzCount;
}

void Equation::Append(TermNode *node) {
    (m_lastTerm ? m_lastTerm->next : m_firstTerm) = node;
    m_lastTerm = node;
    ++m_termCount;
}
