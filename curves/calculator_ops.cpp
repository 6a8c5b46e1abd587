// Curve conversions through the property calculator library.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

bool CCrudeDistMdl::Convert_TBP_To_Distillation_Curves(double *, double *, int, int, double *,
                                                       double *, int, bool) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::set_D86OptionsData(double, double, int, int) { SCD_NOT_BUILT; }
bool CCrudeDistMdl::GET_Composition_Of_Giving_TBP_From_DistCurves(int, double *, double *, int,
                                                                  double *, double *, int) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GET_Composition_Of_MicroCutTBP_From_DistCurves(int, double *, double *, int,
                                                                  double **, double **) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::Get_TBP_of_Cuts_from_Giving_DistCurve(double *, double *, int, double *,
                                                          double *, int, bool, double, double) {
    SCD_NOT_BUILT;
}
bool CCrudeDistMdl::GET_Fraction_Of_MicroCut_From_DistCurves(int, double *, double *, int, int,
                                                             double *, double *) {
    SCD_NOT_BUILT;
}
