// The model object: construction, destruction, the manager and builder it generates into, and
// the operations that belong to no subsystem.
#include "control/xcrudedist.h"

#include <new>

#include "config/column_prod_cut_set.h"
#include "config/column_pure_comp_prod_set.h"
#include "config/crude_column_set.h"
#include "config/crude_feed_set.h"
#include "config/crude_flow_split_set.h"
#include "config/crude_mix_set.h"
#include "config/crude_type_set.h"
#include "config/microcut_stream.h"
#include "config/microcut_set.h"
#include "config/microcut_slate_table.h"
#include "config/microcut_stream.h"
#include "config/property_table.h"
#include "config/recon_data_set_collection.h"
#include "config/tower_param_set_collection.h"
#include "control/option_table.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/itvr_model_builder.h"

CCrudeDistMdl::CCrudeDistMdl() {
    // Containers in member order; each subsystem's containers are created here.
    // [config: property table, slate table]
    m_pPropertyTable = new CPropertyTable();
    m_pMicroCutSlateTable = new CMicroCutSlateTable();
    m_pCrudeTypeSet = new CCrudeTypeSet();
    m_pCrudeFeedSet = new CCrudeFeedSet();
    m_pCrudeMixSet = new CCrudeMixSet();
    m_pColumnSet = new CCrudeColumnSet();
    m_pProdCutSet = new CColumnProdCutSet();
    m_pInternalCutSet = new CColumnProdCutSet();
    m_pPureCompProdSet = new CColumnPureCompProdSet();
    m_pCrudeFlowSplitSet = new CCrudeFlowSplitSet();
    m_pReconDataSets = new CReconDataSetCollection();
    m_pTowerParamSets = new CTowerParamSetCollection();
    m_pOptionTable = new CCrudeDistOptionTable();
}

CCrudeDistMdl::~CCrudeDistMdl() {
    delete m_pCrudeTypeSet;
    delete m_pCrudeFeedSet;
    delete m_pCrudeMixSet;
    delete m_pColumnSet;
    delete m_pProdCutSet;
    delete m_pInternalCutSet;
    delete m_pPureCompProdSet;
    delete m_pCrudeFlowSplitSet;
    delete m_pReconDataSets;
    delete m_pTowerParamSets;
    m_pCrudeTypeSet = nullptr;
    m_pCrudeFeedSet = nullptr;
    m_pCrudeMixSet = nullptr;
    m_pColumnSet = nullptr;
    m_pProdCutSet = m_pInternalCutSet = nullptr;
    m_pPureCompProdSet = nullptr;
    m_pCrudeFlowSplitSet = nullptr;
    m_pReconDataSets = nullptr;
    m_pTowerParamSets = nullptr;
    delete m_pPropertyTable;
    delete m_pMicroCutSlateTable;
    m_pPropertyTable = nullptr;
    m_pMicroCutSlateTable = nullptr;
    delete m_pOptionTable;
    m_pOptionTable = nullptr;
    // [config: every microcut set of the owned list]
    m_MicroCutSetList.Clear();
    m_MicroCutSetMap.clear();
    if (m_pTVRMgr) m_pTVRMgr->IRelease();
    if (m_pDecompMgr) m_pDecompMgr->IRelease();
    m_pTVRMgr = m_pDecompMgr = nullptr;
    for (double *&w : m_pJacWork) {
        delete[] w;
        w = nullptr;
    }
}

int CCrudeDistMdl::CreateSCDControlInstance(ISCDControl **place) {
    if (!place) return 1;
    CCrudeDistMdl *m = new (std::nothrow) CCrudeDistMdl();
    *place = m ? static_cast<ISCDControl *>(m) : nullptr;
    return 1;
}

void CCrudeDistMdl::DestroySCDInstance() { delete this; }

int CCrudeDistMdl::SetGlobalModeActiveOnly(bool b) {
    m_ActiveOnly = b;
    return 0;
}

void CCrudeDistMdl::SetLogStream(std::ostream *os) { m_pLogStream = os; }

ITVRMgr *CCrudeDistMdl::TVRModel() {
    if (!m_pTVRMgr) {
        TVRObjectFactory(&m_pTVRMgr);
        if (!m_pTVRMgr)
            SCD_THROW("TVRMgr Error", "Could not create TVR object", "CCrudeDistMdl::TVRModel");
        m_pTVRMgr->SetName("CrudeDist");
        m_pTVRMgr->IAddRef();
    }
    return m_pTVRMgr;
}

ITVRModelBuilder *CCrudeDistMdl::TVRBuilder() {
    if (!m_pTVRBuilder) TVRModel()->GetModelBuilder(&m_pTVRBuilder);
    return m_pTVRBuilder;
}

int CCrudeDistMdl::GetTVRModel(ITVRMgr **place) {
    if (!place) return -1;
    *place = TVRModel();
    return 0;
}

int CCrudeDistMdl::ProcessFullCollection() {
    TVRModel()->ProcessFullCollection();
    return 1;
}

namespace {
// The adorned builder operations need a builder obtained before (by generation or TVRBuilder).
ITVRModelBuilder *RequireBuilder(ITVRModelBuilder *b, const char *routine) {
    if (!b) SCD_THROW("TVRMgr Error", "No model builder: generate the model first", routine);
    return b;
}
} // namespace

void CCrudeDistMdl::XMakeAddReturnVariableNew(const char *name, ILPVariable **out) {
    ITVRModelBuilder *b = RequireBuilder(m_pTVRBuilder, "CCrudeDistMdl::XMakeAddReturnVariableNew");
    std::string full(name ? name : "");
    AdornModelName(full);
    b->MakeAddReturnVariableNew(full.c_str(), out);
}

void CCrudeDistMdl::XMakeAddReturnEquationNew(const char *name, ILPEquation **out) {
    ITVRModelBuilder *b = RequireBuilder(m_pTVRBuilder, "CCrudeDistMdl::XMakeAddReturnEquationNew");
    std::string full(name ? name : "");
    AdornModelName(full);
    b->MakeAddReturnEquationNew(full.c_str(), out);
}

void CCrudeDistMdl::XFindVariableObject(const char *name, ILPVariable **out) {
    ITVRModelBuilder *b = RequireBuilder(m_pTVRBuilder, "CCrudeDistMdl::XFindVariableObject");
    std::string full(name ? name : "");
    AdornModelName(full);
    b->FindVariableObject(full.c_str(), out);
}

int CCrudeDistMdl::DecomposeFlowsheetToSCD() { return 0; }
int CCrudeDistMdl::UnApplyTuningDataSet(const char *) { return 0; }
int CCrudeDistMdl::SolveModelOpenEquation() { return 0; }

CCrudeTypeSet *CCrudeDistMdl::CrudeTypeSet() { return m_pCrudeTypeSet; }
CCrudeFeedSet *CCrudeDistMdl::CrudeFeedSet() { return m_pCrudeFeedSet; }
CCrudeMixSet *CCrudeDistMdl::CrudeMixSet() { return m_pCrudeMixSet; }
CColumnProdCutSet *CCrudeDistMdl::ProdCutSet() { return m_pProdCutSet; }
CColumnProdCutSet *CCrudeDistMdl::InternalCutSet() { return m_pInternalCutSet; }
CColumnPureCompProdSet *CCrudeDistMdl::PureCompProdSet() { return m_pPureCompProdSet; }
CCrudeFlowSplitSet *CCrudeDistMdl::CrudeFlowSplitSet() { return m_pCrudeFlowSplitSet; }
CCrudeColumnSet *CCrudeDistMdl::ColumnSet() { return m_pColumnSet; }
STLListWrapper<CMicroCutStream *> *CCrudeDistMdl::ProdCutStreamList() {
    return &m_ProdCutStreamList;
}
CCrudeDistOptionTable *CCrudeDistMdl::OptionTable() { return m_pOptionTable; }
