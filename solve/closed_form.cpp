// Closed-form evaluation and Jacobian.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::SolveModelDirect() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormDimensions(int &, int &, int &, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormInputVarNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormInputVarMinValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormInputVarMaxValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetClosedFormInputVarValues(double *, std::ostream &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetClosedFormInputVarValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormInputVarValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormOutputVarNames(char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormOutputVarMinValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormOutputVarMaxValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormOutputVarValues(double *, std::ostream &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormOutputVarValues(double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::EvaluateClosedFormModel() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormJacobian(double *, std::ostream &, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetClosedFormJacobian(double *, bool) { SCD_NOT_BUILT; }
void CCrudeDistMdl::PerformSchubertUpdate(int &) { SCD_NOT_BUILT; }
