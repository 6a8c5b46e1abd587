// Tuning data points.
#include "config/recon_data_point.h"

CReconDataPoint::CReconDataPoint(const char *varName, double value, double termWeight,
                                 bool relative)
    : m_VarName(varName ? varName : ""), m_Value(value), m_TermWeight(termWeight),
      m_Relative(relative), m_ValueFixedAtDataPt(termWeight == 1e30) {}

CReconDataPoint::~CReconDataPoint() = default;

int CReconDataPoint::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CReconDataPoint::PopulateStructData(tReconDataPtStruct *) { SCD_NOT_BUILT; }
int CReconDataPoint::StreamRead(CSCDSerializeCtrl *, CReconDataPoint **) { SCD_NOT_BUILT; }
