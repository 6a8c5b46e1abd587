#pragma once
#include <iosfwd>
#include <string>

#include "control/scd_export.h"

class ITVRMgr;

/// Reads and sets configuration and generation states by name.
/// Operations are declared in slot order after the destructor; hosts rely on that order.
class SCD_EXPORT ISCDConfigEdit {
  public:
    virtual ~ISCDConfigEdit();
    virtual int SetCrudeDefinitionConfig(const char *, int) = 0;
    virtual int GetCrudeDefinitionConfig(const char *, int &) = 0;
    virtual int SetCrudeAssayPropertyConfig(const char *, const char *, int) = 0;
    virtual int GetCrudeAssayPropertyConfig(const char *, const char *, int &) = 0;
    virtual int SetCrudeFeedDefinitionConfig(const char *, int) = 0;
    virtual int GetCrudeFeedDefinitionConfig(const char *, int &) = 0;
    virtual int SetCrudeMixerConfig(const char *, int) = 0;
    virtual int GetCrudeMixerConfig(const char *, int &) = 0;
    virtual int SetCrudeMixerFeedConfig(const char *, const char *, int) = 0;
    virtual int GetCrudeMixerFeedConfig(const char *, const char *, int &) = 0;
    virtual int SetCrudeMixerProdPropConfig(const char *, const char *, int) = 0;
    virtual int GetCrudeMixerProdPropConfig(const char *, const char *, int &) = 0;
    virtual int SetCrudeColumnConfig(const char *, int) = 0;
    virtual int GetCrudeColumnConfig(const char *, int &) = 0;
    virtual int SetCrudeColumnProdCutConfig(const char *, const char *, int) = 0;
    virtual int GetCrudeColumnProdCutConfig(const char *, const char *, int &) = 0;
    virtual int SetCrudeColumnProdCutPropConfig(const char *, const char *, const char *, int) = 0;
    virtual int GetCrudeColumnProdCutPropConfig(const char *, const char *, const char *,
                                                int &) = 0;
    virtual int SetCrudeColumnPureCompConfig(const char *, const char *, int) = 0;
    virtual int GetCrudeColumnPureCompConfig(const char *, const char *, int &) = 0;
    virtual int SetCrudeSplitterConfig(const char *, int) = 0;
    virtual int GetCrudeSplitterConfig(const char *, int &) = 0;
    virtual int SetCrudeSplitterProdConfig(const char *, const char *, int) = 0;
    virtual int GetCrudeSplitterProdConfig(const char *, const char *, int &) = 0;
    virtual int SetCrudeTypeGenerationState(const char *, int) = 0;
    virtual int GetCrudeTypeGenerationState(const char *, int &) = 0;
    virtual int SetCrudeFeedGenerationState(const char *, int) = 0;
    virtual int GetCrudeFeedGenerationState(const char *, int &) = 0;
    virtual int SetCrudeMixerGenerationState(const char *, int) = 0;
    virtual int GetCrudeMixerGenerationState(const char *, int &) = 0;
    virtual int SetCrudeColumnGenerationState(const char *, int) = 0;
    virtual int GetCrudeColumnGenerationState(const char *, int &) = 0;
    virtual int SetCrudeSplitterGenerationState(const char *, int) = 0;
    virtual int GetCrudeSplitterGenerationState(const char *, int &) = 0;
};
