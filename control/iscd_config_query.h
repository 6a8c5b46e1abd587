#pragma once
#include <iosfwd>
#include <string>

#include "control/scd_export.h"

class ITVRMgr;

/// Reads a configuration back: counts, name lists (61 bytes per name), details.
/// Operations are declared in slot order after the destructor; hosts rely on that order.
class SCD_EXPORT ISCDConfigQuery {
  public:
    virtual ~ISCDConfigQuery();
    /// The number of preferences (31).
    virtual int GetOptionTableCount() = 0;
    /// (keys, values; 61 bytes per preference each): packed NUL-terminated texts cut to 60
    /// characters; 0, -1 a null buffer, 1/2/3 a value of the integer/double/string options could
    /// not be read.
    virtual int GetOptionTableEntries(char *, char *) = 0;
    virtual int PropertyTypeCount() = 0;
    virtual int GetPropertyTypeNames(char *) = 0;
    virtual int GetPropertyTypeInfo(const char *, int &, int &, double &, double &, bool &,
                                    bool &) = 0;
    virtual int MicroCutSlateCount() = 0;
    virtual int GetMicroCutSlateNames(char *) = 0;
    virtual int GetMicroCutSlateInfo(const char *, int &, int &) = 0;
    virtual int GetMicroCutNamesInSlate(const char *, char *) = 0;
    virtual int GetMicroCutInfoInSlate(const char *, char *, double *, double *, bool *) = 0;
    virtual int GetMicroCutSlateSize(int) = 0;
    virtual int CrudeTypeCount() = 0;
    /// Every crude type's microcut set gets open properties 1; 0.
    virtual int SetOpenProperties() = 0;
    /// Every crude type's microcut set gets open properties 0; 0.
    virtual int SetInternalProperties() = 0;
    virtual int GetCrudeTypeNames(char *) = 0;
    virtual int GetCrudeTypeInfo(const char *, int &, int &) = 0;
    virtual int GetCrudeTypePropertySet(const char *, char *, int *) = 0;
    virtual int GetCrudeTypePropertyArray(const char *, const char *, double *) = 0;
    virtual int CrudeFeedCount() = 0;
    virtual int GetCrudeFeedNames(char *) = 0;
    virtual int GetCrudeFeedInfo(const char *, char *, double &, double &, double &) = 0;
    virtual int GetCrudeFeedVarName(const char *, char *) = 0;
    virtual int CrudeMixerCount() = 0;
    virtual int GetCrudeMixerNames(char *) = 0;
    virtual int GetCrudeMixerInfo(const char *, char *, int &, int &) = 0;
    virtual int GetCrudeMixerFeedSourceInfo(const char *, char *, int *) = 0;
    virtual int GetCrudeMixerPropertyNames(const char *, char *, int *, char *, double *,
                                           double *) = 0;
    virtual int GetCrudeMixerProductVarName(const char *, char *) = 0;
    virtual int GetCrudeMixerProdPropertyVarName(const char *, const char *, char *) = 0;
    virtual int CrudeColumnCount() = 0;
    virtual int GetCrudeColumnNames(char *, char *) = 0;
    virtual int GetCrudeColumnInfo(const char *, char *, char *, int &, int &, int &, bool &) = 0;
    virtual int GetCrudeColFeedSrcInfo(const char *, char *, int &, double &, double &,
                                       double &) = 0;
    virtual int GetCrudeColProductNames(const char *, char *) = 0;
    virtual int GetCrudeColProductCutInfo(const char *, const char *, char *, bool &, int &) = 0;
    virtual int GetCrudeColProductCutParameters(const char *, const char *, double &, double &,
                                                double &, double &, double &, double &, double &,
                                                double &, double &, double &, double &,
                                                double &) = 0;
    virtual int GetCrudeColPureCompNames(const char *, char *, char *) = 0;
    virtual int GetCrudeColumnPureCompInfo(const char *, const char *, char *) = 0;
    virtual int GetCrudeColProductCutPropertyNames(const char *, const char *, char *, int *,
                                                   char *, double *, double *) = 0;
    virtual int GetCrudeColFeedVarName(const char *, char *) = 0;
    virtual int GetCrudeColProdCutFlowVarName(const char *, const char *, char *) = 0;
    virtual int GetCrudeColProdCutPropVarName(const char *, const char *, const char *, char *) = 0;
    virtual int GetCrudeColPureCompFlowVarName(const char *, const char *, char *) = 0;
    virtual int GetAllColProductCutCount() = 0;
    virtual int GetAllColPureCompCount() = 0;
    virtual int CrudeSplitterCount() = 0;
    virtual int GetCrudeSplitterNames(char *) = 0;
    virtual int GetCrudeSplitterInfo(const char *, int &) = 0;
    virtual int GetCrudeSplitterFeedSourceInfo(const char *, char *, int &) = 0;
    virtual int GetCrudeSplitterProdStreamNames(const char *, char *) = 0;
    virtual int GetCrudeSplitterProdStreamInfo(const char *, const char *, char *, int &, double &,
                                               double &, double &, double &, double &, double &,
                                               bool &) = 0;
    virtual int GetNamedInputSetCount() = 0;
    virtual int GetNamedOutputSetCount() = 0;
    virtual int GetNamedInputSetNames(char *) = 0;
    virtual int GetNamedOutputSetNames(char *) = 0;
    virtual int GetNamedInputSetInfo(const char *, int &, int &) = 0;
    virtual int GetNamedOutputSetInfo(const char *, int &, int &) = 0;
    virtual int GetNamedInputSetVars(const char *, char *, double *) = 0;
    virtual int GetNamedOutputSetVars(const char *, char *, double *) = 0;
};
