// Temperature curves of product cuts through detached interpolation terms.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::GetTempCurveByCutName(const char *, const int &, const double *, double *) {
    SCD_NOT_BUILT;
}
void CCrudeDistMdl::GetTempCurve(CColumnProdCut *, const int &, const double *, double *) {
    SCD_NOT_BUILT;
}
void CCrudeDistMdl::GetTempCurveOld(CColumnProdCut *, const int &, const double *, double *) {
    SCD_NOT_BUILT;
}
