// The preference operations of the model object.
#include <ostream>

#include "control/option_table.h"
#include "control/xcrudedist.h"

int CCrudeDistMdl::SetCrudeMdlPreference(const char *, const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMdlPreference(const char *, std::string &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetOptionTableCount() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetOptionTableEntries(char *, char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetAssayCompType() { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetModelCompType() { SCD_NOT_BUILT; }
double CCrudeDistMdl::GetAssayCompTypeFactor() { SCD_NOT_BUILT; }
double CCrudeDistMdl::GetModelCompTypeFactor() { SCD_NOT_BUILT; }
