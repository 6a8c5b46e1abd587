// Estimates and bounds of splitters and product cuts (configuration data only).
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::SetPropertyCutECPBounds(const char *, double, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetPropertyCutSeparationFactors(const char *, double, double, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetStreamSplitFractionEstimates(const char *, int, double, double, double, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetStreamSplitFractionEstimates(const char *, const double *, const double *, const double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetStreamSplitProdName(const char *, int, const char *, const char *) { SCD_NOT_BUILT; }
