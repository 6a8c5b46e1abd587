// Column instances.
#include "config/crude_column.h"

#include "config/column_config.h"
#include "config/column_prod_cut.h"
#include "config/crude_dist_zone_mdl.h"

CCrudeColumn::CCrudeColumn(CColumnConfig *config) : m_pConfig(config) {}

CCrudeColumn::~CCrudeColumn() {
    m_ZoneModelList.Clear();
    delete m_pConfig;
}

CColumnConfig *CCrudeColumn::Config() { return m_pConfig; }
STLListWrapper<CCrudeDistZoneMdl *> *CCrudeColumn::ZoneModelList() { return &m_ZoneModelList; }

CMicroCutStream *CCrudeColumn::ColOvhdStream() {
    CColumnProdCut *c = m_pConfig ? m_pConfig->GetOvhdProductCut() : nullptr;
    return c ? c->MicroCutStream() : nullptr;
}
CMicroCutStream *CCrudeColumn::ColBtmsStream() {
    CColumnProdCut *c = m_pConfig ? m_pConfig->GetBtmsProductCut() : nullptr;
    return c ? c->MicroCutStream() : nullptr;
}
CMicroCutStream *CCrudeColumn::ColFeedStream() {
    CFeedStream *f = m_pConfig ? m_pConfig->GetFeedStream() : nullptr;
    return f ? f->MicroCutStream() : nullptr;
}
