// Crude mixer generation.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

bool CCrudeDistMdl::GenerateCrudeMixer(CCrudeMix *) { SCD_NOT_BUILT; }
