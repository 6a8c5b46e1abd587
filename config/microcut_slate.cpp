// A microcut slate: its microcuts in order of addition.
#include "config/microcut_slate.h"

#include <memory>

#include "config/microcut_def.h"

CMicroCutSlate::CMicroCutSlate(const char *name, int id, CPropertyTable *table)
    : m_Name(name ? name : ""), m_ID(id), m_pPropertyTable(table) {}

CMicroCutSlate::~CMicroCutSlate() = default;

const char *CMicroCutSlate::GetName() { return m_Name.c_str(); }
int CMicroCutSlate::GetID() { return m_ID; }
STLListWrapper<CMicroCutDef *> *CMicroCutSlate::MicroCutDefList() { return &m_List; }
CMicroCutDef *CMicroCutSlate::MicroCutDefFromName(const char *name) { return m_ByName.Find(name); }
const std::map<std::string, CMicroCutDef *> &CMicroCutSlate::MicroCutDefNameMap() {
    return m_ByName.Map();
}

CMicroCutDef *CMicroCutSlate::AddMicroCutDef(const char *name, double normalBP, double finalVolTemp,
                                             bool pureComp) {
    auto def = std::make_unique<CMicroCutDef>(name, normalBP, finalVolTemp, pureComp);
    AddMicroCutDef(def.get());
    return def.release();
}

CMicroCutDef *CMicroCutSlate::AddMicroCutDef(CMicroCutDef *def) {
    if (!def) return nullptr;
    AddWholeOrNothing(
        m_List, def, [&] { m_ByName.Insert(def->GetName(), def); }, [&] { m_ByName.Remove(def); });
    return def;
}

CPropertyTable *CMicroCutSlate::PropertyTable() { return m_pPropertyTable; }
int CMicroCutSlate::Count() { return m_List.Count(); }
short CMicroCutSlate::OpenMCDefProps() { return m_OpenMCDefProps; }
void CMicroCutSlate::SetOpenMCDefProps(short v) { m_OpenMCDefProps = v; }

int CMicroCutSlate::MicroCutDefIdx(const char *name) {
    CMicroCutDef *d = m_ByName.Find(name);
    if (!d) return -1;
    int i = 0;
    for (CMicroCutDef *x : m_List) {
        if (x == d) return i;
        ++i;
    }
    return -1;
}

int CMicroCutSlate::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CMicroCutSlate::PopulateStructData(tMicroCutSlateStruct *) { SCD_NOT_BUILT; }
int CMicroCutSlate::StreamRead(CSCDSerializeCtrl *, CMicroCutSlate **) { SCD_NOT_BUILT; }
