// Partial generation, decomposition and write-back.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::XUpdateConfigInitialData() { SCD_NOT_BUILT; }
int CCrudeDistMdl::PartialGenerateTVRMatrix(ITVRMgr *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::ResetUnitsGenerationOff() { SCD_NOT_BUILT; }
int CCrudeDistMdl::DecomposeFlowsheetToTVR() { SCD_NOT_BUILT; }
int CCrudeDistMdl::PartialGenerateAssaysOnly(bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::WriteTVRlog() { SCD_NOT_BUILT; }
