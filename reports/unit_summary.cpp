// Unit summaries.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

void CCrudeDistMdl::WriteSummary(std::ostream &) { SCD_NOT_BUILT; }
void CCrudeDistMdl::WriteConfigOnlySummary(std::ostream &) { SCD_NOT_BUILT; }
