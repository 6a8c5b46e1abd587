// The property table: the property types of a configuration, by order, name and id.
#include "config/property_table.h"

#include <algorithm>
#include <cstring>

#include "config/property_type.h"

CPropertyTable::CPropertyTable() = default;
CPropertyTable::~CPropertyTable() = default;

CPropertyType *CPropertyTable::PropFromCode(int id) { return m_ById.Find(id); }
CPropertyType *CPropertyTable::PropFromName(const char *name) { return m_ByName.Find(name); }

void CPropertyTable::AddPropertyType(CPropertyType *t) {
    if (!t) return;
    // A half-indexed type would let a second type of its name in.
    AddWholeOrNothing(
        m_List, t,
        [&] {
            m_ByName.Insert(t->GetName(), t);
            m_ById.Insert(t->IDCode(), t);
        },
        [&] {
            m_ByName.Remove(t);
            m_ById.Remove(t);
        });
}

int CPropertyTable::GetUniquePropertyID() { return m_ById.NextUniqueId(m_List.Count()); }
int CPropertyTable::PropertyTypeCount() { return m_List.Count(); }

int CPropertyTable::GetPropertyTypeNames(char *buf) {
    if (!buf) return -1;
    for (CPropertyType *t : m_List) {
        size_t n = std::min<size_t>(std::strlen(t->GetName()), 60);
        std::memcpy(buf, t->GetName(), n);
        buf[n] = '\0';
        buf += n + 1;
    }
    return 0;
}

int CPropertyTable::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CPropertyTable::StreamRead(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
