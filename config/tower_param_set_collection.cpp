// The tower parameter sets of a unit.
#include "config/tower_param_set_collection.h"

#include "config/tower_param_set.h"

CTowerParamSetCollection::CTowerParamSetCollection() = default;
CTowerParamSetCollection::~CTowerParamSetCollection() = default;

void CTowerParamSetCollection::AddTowerParamSet(CTowerParamSet *s) {
    if (!s) return;
    AddWholeOrNothing(
        m_Sets, s, [&] { m_ByName.Insert(s->GetName(), s); }, [&] { m_ByName.Remove(s); });
}
STLListWrapper<CTowerParamSet *> *CTowerParamSetCollection::TowerParamSetList() { return &m_Sets; }
CTowerParamSet *CTowerParamSetCollection::GetSetByName(const char *name) {
    return m_ByName.Find(name);
}
