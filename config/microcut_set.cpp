// A microcut set: property data of one owner on one slate.
#include "config/microcut_set.h"

#include "config/microcut_property_set.h"

CMicroCutSet::CMicroCutSet(const char *name, CMicroCutSlate *slate, short openProps)
    : m_Name(name ? name : ""), m_OpenProperties(openProps), m_pSlate(slate),
      m_pPropertySet(new CMicroCutPropertySet(slate, openProps)) {}

CMicroCutSet::~CMicroCutSet() { delete m_pPropertySet; }

const char *CMicroCutSet::GetName() { return m_Name.c_str(); }
int CMicroCutSet::GetID() { return m_ID; }
void CMicroCutSet::SetID(int id) { m_ID = id; }
CMicroCutPropertySet *CMicroCutSet::MicroCutPropertySet() { return m_pPropertySet; }
short CMicroCutSet::OpenProperties() { return m_OpenProperties; }
void CMicroCutSet::SetOpenProperties(short v) { m_OpenProperties = v; }
CMicroCutSlate *CMicroCutSet::MicroCutSlate() { return m_pSlate; }
bool CMicroCutSet::PropsInitialized() { return m_PropsInitialized; }
void CMicroCutSet::SetInitialized(bool b) { m_PropsInitialized = b; }
void CMicroCutSet::SetGenState(short s) { m_GenState = s; }
short CMicroCutSet::GetGenState() { return m_GenState; }

int CMicroCutSet::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CMicroCutSet::PopulateStructData(tMicroCutSetStruct *, bool) { SCD_NOT_BUILT; }
int CMicroCutSet::StreamRead(CSCDSerializeCtrl *, CMicroCutSet **) { SCD_NOT_BUILT; }
