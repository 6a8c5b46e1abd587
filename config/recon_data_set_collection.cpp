// The tuning data sets of a unit.
#include "config/recon_data_set_collection.h"

#include "config/recon_data_point_set.h"

CReconDataSetCollection::CReconDataSetCollection() = default;
CReconDataSetCollection::~CReconDataSetCollection() = default;

void CReconDataSetCollection::AddReconDataSet(CReconDataPointSet *s) {
    if (!s) return;
    m_Sets.Add(s);
    try {
        m_ByName.Insert(s->GetName(), s);
    } catch (...) {
        // Undone whole: the set is unchanged and s stays the caller's.
        m_ByName.Remove(s);
        m_Sets.DropLast();
        throw;
    }
}
STLListWrapper<CReconDataPointSet *> *CReconDataSetCollection::ReconDataPointSetList() {
    return &m_Sets;
}
CReconDataPointSet *CReconDataSetCollection::GetSetByName(const char *name) {
    return m_ByName.Find(name);
}
