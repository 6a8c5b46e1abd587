// Container of plain feed streams.
#include "config/feed_stream_set.h"

#include "config/feed_stream.h"

CFeedStreamSet::CFeedStreamSet() = default;
CFeedStreamSet::~CFeedStreamSet() = default;

void CFeedStreamSet::AddFeedStream(CFeedStream *s) {
    if (!s) return;
    AddWholeOrNothing(
        m_List, s, [&] { m_ByName.Insert(s->GetName(), s); }, [&] { m_ByName.Remove(s); });
}
STLListWrapper<CFeedStream *> *CFeedStreamSet::FeedStreamList() { return &m_List; }
CFeedStream *CFeedStreamSet::GetFeedStreamByName(const char *name) { return m_ByName.Find(name); }
