#pragma once
#include "config/feed_stream.h"

class CCrudeType;

/// A crude feed (type 2): a stream drawn from one crude type's assay.
class SCD_EXPORT CCrudeDistFeed : public CFeedStream {
  public:
    /// A feed on a crude type: its set, microcut stream and zeroed composition array are made
    /// here; initial flow 1.0.
    CCrudeDistFeed(const char *name, int id, CCrudeType *crude);
    /// A feed directly on a microcut set (no crude type); initial flow 100.0.
    CCrudeDistFeed(const char *name, int id, CMicroCutSet *set);
    ~CCrudeDistFeed() override;

    int StreamWrite(CSCDSerializeCtrl *ctrl) override;

    /// Null for a feed built directly on a microcut set.
    virtual CCrudeType *GetCrudeType();
    /// Sets the rate-estimate flag when b is true; returns it.
    virtual bool RateEstimateSet(bool b);

    static int StreamRead(CSCDSerializeCtrl *ctrl, CCrudeDistFeed **out);

  private:
    CCrudeType *m_pCrudeType = nullptr;
    bool m_RateEstimateSet = false;
};
