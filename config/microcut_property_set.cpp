// The property set of a microcut set: one property per property type.
#include "config/microcut_property_set.h"

#include <memory>

#include "config/microcut_property.h"
#include "config/microcut_slate.h"
#include "config/property_table.h"
#include "config/property_type.h"

CMicroCutPropertySet::CMicroCutPropertySet(CMicroCutSlate *slate, short openProps)
    : m_OpenProperties(openProps), m_pSlate(slate) {}

CMicroCutPropertySet::~CMicroCutPropertySet() = default;

STLListWrapper<CMicroCutProperty *> *CMicroCutPropertySet::MicroCutPropertyList() {
    return &m_List;
}

CMicroCutProperty *CMicroCutPropertySet::GetMicroCutProperty(int id) { return m_ById.Find(id); }

CMicroCutProperty *CMicroCutPropertySet::AddMicroCutProperty(int id) {
    if (CMicroCutProperty *p = m_ById.Find(id)) return p;
    CPropertyTable *table = m_pSlate ? m_pSlate->PropertyTable() : nullptr;
    CPropertyType *type = table ? table->PropFromCode(id) : nullptr;
    if (!type) return nullptr;
    auto p = std::make_unique<CMicroCutProperty>(m_pSlate, type, m_OpenProperties);
    AddMicroCutProperty(p.get());
    return p.release();
}

CMicroCutProperty *CMicroCutPropertySet::AddMicroCutProperty(CMicroCutProperty *p) {
    if (!p || !p->PropertyType()) return nullptr;
    int id = p->PropertyType()->IDCode();
    if (m_ById.Contains(id)) return nullptr;
    AddWholeOrNothing(
        m_List, p, [&] { m_ById.Insert(id, p); }, [] {});
    return p;
}

short CMicroCutPropertySet::OpenProperties() { return m_OpenProperties; }

void CMicroCutPropertySet::SetActiveProperty(int id, int convId) {
    m_pActiveProperty = m_ById.Find(id);
    if (convId >= 0) m_pActiveWVConvProperty = m_ById.Find(convId);
}

CMicroCutProperty *CMicroCutPropertySet::ActiveProperty() { return m_pActiveProperty; }
CMicroCutProperty *CMicroCutPropertySet::ActiveWVConvProperty() { return m_pActiveWVConvProperty; }

void CMicroCutPropertySet::XUpdateCfgData() {
    for (CMicroCutProperty *p : m_List)
        p->XUpdateCfgData();
}
