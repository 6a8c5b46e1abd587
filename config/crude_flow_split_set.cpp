// Container of flow splitters and the index of their product streams.
#include "config/crude_flow_split_set.h"

#include "config/crude_flow_split.h"

CCrudeFlowSplitSet::CCrudeFlowSplitSet() = default;
CCrudeFlowSplitSet::~CCrudeFlowSplitSet() = default;

void CCrudeFlowSplitSet::AddCrudeFlowSplit(CCrudeFlowSplit *s) {
    if (!s) return;
    if (s->GetID() == 0) s->SetID(GetUniqueCrudeFlowSplitID());
    AddWholeOrNothing(
        m_List, s,
        [&] {
            m_ByName.Insert(s->GetName(), s);
            m_ById.Insert(s->GetID(), s);
            for (int k = 1; k <= s->NumProdStreams(); ++k)
                m_ByProdName.Insert(s->GetProdStreamName(k), s->ProdStream(k));
        },
        [&] {
            for (int k = 1; k <= s->NumProdStreams(); ++k)
                if (s->ProdStream(k)) m_ByProdName.Remove(s->ProdStream(k));
            m_ByName.Remove(s);
            m_ById.Remove(s);
        });
}
STLListWrapper<CCrudeFlowSplit *> *CCrudeFlowSplitSet::CrudeFlowSplitList() { return &m_List; }
CCrudeFlowSplit *CCrudeFlowSplitSet::GetCrudeFlowSplitByName(const char *name) {
    return m_ByName.Find(name);
}
CCrudeFlowSplit *CCrudeFlowSplitSet::GetCrudeFlowSplitByID(int id) { return m_ById.Find(id); }
int CCrudeFlowSplitSet::GetUniqueCrudeFlowSplitID() { return m_ById.NextUniqueId(m_List.Count()); }
CFeedStream *CCrudeFlowSplitSet::GetCrudeFlowSplitProdByName(const char *name) {
    return m_ByProdName.Find(name);
}
void CCrudeFlowSplitSet::AddCrudeFlowSplitProdNameToMap(const char *name, CFeedStream *stream) {
    if (name) m_ByProdName.Replace(name, stream);
}
