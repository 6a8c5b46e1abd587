// The built-in sample configuration.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

void CCrudeDistMdl::PopulateConfiguration() { SCD_NOT_BUILT; }
void CCrudeDistMdl::PopulatePropertyTable() { SCD_NOT_BUILT; }
void CCrudeDistMdl::PopulateMicroCutDefinitions() { SCD_NOT_BUILT; }
void CCrudeDistMdl::PopulateCrudeFeeds() { SCD_NOT_BUILT; }
void CCrudeDistMdl::PopulateCrudeMixes() { SCD_NOT_BUILT; }
void CCrudeDistMdl::PopulateCrudeCuts() { SCD_NOT_BUILT; }
void CCrudeDistMdl::PopulateCrudeFlowSplits() { SCD_NOT_BUILT; }
