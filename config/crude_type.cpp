// One crude assay.
#include "config/crude_type.h"

#include "config/microcut_set.h"

CCrudeType::CCrudeType(const char *name, int id, CMicroCutSet *set)
    : m_Name(name ? name : ""), m_pMicroCutSet(set), m_ID(id) {}

CCrudeType::~CCrudeType() = default;

void CCrudeType::SetName(const char *name) { m_Name = name ? name : ""; }
const char *CCrudeType::GetName() { return m_Name.c_str(); }
void CCrudeType::SetID(int id) { m_ID = id; }
int CCrudeType::GetID() { return m_ID; }
void CCrudeType::SetType(short type) { m_Type = type; }
short CCrudeType::GetType() { return m_Type; }
CMicroCutSet *CCrudeType::MicroCutSet() { return m_pMicroCutSet; }
int CCrudeType::FeedCount() { return m_FeedCount; }
void CCrudeType::IncrFeedCount() { ++m_FeedCount; }
void CCrudeType::SetConfigState(int state) { m_ConfigState = state; }
int CCrudeType::GetConfigState() { return m_ConfigState; }
int CCrudeType::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CCrudeType::PopulateStructData(tCrudeTypeStruct *) { SCD_NOT_BUILT; }
int CCrudeType::StreamRead(CSCDSerializeCtrl *, CCrudeType **) { SCD_NOT_BUILT; }

void CCrudeType::SetGenState(short state) {
    if (m_pMicroCutSet) m_pMicroCutSet->SetGenState(state);
}
short CCrudeType::GetGenState() { return m_pMicroCutSet ? m_pMicroCutSet->GetGenState() : 1; }
