// References to input streams.
#include "config/feed_source_entry.h"

CFeedSourceEntry::CFeedSourceEntry(short sourceType, const char *name)
    : m_Name(name ? name : ""), m_SourceType(sourceType) {}

CFeedSourceEntry::CFeedSourceEntry(short sourceType, int id) : m_ID(id), m_SourceType(sourceType) {}

CFeedSourceEntry::~CFeedSourceEntry() = default;

const char *CFeedSourceEntry::GetName() { return m_Name.c_str(); }
int CFeedSourceEntry::GetID() { return m_ID; }
short CFeedSourceEntry::GetSourceType() { return m_SourceType; }

bool CFeedSourceEntry::Resolved(bool b) {
    if (b) m_Resolved = true;
    return m_Resolved;
}

void CFeedSourceEntry::SetConfigState(int state) { m_ConfigState = state; }
int CFeedSourceEntry::GetConfigState() { return m_ConfigState; }
int CFeedSourceEntry::StreamWrite(CSCDSerializeCtrl *) { SCD_NOT_BUILT; }
int CFeedSourceEntry::StreamRead(CSCDSerializeCtrl *, tFeedSourceEntryStruct *) { SCD_NOT_BUILT; }
