// The tuning data sets of a unit.
#include "config/recon_data_set_collection.h"

#include "config/recon_data_point_set.h"

CReconDataSetCollection::CReconDataSetCollection() = default;
CReconDataSetCollection::~CReconDataSetCollection() = default;

void CReconDataSetCollection::AddReconDataSet(CReconDataPointSet *s) {
    if (!s) return;
    AddWholeOrNothing(
        m_Sets, s, [&] { m_ByName.Insert(s->GetName(), s); }, [&] { m_ByName.Remove(s); });
}
STLListWrapper<CReconDataPointSet *> *CReconDataSetCollection::ReconDataPointSetList() {
    return &m_Sets;
}
CReconDataPointSet *CReconDataSetCollection::GetSetByName(const char *name) {
    return m_ByName.Find(name);
}
