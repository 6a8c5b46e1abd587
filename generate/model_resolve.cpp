// Flowsheet resolution and construction.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::ProcessConfiguration() { SCD_NOT_BUILT; }
void CCrudeDistMdl::GenerateModel() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ResolveAllFeeds() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ResolveCrudeMixFeeds() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ResolveCrudeSplitFeeds() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::ResolveColumnFeeds() { SCD_NOT_BUILT; }
void CCrudeDistMdl::InitializeModels() { SCD_NOT_BUILT; }
void CCrudeDistMdl::ConstructColumns() { SCD_NOT_BUILT; }
void CCrudeDistMdl::ConstructZones(CCrudeColumn *) { SCD_NOT_BUILT; }
void CCrudeDistMdl::ConstructZones() { SCD_NOT_BUILT; }
bool CCrudeDistMdl::InitializeCrudeMixMicroCutPropertySets() { SCD_NOT_BUILT; }
