// The tower parameter sets of a unit.
#include "config/tower_param_set_collection.h"

#include "config/tower_param_set.h"

CTowerParamSetCollection::CTowerParamSetCollection() = default;
CTowerParamSetCollection::~CTowerParamSetCollection() = default;

void CTowerParamSetCollection::AddTowerParamSet(CTowerParamSet *s) {
    if (!s) return;
    m_Sets.Add(s);
    try {
        m_ByName.Insert(s->GetName(), s);
    } catch (...) {
        // Undone whole: the set is unchanged and s stays the caller's.
        m_ByName.Remove(s);
        m_Sets.DropLast();
        throw;
    }
}
STLListWrapper<CTowerParamSet *> *CTowerParamSetCollection::TowerParamSetList() { return &m_Sets; }
CTowerParamSet *CTowerParamSetCollection::GetSetByName(const char *name) {
    return m_ByName.Find(name);
}
