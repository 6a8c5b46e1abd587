// Pure-component products.
#include "config/column_pure_comp_prod.h"

CColumnPureCompProd::CColumnPureCompProd(short colIdx, int id, const char *name,
                                         const char *pureComp)
    : m_ColumnIdx(colIdx), m_ID(id), m_Name(name ? name : ""),
      m_PureCompName(pureComp ? pureComp : "") {}

CColumnPureCompProd::~CColumnPureCompProd() = default;

void CColumnPureCompProd::SetName(const char *name) { m_Name = name ? name : ""; }
const char *CColumnPureCompProd::GetName() { return m_Name.c_str(); }
void CColumnPureCompProd::SetPureCompName(const char *name) { m_PureCompName = name ? name : ""; }
const char *CColumnPureCompProd::GetPureCompName() { return m_PureCompName.c_str(); }
void CColumnPureCompProd::SetID(int id) { m_ID = id; }
int CColumnPureCompProd::GetID() { return m_ID; }
short CColumnPureCompProd::GetColumnIdx() { return m_ColumnIdx; }
void CColumnPureCompProd::SetColumnIdx(short idx) { m_ColumnIdx = idx; }
int CColumnPureCompProd::GetMicroCutDefIdx() { return m_MicroCutDefIdx; }
void CColumnPureCompProd::SetMicroCutDefIdx(int idx) { m_MicroCutDefIdx = idx; }
CCrudeDistZoneMdl *CColumnPureCompProd::ZoneMdl() { return m_pZoneMdl; }
void CColumnPureCompProd::SetZoneMdl(CCrudeDistZoneMdl *z) { m_pZoneMdl = z; }
double CColumnPureCompProd::Price() { return m_Price; }
void CColumnPureCompProd::SetPrice(double p) { m_Price = p; }
STLListWrapper<int> *CColumnPureCompProd::EvaluatePropertyList() { return &m_EvaluatePropertyList; }
void CColumnPureCompProd::AddEvaluateProperty(int propCode) {
    m_EvaluatePropertyList.Add(propCode);
}
void CColumnPureCompProd::SetPureCompFlowVar(ILPVariable *v) { m_pFlowVar = v; }
ILPVariable *CColumnPureCompProd::GetPureCompFlowVar() { return m_pFlowVar; }
void CColumnPureCompProd::SetPureCompYldVar(ILPVariable *v) { m_pYldVar = v; }
ILPVariable *CColumnPureCompProd::GetPureCompYldVar() { return m_pYldVar; }
void CColumnPureCompProd::SetPublicVar(ILPVariable *v) { m_pPublicVar = v; }
ILPVariable *CColumnPureCompProd::PublicVar() { return m_pPublicVar; }
void CColumnPureCompProd::SetConfigState(int state) { m_ConfigState = state; }
int CColumnPureCompProd::GetConfigState() { return m_ConfigState; }
int CColumnPureCompProd::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CColumnPureCompProd::PopulateStructData(tColPureCompProdStruct *) { SCD_NOT_BUILT; }
int CColumnPureCompProd::StreamRead(CSCDSerializeCtrl *, CColumnPureCompProd **) { SCD_NOT_BUILT; }
