// Sequential re-initialisation of the generated model.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::ReInitializeModelVariables() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ReInitializeFlowsheet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ReInitializeCrudeMixerSet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ReInitializeCrudeMixer(CCrudeMix *, CCrudeDistOptionTable *, int, int, int,
                                           int) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::ReInitializeCrudeSplitSet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ReInitializeCrudeSplit(CCrudeFlowSplit *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ReInitializeCrudeColumnSet() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ReInitializeCrudeColumn(CCrudeColumn *) { SCD_NOT_BUILT; }
