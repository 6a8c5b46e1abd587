// Top-level model generation.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::GenerateTVRMatrix(ITVRMgr *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GeneratePersistAsTVRFile(const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::MakeAddReconObjVar() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GenerateTVRModel() { SCD_NOT_BUILT; }
