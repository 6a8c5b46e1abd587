// A microcut set seen as a stream during generation.
#include "config/microcut_stream.h"

#include "config/microcut_set.h"
#include "config/microcut_slate.h"

CMicroCutStream::CMicroCutStream(CMicroCutSet *set) : m_pSet(set) { Fit(); }

// The slate may gain microcuts after the stream is made; the array follows its count, as the
// property arrays do, so that indexing by the slate's Count() never leaves it.
void CMicroCutStream::Fit() {
    CMicroCutSlate *slate = m_pSet ? m_pSet->MicroCutSlate() : nullptr;
    const size_t n = static_cast<size_t>(slate ? slate->Count() : 0);
    if (m_CompVars.size() < n) m_CompVars.resize(n, nullptr);
}

CMicroCutStream::~CMicroCutStream() = default;

CMicroCutSet *CMicroCutStream::MicroCutSet() { return m_pSet; }
ILPVariable *CMicroCutStream::FlowRateVar() { return m_pFlowRateVar; }
void CMicroCutStream::SetFlowRateVar(ILPVariable *v) { m_pFlowRateVar = v; }
ILPVariable **CMicroCutStream::TVRCompVarArray() {
    Fit();
    return m_CompVars.empty() ? nullptr : m_CompVars.data();
}
ILPVariable *CMicroCutStream::SumCompVar() { return m_pSumCompVar; }
void CMicroCutStream::SetSumCompVar(ILPVariable *v) { m_pSumCompVar = v; }
short CMicroCutStream::StreamBasis() { return m_StreamBasis; }
void CMicroCutStream::SetStreamBasis(short b) { m_StreamBasis = b; }

bool CMicroCutStream::StrmGenerated(bool b) {
    if (b) m_Generated = true;
    return m_Generated;
}

void CMicroCutStream::ResetStrmGen() { m_Generated = false; }
