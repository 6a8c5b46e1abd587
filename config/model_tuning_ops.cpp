// Tuning data points of the model object.
#include "config/recon_data_point.h"
#include "config/recon_data_point_set.h"
#include "config/recon_data_set_collection.h"
#include "control/xcrudedist.h"

// 0; -1 only when the point or its set could not be made.
int CCrudeDistMdl::AddTuningDataPoint(const char *setName, const char *varName, double value,
                                      double weight, bool relative) {
    return GuardBuild(-1, [&] {
        const char *key = setName ? setName : "";
        CReconDataPoint *p = new CReconDataPoint(varName, value, weight, relative);
        CReconDataPointSet *set = m_pReconDataSets->GetSetByName(key);
        if (!set) {
            try {
                set = new CReconDataPointSet(key);
            } catch (...) {
                delete p;
                throw;
            }
            m_pReconDataSets->AddReconDataSet(set);
        }
        set->AddReconDataPoint(p);
        return 0;
    });
}
