// Container of columns.
#include "config/crude_column_set.h"

#include "config/column_config.h"
#include "config/crude_column.h"

CCrudeColumnSet::CCrudeColumnSet() = default;
CCrudeColumnSet::~CCrudeColumnSet() = default;

int CCrudeColumnSet::GetUniqueColumnID() { return m_ById.NextUniqueId(m_List.Count()); }

void CCrudeColumnSet::AddCrudeColumn(CCrudeColumn *c) {
    if (!c || !c->Config()) return;
    CColumnConfig *cfg = c->Config();
    if (cfg->GetIndex() == 0) cfg->SetIndex(static_cast<short>(GetUniqueColumnID()));
    AddWholeOrNothing(
        m_List, c,
        [&] {
            m_ByName.Insert(cfg->GetName(), c);
            m_ById.Insert(cfg->GetIndex(), c);
        },
        [&] {
            m_ByName.Remove(c);
            m_ById.Remove(c);
        });
}
STLListWrapper<CCrudeColumn *> *CCrudeColumnSet::CrudeColList() { return &m_List; }
CCrudeColumn *CCrudeColumnSet::GetCrudeColByName(const char *name) { return m_ByName.Find(name); }
CCrudeColumn *CCrudeColumnSet::GetCrudeColByID(int idx) { return m_ById.Find(idx); }
