#pragma once
#include "matrixlib/nonlinearity_factory.h"
#include "tests/matrixlib/fixtures.h"

/// A factory that adds ExpTerm as kind 77 ("EXPTERM") and counts its work.
class TestFactory : public NonLinearityFactoryBase {
  public:
    explicit TestFactory(int *destroyed = nullptr) : m_destroyed(destroyed) {
        AddNonLinearityName("EXPTERM", 77);
    }
    int Create(short id, INonLinearity **out) override {
        if (id != 77) return NonLinearityFactoryBase::Create(id, out);
        ++createdById;
        *out = new ExpTerm();
        return 0;
    }
    using NonLinearityFactoryBase::Create;
    int Register(const char *name, short id) { return AddNonLinearityName(name, id); }
    int createdById = 0;

  protected:
    void Destroy() override {
        if (m_destroyed) ++*m_destroyed;
        NonLinearityFactoryBase::Destroy();
    }

  private:
    int *m_destroyed;
};
