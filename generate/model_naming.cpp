// Model naming: adornment, replicas, the connection-equation map, position helpers.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::GetEqnNumFromPos(int, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetVarNumFromPos(int, int) { SCD_NOT_BUILT; }
ILPEquation *CCrudeDistMdl::FindCxnEqnForVar(ILPVariable *) { SCD_NOT_BUILT; }
void CCrudeDistMdl::AdornModelName(std::string &) { SCD_NOT_BUILT; }
ILPVariable *CCrudeDistMdl::ReplicateVariable(ILPVariable *) { SCD_NOT_BUILT; }
void CCrudeDistMdl::AddVarToCxnEqnMap(ILPVariable *, ILPEquation *) { SCD_NOT_BUILT; }
