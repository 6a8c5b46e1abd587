// ECP adjustment and bound softening.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::AdjustInitialECPs(std::ostream &, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AdjustInitialECP(CCrudeColumn *, int &, std::ostream &, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AdjustECPforLimits(CCrudeColumn *, ILPVariable *, ILPVariable *, double, double,
                                      double, double, double &, bool, int &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::MakeTxxBoundsSoft(double, std::ostream &, int) { SCD_NOT_BUILT; }
