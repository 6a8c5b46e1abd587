#pragma once
#include <iosfwd>
#include <string>

#include "control/scd_export.h"

class ITVRMgr;

/// Configuration control: process, persist and restore, write back.
/// Operations are declared in slot order after the destructor; hosts rely on that order.
class SCD_EXPORT ISCDConfigControl {
  public:
    virtual ~ISCDConfigControl();
    /// Completes the special property types and resolves every unit's feed: 0 resolved, 1 not all
    /// feeds resolve, -1 no specific-gravity property type.
    virtual int ProcessConfiguration() = 0;
    virtual int PersistFullConfiguration(const char *, double) = 0;
    virtual int PersistActiveConfiguration(const char *, double) = 0;
    virtual int PersistFullConfigurationAsStream(std::stringstream *, double) = 0;
    virtual int PersistActiveConfigurationAsStream(std::stringstream *, double) = 0;
    virtual int RestoreConfiguration(const char *) = 0;
    virtual int RestoreConfigurationAsStream(std::stringstream *) = 0;
    virtual int XUpdateConfigInitialData() = 0;
    /// Counts, name lists, queries and saves consider only active objects when true; 0.
    virtual int SetGlobalModeActiveOnly(bool) = 0;
};
