// Container of pure-component products.
#include "config/column_pure_comp_prod_set.h"

#include "config/column_pure_comp_prod.h"

CColumnPureCompProdSet::CColumnPureCompProdSet() = default;
CColumnPureCompProdSet::~CColumnPureCompProdSet() = default;

void CColumnPureCompProdSet::AddPureCompProd(CColumnPureCompProd *p) {
    if (!p) return;
    m_List.Add(p);
    try {
        m_ByName.Insert(p->GetName(), p);
        m_ById.Insert(p->GetID(), p);
    } catch (...) {
        // Undone whole: the set is unchanged and p stays the caller's.
        m_ByName.Remove(p);
        m_ById.Remove(p);
        m_List.DropLast();
        throw;
    }
}
CColumnPureCompProd *CColumnPureCompProdSet::GetPureCompProdByName(const char *name) {
    return m_ByName.Find(name);
}
CColumnPureCompProd *CColumnPureCompProdSet::GetPureCompProdByID(int id) { return m_ById.Find(id); }
int CColumnPureCompProdSet::GetUniquePureCompProdID() {
    return m_ById.NextUniqueId(m_List.Count());
}
STLListWrapper<CColumnPureCompProd *> *CColumnPureCompProdSet::PureCompProdList() {
    return &m_List;
}
