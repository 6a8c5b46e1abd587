// Fixing model data and applying tuning data sets.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

bool CCrudeDistMdl::SetOptimizedECPValueByProdName(const char *, double) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetOptimizedECPoffsetValueByProdName(const char *, double) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetOptimizedSITopValueByProdName(const char *, double) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetOptimizedSIBottomValueByProdName(const char *, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetFixModelDataValue(const char *, double, double, bool, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetFixModelInputDataValue(const char *, double, double, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetFixHardModelDataValue(const char *, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::ApplyTuningDataSet(const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetNamedVarValue(const char *, double) { SCD_NOT_BUILT; }
