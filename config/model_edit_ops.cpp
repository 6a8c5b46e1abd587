// The configuration edit interface: configuration and generation states.
#include <iostream>
#include <sstream>
#include <string>

#include "control/xcrudedist.h"

int CCrudeDistMdl::SetCrudeDefinitionConfig(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeDefinitionConfig(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeAssayPropertyConfig(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeAssayPropertyConfig(const char *, const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeFeedDefinitionConfig(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeFeedDefinitionConfig(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeMixerConfig(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerConfig(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeMixerFeedConfig(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerFeedConfig(const char *, const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeMixerProdPropConfig(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerProdPropConfig(const char *, const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeColumnConfig(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnConfig(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeColumnProdCutConfig(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnProdCutConfig(const char *, const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeColumnProdCutPropConfig(const char *, const char *, const char *, int) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::GetCrudeColumnProdCutPropConfig(const char *, const char *, const char *,
                                                   int &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::SetCrudeColumnPureCompConfig(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnPureCompConfig(const char *, const char *, int &) {
    SCD_NOT_BUILT;
}
int CCrudeDistMdl::SetCrudeSplitterConfig(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterConfig(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeSplitterProdConfig(const char *, const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterProdConfig(const char *, const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeTypeGenerationState(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeTypeGenerationState(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeFeedGenerationState(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeFeedGenerationState(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeMixerGenerationState(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeMixerGenerationState(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeColumnGenerationState(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeColumnGenerationState(const char *, int &) { SCD_NOT_BUILT; }
int CCrudeDistMdl::SetCrudeSplitterGenerationState(const char *, int) { SCD_NOT_BUILT; }
int CCrudeDistMdl::GetCrudeSplitterGenerationState(const char *, int &) { SCD_NOT_BUILT; }
