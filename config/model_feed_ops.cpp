// Crude types, crude feeds, crude mixes and flow splitters of the model object.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::AddCrudeDefinition(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeDefinition2(const char *, bool, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeFeedDefinition(const char *, const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeFeedRateEstimate(const char *, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeFeedRateEstimate(const char *, double, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeMixDefinition(const char *, const char *) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeMixSource(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeMixProductBounds(const char *, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeMixProductProperty(const char *, const char *, const char *, double, double) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddStreamSplit(const char *, int, const char *, int) { SCD_NOT_BUILT; }
CCrudeType *CCrudeDistMdl::MakeAddCrudeType(const char *, int, CMicroCutSet *) { SCD_NOT_BUILT; }
CCrudeDistFeed *CCrudeDistMdl::MakeAddCrudeFeed(const char *, CMicroCutSet *) { SCD_NOT_BUILT; }
CCrudeDistFeed *CCrudeDistMdl::MakeAddCrudeFeed(const char *, int, CCrudeType *) { SCD_NOT_BUILT; }
CCrudeMix *CCrudeDistMdl::MakeAddCrudeMix(const char *, int, CMicroCutSet *) { SCD_NOT_BUILT; }
CCrudeFlowSplit *CCrudeDistMdl::MakeAddCrudeFlowSplit(const char *, double) { SCD_NOT_BUILT; }
CCrudeFlowSplit *CCrudeDistMdl::MakeAddCrudeFlowSplit(const char *, int, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::AddCrudeMixProductProperty(const char *, const char *, CProdCutEvalProperty **, const char *, double, double) { SCD_NOT_BUILT; }
