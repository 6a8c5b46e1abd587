// Tuning data points of the model object.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::AddTuningDataPoint(const char *, const char *, double, double, bool) { SCD_NOT_BUILT; }
