#include "tests/terms/term_fixture.h"

TermFixture::TermFixture() {
    TVRObjectFactory(&m_mgr);
    m_mgr->IAddRef();
    m_mgr->GetModelBuilder(&m_builder);
}

TermFixture::~TermFixture() { m_mgr->IRelease(); }

ILPVariable *TermFixture::Var(const std::string &name, double value, double lo, double hi) {
    ILPVariable *v = nullptr;
    std::string use = name;
    while (m_builder->MakeAddReturnVariableNew(use.c_str(), &v) != 0)
        use = name + "#" + std::to_string(++m_renamed);
    v->SetLowerBound(lo);
    v->SetUpperBound(hi);
    v->SetValue(value);
    return v;
}
