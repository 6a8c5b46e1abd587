// Initial values of splitter outlets and fraction variables.
#include "config/crude_flow_split.h"

void CCrudeFlowSplit::InitializeOutletStreams() { SCD_NOT_BUILT; }
void CCrudeFlowSplit::InitializeTVRVars() { SCD_NOT_BUILT; }
