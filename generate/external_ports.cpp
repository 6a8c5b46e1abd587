// External port families of the columns, cuts and pure-component products.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

void CCrudeDistMdl::CreateProdPureCompOutputPorts(ILPVariableCollection *,
                                                  ILPVariableCollection *) {
    SCD_NOT_BUILT;
}
void CCrudeDistMdl::CreateProdCutBulkOutputPorts(ILPVariableCollection *, ILPVariableCollection *) {
    SCD_NOT_BUILT;
}
void CCrudeDistMdl::CreateColumnChargeStreamOutputPorts() { SCD_NOT_BUILT; }
void CCrudeDistMdl::CreateMixerFeedInputPorts() { SCD_NOT_BUILT; }
void CCrudeDistMdl::CreateMixerProdOutputPorts() { SCD_NOT_BUILT; }
void CCrudeDistMdl::CreateMixerProdStreamOutputPorts() { SCD_NOT_BUILT; }
void CCrudeDistMdl::CreateColumnECPInputPorts(ILPVariableCollection *, ILPVariableCollection *) {
    SCD_NOT_BUILT;
}
void CCrudeDistMdl::CreateColumnSIFactorInputPorts(ILPVariableCollection *,
                                                   ILPVariableCollection *) {
    SCD_NOT_BUILT;
}
