// Zones between adjacent cuts of a column.
#include "config/crude_dist_zone_mdl.h"

#include "config/column_prod_cut.h"
#include "config/microcut_set.h"
#include "config/microcut_slate.h"
#include "config/microcut_stream.h"

CCrudeDistZoneMdl::CCrudeDistZoneMdl() = default;
CCrudeDistZoneMdl::~CCrudeDistZoneMdl() = default;

void CCrudeDistZoneMdl::SetName(const char *name) { m_Name = name ? name : ""; }
const char *CCrudeDistZoneMdl::GetName() { return m_Name.c_str(); }
void CCrudeDistZoneMdl::SetIndex(int idx) { m_Index = idx; }
int CCrudeDistZoneMdl::GetIndex() { return m_Index; }

double CCrudeDistZoneMdl::GetECPDefValue() {
    return m_pBtmsProdCut ? m_pBtmsProdCut->GetECPDefValue() : 0.0;
}
double CCrudeDistZoneMdl::GetECPOffsetDefValue() {
    return m_pBtmsProdCut ? m_pBtmsProdCut->GetECPOffsetDefValue() : 0.0;
}
double CCrudeDistZoneMdl::GetSITopDefValue() {
    return m_pBtmsProdCut ? m_pBtmsProdCut->GetSITopDefValue() : 0.0;
}
double CCrudeDistZoneMdl::GetSIBotDefValue() {
    return m_pBtmsProdCut ? m_pBtmsProdCut->GetSIBotDefValue() : 0.0;
}
void CCrudeDistZoneMdl::SetECPDefValue(double v) {
    if (m_pBtmsProdCut) m_pBtmsProdCut->SetECPDefValue(v);
}
void CCrudeDistZoneMdl::SetECPOffsetDefValue(double v) {
    if (m_pBtmsProdCut) m_pBtmsProdCut->SetECPOffsetDefValue(v);
}
void CCrudeDistZoneMdl::SetSITopDefValue(double v) {
    if (m_pBtmsProdCut) m_pBtmsProdCut->SetSITopDefValue(v);
}
void CCrudeDistZoneMdl::SetSIBotDefValue(double v) {
    if (m_pBtmsProdCut) m_pBtmsProdCut->SetSIBotDefValue(v);
}

ILPVariable *CCrudeDistZoneMdl::GetECPVar() { return m_pECPVar; }
void CCrudeDistZoneMdl::SetECPVar(ILPVariable *v) { m_pECPVar = v; }
ILPVariable *CCrudeDistZoneMdl::GetECPOffsetVar() { return m_pECPOffsetVar; }
void CCrudeDistZoneMdl::SetECPOffsetVar(ILPVariable *v) { m_pECPOffsetVar = v; }
ILPVariable *CCrudeDistZoneMdl::GetSITopVar() { return m_pSITopVar; }
void CCrudeDistZoneMdl::SetSITopVar(ILPVariable *v) { m_pSITopVar = v; }
ILPVariable *CCrudeDistZoneMdl::GetSIBotVar() { return m_pSIBotVar; }
void CCrudeDistZoneMdl::SetSIBotVar(ILPVariable *v) { m_pSIBotVar = v; }
CColumnProdCut *CCrudeDistZoneMdl::OvhdProdCut() { return m_pOvhdProdCut; }
CColumnProdCut *CCrudeDistZoneMdl::BtmsProdCut() { return m_pBtmsProdCut; }
void CCrudeDistZoneMdl::SetOvhdProdCut(CColumnProdCut *c) { m_pOvhdProdCut = c; }
void CCrudeDistZoneMdl::SetBtmsProdCut(CColumnProdCut *c) { m_pBtmsProdCut = c; }
CMicroCutStream *CCrudeDistZoneMdl::OvhdMicroCutStrm() { return m_pOvhdStrm; }
CMicroCutStream *CCrudeDistZoneMdl::BtmsMicroCutStrm() { return m_pBtmsStrm; }
CMicroCutStream *CCrudeDistZoneMdl::FeedMicroCutStrm() { return m_pFeedStrm; }

ILPVariable **CCrudeDistZoneMdl::OvhdSplitFracVarArr() {
    return m_OvhdSplitFracVars.empty() ? nullptr : m_OvhdSplitFracVars.data();
}

void CCrudeDistZoneMdl::AllocateOvhdSplitFracVarArr() {
    CMicroCutSet *set = m_pFeedStrm ? m_pFeedStrm->MicroCutSet() : nullptr;
    if (!set || !set->MicroCutSlate()) return;
    const int n = set->MicroCutSlate()->Count();
    m_OvhdSplitFracVars.assign(n, nullptr);
    m_DIBINonlinearities.assign(n, nullptr);
}

void CCrudeDistZoneMdl::SetOvhdMicroCutStrm(CMicroCutStream *s) { m_pOvhdStrm = s; }
void CCrudeDistZoneMdl::SetBtmsMicroCutStrm(CMicroCutStream *s) { m_pBtmsStrm = s; }
void CCrudeDistZoneMdl::SetFeedMicroCutStrm(CMicroCutStream *s) { m_pFeedStrm = s; }
int CCrudeDistZoneMdl::NumOvhdPureComps() { return m_NumOvhdPureComps; }
void CCrudeDistZoneMdl::SetNumOvhdPureComps(int n) { m_NumOvhdPureComps = n; }
bool CCrudeDistZoneMdl::HasPureCompOvhdRemainderStrm() { return m_HasPureCompOvhdRemainderStrm; }
void CCrudeDistZoneMdl::SetHasPureCompOvhdRemainderStrm(bool b) {
    m_HasPureCompOvhdRemainderStrm = b;
}
INonLinearity **CCrudeDistZoneMdl::DIBINonlinearityArray() {
    return m_DIBINonlinearities.empty() ? nullptr : m_DIBINonlinearities.data();
}
