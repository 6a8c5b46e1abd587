#include <map>
#include <ostream>
#include <string>

#include "matrixlib/matrix_manager.h"
#include "matrixlib/model_text.h"
#include "matrixlib/nonlinearity.h"

namespace {

const char *StateName(int state) {
    switch (state) {
    case TVR_VAR_NORMAL:
        return "NORMAL";
    case TVR_VAR_FREE:
        return "FREE";
    case TVR_VAR_DEPENDENT:
        return "DEPENDENT";
    case TVR_VAR_FIXED:
        return "FIXED";
    case TVR_VAR_STEPPED:
        return "STEPPED";
    default:
        return "OTHER";
    }
}

const char *RowTypeName(int type) {
    switch (type) {
    case TVR_ROW_EQUAL:
        return "EQUAL";
    case TVR_ROW_LESS_EQUAL:
        return "LESS_EQUAL";
    case TVR_ROW_GREATER_EQUAL:
        return "GREATER_EQUAL";
    case TVR_ROW_FREE:
        return "FREE";
    default:
        return "OTHER";
    }
}

} // namespace

void WriteModelSummary(MatrixManager &mgr, std::ostream &os) {
    Model &m = mgr.GetModel();
    std::map<int, long long> states, types;
    std::map<int, std::pair<std::string, long long>> kinds;
    long long slots = 0, inactive = 0;
    m.ForEachVariable([&](const Variable &v) { ++states[v.GetVarState()]; });
    m.ForEachEquation([&](const Equation &eq) { ++types[eq.GetRowType()]; });
    m.ForEachTermNode([&](const TermNode &node) {
        INonLinearity *t = node.term;
        auto &k = kinds[t->GetType()];
        if (!k.second && t->GetNonLinearityID()) k.first = t->GetNonLinearityID();
        ++k.second;
        slots += t->NumberOfUniqueVariableEntries();
        if (!t->Active()) ++inactive;
    });

    std::string name;
    AppendQuoted(name, mgr.GetName());
    os << "MODEL REPORT " << name << '\n';
    os << "VARIABLES " << m.VariableCount() << '\n';
    for (const auto &s : states)
        os << "  STATE " << s.first << ' ' << StateName(s.first) << ' ' << s.second << '\n';
    os << "ROWS " << m.EquationCount() << '\n';
    for (const auto &t : types)
        os << "  TYPE " << t.first << ' ' << RowTypeName(t.first) << ' ' << t.second << '\n';
    os << "LINEAR ENTRIES " << m.NonZeroCount() << '\n';
    os << "TERMS " << m.TermCount() << " (INACTIVE " << inactive << ", DERIVATIVE SLOTS " << slots
       << ")\n";
    for (const auto &k : kinds)
        os << "  KIND " << k.first << ' ' << k.second.first << ' ' << k.second.second << '\n';
    os << "DETACHED TERMS " << (m.OwnedTermCount() - m.TermCount()) << '\n';
    os << "COLLECTIONS " << m.Collections().size() << '\n';
}
