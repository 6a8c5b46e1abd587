// Container of crude feeds.
#include "config/crude_feed_set.h"

#include "config/crude_dist_feed.h"

CCrudeFeedSet::CCrudeFeedSet() = default;
CCrudeFeedSet::~CCrudeFeedSet() = default;

void CCrudeFeedSet::AddCrude(CCrudeDistFeed *f) {
    if (!f) return;
    AddWholeOrNothing(
        m_List, f,
        [&] {
            m_ByName.Insert(f->GetName(), f);
            m_ById.Insert(f->GetID(), f);
        },
        [&] {
            m_ByName.Remove(f);
            m_ById.Remove(f);
        });
}
CCrudeDistFeed *CCrudeFeedSet::GetCrudeFeedByName(const char *name) { return m_ByName.Find(name); }
CCrudeDistFeed *CCrudeFeedSet::GetCrudeFeedByID(int id) { return m_ById.Find(id); }
int CCrudeFeedSet::GetUniqueCrudeFeedID() { return m_ById.NextUniqueId(m_List.Count()); }
STLListWrapper<CCrudeDistFeed *> *CCrudeFeedSet::CrudeFeedList() { return &m_List; }
