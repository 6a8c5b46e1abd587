// Microcut slates, microcut sets and assay properties of the model object.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::AddMicroCutSlateDefinition(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddMicroCutDefToSlate(int, const char *, double, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddMicroCutDefToSlate(const char *, const char *, double, double, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeAssayProperty(const char *, int, double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeAssayProperty(const char *, const char *, double *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetUniqueMicroCutSetID() { SCD_NOT_BUILT; }
CMicroCutSlate *CCrudeDistMdl::MakeAddMicroCutSlate(const char *, int) { SCD_NOT_BUILT; }
CMicroCutSlate *CCrudeDistMdl::WorkingMicroCutSlate() { SCD_NOT_BUILT; }
CMicroCutSet *CCrudeDistMdl::CreateMicroCutSet(const char *, short, int, CMicroCutSlate *) { SCD_NOT_BUILT; }
CMicroCutSet *CCrudeDistMdl::GetMicroCutSetByID(int) { SCD_NOT_BUILT; }
void CCrudeDistMdl::FixMicroCutSetPropertyCurveVars(CMicroCutSet *) { SCD_NOT_BUILT; }
