// Crude column generation.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

bool CCrudeDistMdl::GenerateCrudeColumn(CCrudeColumn *) { SCD_NOT_BUILT; }
