// Crude feeds.
#include "config/crude_dist_feed.h"

#include "config/crude_type.h"

CCrudeDistFeed::CCrudeDistFeed(const char *name, int id, CCrudeType *crude)
    : CFeedStream(name, id, SCD_STREAM_CRUDEFEED), m_pCrudeType(crude) {
    m_InitFlowValue = 1.0;
    if (crude && crude->MicroCutSet()) {
        ConstructMicroCutStream(crude->MicroCutSet());
        AllocateInitCompValArray();
    }
}

CCrudeDistFeed::CCrudeDistFeed(const char *name, int id, CMicroCutSet *set)
    : CFeedStream(name, id, SCD_STREAM_CRUDEFEED) {
    if (set) {
        ConstructMicroCutStream(set);
        AllocateInitCompValArray();
    }
}

CCrudeDistFeed::~CCrudeDistFeed() = default;

int CCrudeDistFeed::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CCrudeDistFeed::StreamRead(CSCDSerializeCtrl *, CCrudeDistFeed **) { SCD_NOT_BUILT; }
CCrudeType *CCrudeDistFeed::GetCrudeType() { return m_pCrudeType; }

bool CCrudeDistFeed::RateEstimateSet(bool b) {
    if (b) m_RateEstimateSet = true;
    return m_RateEstimateSet;
}
