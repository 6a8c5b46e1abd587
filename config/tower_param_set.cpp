// Tower parameter sets.
#include "config/tower_param_set.h"

#include "config/tower_prod_params.h"

CTowerParamSet::CTowerParamSet(const char *name) : m_Name(name ? name : "") {}
CTowerParamSet::~CTowerParamSet() = default;

void CTowerParamSet::AddProdParamSet(CTowerProdParams *p) {
    if (p) m_Params.Add(p);
}
STLListWrapper<CTowerProdParams *> *CTowerParamSet::TowerProdParamsList() { return &m_Params; }
int CTowerParamSet::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CTowerParamSet::StreamRead(CSCDSerializeCtrl *, CTowerParamSet **) { SCD_NOT_BUILT; }
