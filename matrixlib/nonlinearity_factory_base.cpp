#include "matrixlib/nonlinearity_factory.h"

#include <cstring>
#include <ostream>

#include "matrixlib/nonlinearity.h"
#include "matrixlib/tvr_codes.h"

NonLinearityFactoryBase::NonLinearityFactoryBase() {
    AddNonLinearityName("PRODUCT", TVR_TERM_PRODUCT);
}

// A copy is a new factory: it shares the names and the registry, and holds its own reference.
NonLinearityFactoryBase::NonLinearityFactoryBase(const NonLinearityFactoryBase &other)
    : INonLinearityFactory(other), m_names(other.m_names), m_registry(other.m_registry) {}

NonLinearityFactoryBase &NonLinearityFactoryBase::operator=(const NonLinearityFactoryBase &other) {
    m_names = other.m_names;
    m_registry = other.m_registry;
    return *this;
}

NonLinearityFactoryBase::~NonLinearityFactoryBase() = default;

int NonLinearityFactoryBase::Create(short id, INonLinearity **out) {
    if (!out) return 1;
    *out = id == TVR_TERM_PRODUCT ? new NonLinearityProduct() : nullptr;
    return *out ? 0 : 1;
}

int NonLinearityFactoryBase::Create(const char *name, INonLinearity **out) {
    short id = 0;
    if (NameToTypeID(name, &id) != 0) {
        if (out) *out = nullptr;
        return 1;
    }
    return Create(id, out);
}

int NonLinearityFactoryBase::NameToTypeID(const char *name, short *id) {
    if (!name) return 1;
    for (const auto &entry : m_names) {
        if (entry.first == name) {
            if (id) *id = entry.second;
            return 0;
        }
    }
    return 1;
}

void NonLinearityFactoryBase::Display(std::ostream &os) {
    for (const auto &entry : m_names)
        os << entry.first << ' ' << entry.second << '\n';
}

int NonLinearityFactoryBase::IAddRef() { return ++m_refs; }

int NonLinearityFactoryBase::IRelease() {
    if (m_refs > 0) --m_refs;
    if (m_refs > 0) return m_refs;
    Destroy();
    return 0;
}

void NonLinearityFactoryBase::Destroy() { delete this; }

int NonLinearityFactoryBase::AddNonLinearityName(const char *name, short id) {
    if (!name || !*name) return -1;
    short existing = 0;
    if (NameToTypeID(name, &existing) == 0) return 1;
    m_names.emplace_back(name, id);
    return 0;
}
