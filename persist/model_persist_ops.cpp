// Saving and restoring configurations; creation from a saved configuration.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::PersistFullConfiguration(const char *, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::PersistActiveConfiguration(const char *, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::PersistFullConfigurationAsStream(std::stringstream *, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::PersistActiveConfigurationAsStream(std::stringstream *, double) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::RestoreConfiguration(const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::RestoreConfigurationAsStream(std::stringstream *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::CreateSCDControlInstance(ISCDControl **, std::string) { SCD_NOT_BUILT; }
int CCrudeDistMdl::PersistConfigurationAsStream(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::RestoreConfigurationFromStream(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::PersistSelectVarTables(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::RestoreSelectVarTables(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
extern "C" SCD_EXPORT int new_TVRObject_FromSCDFile(const char *, ITVRMgr **) { SCD_NOT_BUILT; }
