// The merged property set of a crude mix and its initial values.
#include <vector>

#include "config/crude_mix.h"
#include "config/microcut_property.h"
#include "config/microcut_property_set.h"
#include "config/microcut_set.h"
#include "config/microcut_slate.h"
#include "config/property_type.h"

namespace {

CMicroCutPropertySet *PropSetOf(CFeedStream *s) {
    CMicroCutSet *set = s ? s->MicroCutSet() : nullptr;
    return set ? set->MicroCutPropertySet() : nullptr;
}

int SlateCount(CMicroCutSet *set) {
    return (set && set->MicroCutSlate()) ? set->MicroCutSlate()->Count() : 0;
}

int CodeOf(CMicroCutProperty *p) { return p->PropertyType() ? p->PropertyType()->IDCode() : -1; }

// Entry i of a stream's composition array; 0 where the array is absent or shorter.
double CompValue(CFeedStream *s, int i) {
    return (s->InitCompValueArr() && i < s->InitCompValueCount()) ? s->InitCompValueArr()[i] : 0.0;
}

// The base values of the property of that code on every feed, with the conversion property's
// when convCode >= 0 (selected as each feed's active pair). False when a feed lacks one or has
// fewer than n microcuts.
bool FeedValueArrays(STLListWrapper<CFeedStream *> *feeds, int n, int code, int convCode,
                     std::vector<const double *> &values, std::vector<const double *> &convs) {
    values.clear();
    convs.clear();
    for (CFeedStream *f : *feeds) {
        CMicroCutPropertySet *ps = PropSetOf(f);
        if (!ps || SlateCount(f->MicroCutSet()) < n) return false;
        ps->SetActiveProperty(code, convCode);
        CMicroCutProperty *v = ps->ActiveProperty();
        if (!v) return false;
        if (!v->BaseValueArray()) return false;
        values.push_back(v->BaseValueArray());
        if (convCode >= 0) {
            CMicroCutProperty *w = ps->ActiveWVConvProperty();
            if (!w || CodeOf(w) != convCode || !w->BaseValueArray()) return false;
            convs.push_back(w->BaseValueArray());
        }
    }
    return !values.empty();
}

} // namespace

void CCrudeMix::CreateMicroCutSetPropertyList() {
    ClearNeedsSpVol();
    CMicroCutPropertySet *own = PropSetOf(this);
    if (!own || m_FeedStreamList.Empty()) return;
    CMicroCutPropertySet *first = PropSetOf(m_FeedStreamList.Front());
    if (!first) return;
    for (CMicroCutProperty *p : *first->MicroCutPropertyList()) {
        const int code = CodeOf(p);
        bool everyFeed = true;
        for (CFeedStream *f : m_FeedStreamList) {
            CMicroCutPropertySet *ps = PropSetOf(f);
            if (!ps || !ps->GetMicroCutProperty(code)) {
                everyFeed = false;
                break;
            }
        }
        if (!everyFeed) continue;
        if (m_SysFlowBasis == 1 && p->PropertyType()->BlendRule() == 2)
            MicroCutPropSetNeedsSpVol(true);
        own->AddMicroCutProperty(code);
    }
}

bool CCrudeMix::InitializeMicroCutPropertySet(CCrudeDistOptionTable *, int wtComp, int volComp,
                                              int spgr, int spvol) {
    CMicroCutSet *set = MicroCutSet();
    if (!set) return false;
    if (set->PropsInitialized()) return true;
    // Nothing to blend from; the means below would divide by zero feeds.
    if (m_FeedStreamList.Empty()) return false;
    const int n = SlateCount(set);
    for (CFeedStream *f : m_FeedStreamList) {
        CMicroCutSet *fs = f->MicroCutSet();
        if (!fs || !fs->PropsInitialized()) return false;
        // Every per-microcut array below is read with the mix's count.
        if (SlateCount(fs) != n) return false;
    }

    double flow = 0.0;
    for (CFeedStream *f : m_FeedStreamList)
        flow += f->InitFlowValue();
    SetInitFlowValue(flow);
    if (InitCompValueCount() != n) AllocateInitCompValArray();
    double *comp = InitCompValueArr();
    for (int i = 0; i < n && comp; ++i) {
        double sum = 0.0;
        for (CFeedStream *f : m_FeedStreamList)
            sum += CompValue(f, i);
        comp[i] = sum;
    }

    CMicroCutPropertySet *own = set->MicroCutPropertySet();
    const bool weight = m_SysFlowBasis == 1;
    const int convCode = weight ? spvol : spgr;
    CMicroCutProperty *conv = convCode >= 0 ? own->GetMicroCutProperty(convCode) : nullptr;
    if (!conv) return false;
    InitLinearBlendProperty(conv);
    if (!conv->Initialized()) return false;

    STLListWrapper<CMicroCutProperty *> *props = own->MicroCutPropertyList();
    // Rule-5 properties wait for their reference; walk again while a walk makes progress.
    for (int walk = 0; walk < props->Count(); ++walk) {
        bool progress = false, deferred = false;
        for (CMicroCutProperty *q : *props) {
            if (q->Initialized()) continue;
            const int code = CodeOf(q);
            const int rule = q->PropertyType() ? q->PropertyType()->BlendRule() : 0;
            const bool skip =
                weight ? (code == spvol || code == wtComp) : (code == spgr || code == volComp);
            if (skip) {
                q->SetInitialized(true);
            } else if ((weight && rule == 1) || (!weight && rule == 2)) {
                InitLinearBlendProperty(q);
            } else if (rule == 1 || rule == 2) {
                InitLinearBlendWVProperty(q, conv);
            } else if (rule == 5) {
                CMicroCutProperty *r =
                    own->GetMicroCutProperty(q->PropertyType()->GetIndexBlendRule());
                if (!r) return false;
                if (r->Initialized())
                    InitInversePropertyCalc(q, r);
                else
                    deferred = true;
            } else {
                q->SetInitialized(true);
            }
            if (q->Initialized()) progress = true;
        }
        if (!deferred || !progress) break;
    }
    for (CMicroCutProperty *q : *props)
        if (!q->Initialized()) return false;
    set->SetInitialized(true);
    return true;
}

bool CCrudeMix::InitializeMicroCutPropertySet(int code, double value, int flag) {
    CMicroCutPropertySet *own = PropSetOf(this);
    CMicroCutProperty *p = own ? own->GetMicroCutProperty(code) : nullptr;
    if (!p) return false;
    double *v = p->BaseValueArray();
    const int n = SlateCount(MicroCutSet());
    for (int i = 0; i < n && v; ++i)
        v[i] = value;
    p->SetInitialized(flag != 0);
    return true;
}

void CCrudeMix::InitLinearBlendProperty(CMicroCutProperty *p) {
    if (!p) return;
    const int n = SlateCount(MicroCutSet());
    std::vector<const double *> values, convs;
    if (!FeedValueArrays(&m_FeedStreamList, n, CodeOf(p), -1, values, convs)) return;
    const double *total = InitCompValueArr();
    double *out = p->BaseValueArray();
    if (!out) return;
    const double feeds = static_cast<double>(values.size());
    for (int i = 0; i < n; ++i) {
        const double t = (total && i < InitCompValueCount()) ? total[i] : 0.0;
        double weighted = 0.0, plain = 0.0;
        size_t k = 0;
        for (CFeedStream *f : m_FeedStreamList) {
            const double v = values[k++][i];
            weighted += v * CompValue(f, i);
            plain += v;
        }
        out[i] = t != 0.0 ? weighted / t : plain / feeds;
    }
    p->SetInitialized(true);
}

void CCrudeMix::InitLinearBlendWVProperty(CMicroCutProperty *p, CMicroCutProperty *w) {
    if (!p || !w || !w->BaseValueArray()) return;
    const int n = SlateCount(MicroCutSet());
    std::vector<const double *> values, convs;
    if (!FeedValueArrays(&m_FeedStreamList, n, CodeOf(p), CodeOf(w), values, convs)) return;
    const double *total = InitCompValueArr();
    const double *wMix = w->BaseValueArray();
    double *out = p->BaseValueArray();
    if (!out) return;
    const double feeds = static_cast<double>(values.size());
    for (int i = 0; i < n; ++i) {
        const double t = (total && i < InitCompValueCount()) ? total[i] : 0.0;
        const double big = t * wMix[i];
        double weighted = 0.0, converted = 0.0, plain = 0.0;
        size_t k = 0;
        for (CFeedStream *f : m_FeedStreamList) {
            const double v = values[k][i], wf = convs[k][i];
            ++k;
            weighted += v * wf * CompValue(f, i);
            converted += v * wf;
            plain += v;
        }
        if (big != 0.0)
            out[i] = weighted / big;
        else if (wMix[i] != 0.0)
            out[i] = (converted / feeds) / wMix[i];
        else
            out[i] = plain / feeds; // no conversion value to divide by
    }
    p->SetInitialized(true);
}

void CCrudeMix::InitInversePropertyCalc(CMicroCutProperty *p, CMicroCutProperty *r) {
    if (!p || !r || !p->BaseValueArray() || !r->BaseValueArray()) return;
    const int n = SlateCount(MicroCutSet());
    double *out = p->BaseValueArray();
    const double *ref = r->BaseValueArray();
    for (int i = 0; i < n; ++i)
        out[i] = ref[i] != 0.0 ? 1.0 / ref[i] : 0.0;
    p->SetInitialized(true);
}
