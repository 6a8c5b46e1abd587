// Container of plain feed streams.
#include "config/feed_stream_set.h"

#include "config/feed_stream.h"

CFeedStreamSet::CFeedStreamSet() = default;
CFeedStreamSet::~CFeedStreamSet() = default;

void CFeedStreamSet::AddFeedStream(CFeedStream *s) {
    if (!s) return;
    m_List.Add(s);
    try {
        m_ByName.Insert(s->GetName(), s);
    } catch (...) {
        // Undone whole: the set is unchanged and s stays the caller's.
        m_ByName.Remove(s);
        m_List.DropLast();
        throw;
    }
}
STLListWrapper<CFeedStream *> *CFeedStreamSet::FeedStreamList() { return &m_List; }
CFeedStream *CFeedStreamSet::GetFeedStreamByName(const char *name) { return m_ByName.Find(name); }
