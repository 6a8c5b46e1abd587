// Container of crude mixes.
#include "config/crude_mix_set.h"

#include "config/crude_mix.h"

CCrudeMixSet::CCrudeMixSet() = default;
CCrudeMixSet::~CCrudeMixSet() = default;

int CCrudeMixSet::GetUniqueCrudeMixID() { return m_ById.NextUniqueId(m_List.Count()); }

void CCrudeMixSet::AddCrudeMix(CCrudeMix *m) {
    if (!m) return;
    if (m->GetID() == 0) m->SetID(GetUniqueCrudeMixID());
    AddWholeOrNothing(
        m_List, m,
        [&] {
            m_ByName.Insert(m->GetName(), m);
            m_ById.Insert(m->GetID(), m);
        },
        [&] {
            m_ByName.Remove(m);
            m_ById.Remove(m);
        });
}
STLListWrapper<CCrudeMix *> *CCrudeMixSet::CrudeMixList() { return &m_List; }
CCrudeMix *CCrudeMixSet::GetCrudeMixByName(const char *name) { return m_ByName.Find(name); }
CCrudeMix *CCrudeMixSet::GetCrudeMixByID(int id) { return m_ById.Find(id); }
