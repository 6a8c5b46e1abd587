// The perturbation step rule of the model object.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

double CCrudeDistMdl::CalcVarPerturbationValue(double, double, ILPVariable *) { SCD_NOT_BUILT; }
