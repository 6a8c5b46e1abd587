#pragma once
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "matrixlib/tvr_export.h"

class INonLinearity;

/// Cached-evaluation registry a host may hand to a factory; stored, not used by our manager.
class TVR_EXPORT INLModelExtCachedEvalRegistration {
  public:
    virtual ~INLModelExtCachedEvalRegistration();
};

/// Creates nonlinear terms by kind id or by registered name. Slot order is fixed.
class TVR_EXPORT INonLinearityFactory {
  public:
    virtual ~INonLinearityFactory(); // 0
    /// Creates a term of kind id into *out (the caller owns it; Destroy() frees it). 0 on
    /// success; 1 (and *out = null) for an unknown id or a null out.
    virtual int Create(short id, INonLinearity **out) = 0; // 1
    /// Creates a term by registered name through Create(short). 1 for an unknown name.
    virtual int Create(const char *name, INonLinearity **out) = 0; // 2
    /// The id registered for name: 0 and *id set, or 1 when the name is unknown.
    virtual int NameToTypeID(const char *name, short *id) = 0;                      // 3
    virtual void SetExtCacheEvalRegistry(INLModelExtCachedEvalRegistration *r) = 0; // 4
    virtual void Display(std::ostream &os) = 0;                                     // 5
    /// Reference counting: a new factory holds one reference; IRelease to 0 destroys it.
    virtual int IAddRef() = 0;  // 6
    virtual int IRelease() = 0; // 7

  protected:
    virtual void Destroy() = 0;                                      // 8
    virtual int AddNonLinearityName(const char *name, short id) = 0; // 9
};

/// The matrix manager's factory: knows kind 1 ("PRODUCT"); derived factories add kinds.
class TVR_EXPORT NonLinearityFactoryBase : public INonLinearityFactory {
  public:
    NonLinearityFactoryBase();
    NonLinearityFactoryBase(const NonLinearityFactoryBase &other);
    NonLinearityFactoryBase &operator=(const NonLinearityFactoryBase &other);
    ~NonLinearityFactoryBase() override;

    int Create(short id, INonLinearity **out) override;
    int Create(const char *name, INonLinearity **out) override;
    int NameToTypeID(const char *name, short *id) override;
    void SetExtCacheEvalRegistry(INLModelExtCachedEvalRegistration *r) override { m_registry = r; }
    /// One line per registered name: "name id".
    void Display(std::ostream &os) override;
    int IAddRef() override;
    int IRelease() override;

  protected:
    void Destroy() override;
    /// Registers name for id: 0; a name already registered keeps its first id (1); a null or
    /// empty name is refused (-1).
    int AddNonLinearityName(const char *name, short id) override;

  private:
    std::vector<std::pair<std::string, short>> m_names;
    INLModelExtCachedEvalRegistration *m_registry = nullptr;
    int m_refs = 1;
};
