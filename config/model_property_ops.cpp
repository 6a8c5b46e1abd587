// Property-type definitions and the special property lookups of the model object.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::AddPropertyTypeDefinition(const char *, int, const char *, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddPropertyTypeDefinition(const char *, int, int, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddPropertyTypeDefinition(const char *, int, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddPropertyTypeDefinition(const char *, int, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetPropertyTypeBounds(const char *, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::OverridePropertyTypeBounds(const char *, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddAnalysisTypeDefinition(const char *, int, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddAnalysisTypeDefinition(const char *, int, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetOpenProperties() { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetInternalProperties() { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddPropertyTypeDefinition(const char *, int, double, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddPropertyTypeDefinition(const char *, int, bool, double) { SCD_NOT_BUILT; }
CPropertyType *CCrudeDistMdl::CommonAddPropertyDefinition(const char *, int, bool) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetWtCompPropertyIdx() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetVolCompPropertyIdx() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetSPGRPropertyIdx() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetSPVOLPropertyIdx() { SCD_NOT_BUILT; }
