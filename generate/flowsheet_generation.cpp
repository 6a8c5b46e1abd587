// Generation passes over the units of the flowsheet.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

bool CCrudeDistMdl::GenerateFlowsheet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GenerateCrudeMixerSet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GenerateCrudeSplitSet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GenerateCrudeColumnSet() { SCD_NOT_BUILT; }
