// Crude mixes: sources, flags and evaluated properties (blending lives with the flowsheet).
#include "config/crude_mix.h"

#include <memory>
#include <string>

#include "config/feed_source_entry.h"
#include "config/microcut_stream.h"
#include "config/prod_cut_eval_property.h"
#include "config/property_type.h"

CCrudeMix::CCrudeMix(const char *name, CMicroCutSet *set, int id)
    : CFeedStream(name, id, SCD_STREAM_CRUDEMIX) {
    if (set) {
        ConstructMicroCutStream(set);
        AllocateInitCompValArray();
    }
}

CCrudeMix::~CCrudeMix() = default;

int CCrudeMix::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
void CCrudeMix::PopulateStructData(tCrudeMixStruct *, bool) { SCD_NOT_BUILT; }
int CCrudeMix::StreamRead(CSCDSerializeCtrl *, CCrudeMix **) { SCD_NOT_BUILT; }

void CCrudeMix::AddFeedSource(CFeedStream *stream) {
    if (stream) m_FeedStreamList.Add(stream);
}

void CCrudeMix::AddFeedSource(short sourceType, const char *name, int id, bool resolved) {
    std::unique_ptr<CFeedSourceEntry> e(id == 0 ? new CFeedSourceEntry(sourceType, name)
                                                : new CFeedSourceEntry(sourceType, id));
    if (resolved) e->Resolved(true);
    m_FeedSourceList.Add(e.get());
    e.release();
}

STLListWrapper<CFeedStream *> *CCrudeMix::FeedStreamList() { return &m_FeedStreamList; }
STLListWrapper<CFeedSourceEntry *> *CCrudeMix::FeedSourceList() { return &m_FeedSourceList; }

bool CCrudeMix::FeedsResolved() {
    for (CFeedSourceEntry *e : m_FeedSourceList)
        if (!e->Resolved(false)) return false;
    return true;
}

bool CCrudeMix::InActive() { return m_ID < 0; }

bool CCrudeMix::MdlGenerated(bool b) {
    if (b) m_MdlGenerated = true;
    return m_MdlGenerated;
}
void CCrudeMix::ResetMdlGen() { m_MdlGenerated = false; }

bool CCrudeMix::PropSetMerged(bool b) {
    if (b) m_PropSetMerged = true;
    return m_PropSetMerged;
}

bool CCrudeMix::FeedsGenerated() {
    for (CFeedStream *f : m_FeedStreamList)
        if (!f->MicroCutStream() || !f->MicroCutStream()->StrmGenerated(false)) return false;
    return true;
}

int CCrudeMix::SysFlowBasis() { return m_SysFlowBasis; }
void CCrudeMix::SetSysFlowBasis(int basis) { m_SysFlowBasis = basis; }

bool CCrudeMix::MicroCutPropSetNeedsSpVol(bool b) {
    if (b) m_NeedsSpVol = true;
    return m_NeedsSpVol;
}

STLListWrapper<CProdCutEvalProperty *> *CCrudeMix::EvaluatePropertyList() {
    return &m_EvaluatePropertyList;
}

CProdCutEvalProperty *CCrudeMix::AddEvaluateProperty(CPropertyType *type, const char *tag,
                                                     double lo, double hi) {
    return AppendEvaluateProperty(m_EvaluatePropertyList, m_Name, type, tag, lo, hi);
}

CProdCutEvalProperty *CCrudeMix::FindEvaluateProperty(CPropertyType *type) {
    return ::FindEvaluateProperty(m_EvaluatePropertyList, type);
}
