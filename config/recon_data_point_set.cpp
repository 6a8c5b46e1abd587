// Tuning data sets.
#include "config/recon_data_point_set.h"

#include "config/recon_data_point.h"

CReconDataPointSet::CReconDataPointSet(const char *name) : m_Name(name ? name : "") {}
CReconDataPointSet::~CReconDataPointSet() = default;

void CReconDataPointSet::AddReconDataPoint(CReconDataPoint *p) {
    if (p) m_Points.Add(p);
}
STLListWrapper<CReconDataPoint *> *CReconDataPointSet::ReconDataPointList() { return &m_Points; }
int CReconDataPointSet::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CReconDataPointSet::StreamRead(CSCDSerializeCtrl *, CReconDataPointSet **) { SCD_NOT_BUILT; }
