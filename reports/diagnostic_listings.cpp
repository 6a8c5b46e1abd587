// Diagnostic listings.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

void CCrudeDistMdl::DisplaySelectSetLists(std::ostream &) { SCD_NOT_BUILT; }
