#pragma once
#include <iosfwd>
#include <string>

#include "control/scd_export.h"

class ITVRMgr;

/// Builds a unit configuration. Results: 0 success, negative codes in the order of the checks.
/// Operations are declared in slot order after the destructor; hosts rely on that order.
class SCD_EXPORT ISCDConfigBuild {
  public:
    virtual ~ISCDConfigBuild();
    virtual int AddPropertyTypeDefinition(const char *, int, const char *, bool) = 0;
    virtual int AddPropertyTypeDefinition(const char *, int, int, bool) = 0;
    virtual int AddPropertyTypeDefinition(const char *, int, double, double) = 0;
    virtual int AddPropertyTypeDefinition(const char *, int, bool) = 0;
    virtual int SetPropertyTypeBounds(const char *, double, double) = 0;
    virtual int OverridePropertyTypeBounds(const char *, double, double) = 0;
    virtual int AddAnalysisTypeDefinition(const char *, int, double, double) = 0;
    virtual int AddAnalysisTypeDefinition(const char *, int, bool) = 0;
    virtual int AddMicroCutSlateDefinition(const char *, int) = 0;
    virtual int AddMicroCutDefToSlate(int, const char *, double, bool) = 0;
    virtual int AddMicroCutDefToSlate(const char *, const char *, double, double, bool) = 0;
    virtual int AddCrudeDefinition(const char *, int) = 0;
    virtual int AddCrudeDefinition2(const char *, bool, int) = 0;
    virtual int AddCrudeAssayProperty(const char *, int, double *) = 0;
    virtual int AddCrudeAssayProperty(const char *, const char *, double *) = 0;
    virtual int AddCrudeFeedDefinition(const char *, const char *) = 0;
    virtual int SetCrudeFeedRateEstimate(const char *, double) = 0;
    virtual int SetCrudeFeedRateEstimate(const char *, double, double, double) = 0;
    virtual int AddCrudeMixDefinition(const char *, const char *) = 0;
    virtual int AddCrudeMixSource(const char *, const char *, int) = 0;
    virtual int AddCrudeMixProductBounds(const char *, double, double) = 0;
    virtual int AddCrudeMixProductProperty(const char *, const char *, const char *, double,
                                           double) = 0;
    virtual int AddColumnDefinition(const char *, const char *, int) = 0;
    virtual int AddColumnBottomFeedSource(const char *, const char *, int) = 0;
    virtual int AddColumnBottomFeedBounds(const char *, double, double) = 0;
    virtual int AddColumnProductCut(const char *, const char *, const char *, double, double,
                                    double, double) = 0;
    virtual int AddColumnProductCut(const char *, const char *, const char *) = 0;
    virtual int SetPropertyCutECPBounds(const char *, double, double, double) = 0;
    virtual int SetPropertyCutSeparationFactors(const char *, double, double, double, double) = 0;
    virtual int AddColumnTopProductCut(const char *, const char *) = 0;
    virtual int AddColumnPureCompCut(const char *, const char *, const char *) = 0;
    virtual int AddProductCutProperty(const char *, const char *, const char *, double, double) = 0;
    virtual int AddStreamSplit(const char *, int, const char *, int) = 0;
    virtual int SetStreamSplitFractionEstimates(const char *, int, double, double, double,
                                                bool) = 0;
    virtual int SetStreamSplitFractionEstimates(const char *, const double *, const double *,
                                                const double *) = 0;
    virtual int SetStreamSplitProdName(const char *, int, const char *, const char *) = 0;
    virtual int SetFixModelDataValue(const char *, double, double, bool, bool) = 0;
    virtual int SetFixModelInputDataValue(const char *, double, double, bool) = 0;
    virtual int SetFixHardModelDataValue(const char *, double) = 0;
    virtual int ProcessFullCollection() = 0;
    virtual int WriteTVRlog() = 0;
    virtual int MakeAddReconObjVar() = 0;
    virtual int AddTuningDataPoint(const char *, const char *, double, double, bool) = 0;
    virtual int ApplyTuningDataSet(const char *) = 0;
    virtual int UnApplyTuningDataSet(const char *) = 0;
    virtual int SetPureComponent(const char *, bool) = 0;
};
