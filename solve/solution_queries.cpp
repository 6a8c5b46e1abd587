// Solution queries.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

double CCrudeDistMdl::GetOptimizedECPValueByProdName(const char *) { SCD_NOT_BUILT; }
double CCrudeDistMdl::GetOptimizedECPoffsetValueByProdName(const char *) { SCD_NOT_BUILT; }
double CCrudeDistMdl::GetOptimizedSITopValueByProdName(const char *) { SCD_NOT_BUILT; }
double CCrudeDistMdl::GetOptimizedSIBottomValueByProdName(const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColProdCutComp(const char *, double *, double *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::RetrieveStreamComposition(const char *, int, bool, double &, double *) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetMicroCutAssaySolutionInfo(const char *, int &, int &, int &, int &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetMicroCutAssayStrmTags(const char *, int &, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetMicroCutAssayRowNameTags(const char *, int &, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetMicroCutAssayStreamValues(const char *, const char *, int &, double *) {
    SCD_NOT_BUILT;
}
