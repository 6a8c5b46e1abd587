// Crude splitter generation.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

bool CCrudeDistMdl::GenerateCrudeSplit(CCrudeFlowSplit *) { SCD_NOT_BUILT; }
