// Distillation curves of product cuts.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::GetDistTypeValueByProdName(const char *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetDistTypeValueByProdName(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetYieldBasisValueByProdName(const char *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetYieldBasisValueByProdName(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetNumOfYieldDistValueByProdName(const char *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetNumOfYieldDistValueByProdName(const char *, int) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GetDistYieldValueByProdName(const char *, double *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetDistYieldValueByProdName(const char *, double *, int) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GetDistCurveValueByProdName(const char *, double *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetDistCurveValueByProdName(const char *, double *, int) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GetCalcDistCurveValueByProdName(const char *, double *) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetCalcDistCurveValueByProdName(const char *, double *, int) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::SetDistCurDataOptionValuesByProdName(const char *, double, double, int, int,
                                                         bool) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::GetCrudeColProdCutCompFromDistCurve(const char *, int, double *, double *) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::ConvertCrudeColProdCutTBPToDistCurve(const char *, double *, double *, int) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::GetColumnProductDistCurve(const char *, int, double *, double *, int) {
    SCD_NOT_BUILT;
}
