// Container of crude types.
#include "config/crude_type_set.h"

#include "config/crude_type.h"

CCrudeTypeSet::CCrudeTypeSet() = default;
CCrudeTypeSet::~CCrudeTypeSet() = default;

void CCrudeTypeSet::AddCrudeType(CCrudeType *t) {
    if (!t) return;
    AddWholeOrNothing(
        m_List, t,
        [&] {
            m_ById.Insert(t->GetID(), t);
            m_ByName.Insert(t->GetName(), t);
        },
        [&] {
            m_ById.Remove(t);
            m_ByName.Remove(t);
        });
}
CCrudeType *CCrudeTypeSet::GetCrudeTypeByName(const char *name) { return m_ByName.Find(name); }
CCrudeType *CCrudeTypeSet::GetCrudeTypeByID(int id) { return m_ById.Find(id); }
int CCrudeTypeSet::GetUniqueCrudeTypeID() { return m_ById.NextUniqueId(m_List.Count()); }
STLListWrapper<CCrudeType *> *CCrudeTypeSet::CrudeTypeList() { return &m_List; }
