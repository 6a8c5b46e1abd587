#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "matrixlib/tvr_export.h"

class ILPEquation;
class ILPNonZero;
class ILPVariable;

/// A constant argument of a nonlinear term.
class TVR_EXPORT INLConstant {
  public:
    virtual ~INLConstant();
    virtual double GetValue() const = 0;
    virtual void SetValue(double v) = 0;
};

/// The plain constant; terms own the constants attached to them.
class TVR_EXPORT NLConstant : public INLConstant {
  public:
    explicit NLConstant(double v = 0.0) : m_value(v) {}
    ~NLConstant() override;
    double GetValue() const override { return m_value; }
    void SetValue(double v) override { m_value = v; }

  private:
    double m_value;
};

/// A nonlinear term of one row. Its value is added to the row's residual; its TermJacobian
/// writes the derivative with respect to each unique variable into the nonzero stored for that
/// variable. Variables, unique variables, constants and nonzero references keep attachment
/// order, and the First/Next cursors walk them in that order.
///
/// Slot order of the virtual operations (the deleting destructor first) is fixed: hosts and
/// derived terms rely on it.
class TVR_EXPORT INonLinearity {
  public:
    virtual ~INonLinearity(); // 0
    /// Destroys the term (delete this).
    virtual void Destroy() = 0;           // 1
    virtual void SetIndex(int index) = 0; // 2
    virtual int GetIndex() const = 0;     // 3
    /// Kind of the term: 1 product term, 91..94 the model library's terms.
    virtual short GetType() const = 0;                 // 4
    virtual const char *GetNonLinearityID() const = 0; // 5
    virtual void SetEquationPtr(ILPEquation *eq) = 0;  // 6
    virtual ILPEquation *GetEquationPtr() const = 0;   // 7
    /// Appends v to the variables (and to the unique variables when it is new there).
    /// Returns 1 when v was new among the unique variables, 0 otherwise; null is ignored (-1).
    virtual int AddVariableObject(ILPVariable *v) = 0; // 8
    virtual ILPVariable *FrstVar() = 0;                // 9
    virtual ILPVariable *NextVar() = 0;                // 10
    virtual ILPVariable *FrstUniqueVar() = 0;          // 11
    virtual ILPVariable *NextUniqueVar() = 0;          // 12
    /// Appends a constant object; the term takes ownership (null and repeats are ignored).
    virtual void AddNLConstantObject(INLConstant *c) = 0; // 13
    /// Appends a new constant of value v, owned by the term, and returns it.
    virtual INLConstant *AddNLConstantObject(double v) = 0; // 14
    virtual INLConstant *FrstNLConst() = 0;                 // 15
    virtual INLConstant *NextNLConst() = 0;                 // 16
    virtual int NumberOfVariableTerms() const = 0;          // 17
    virtual int NumberOfUniqueVariableEntries() const = 0;  // 18
    virtual int NumberOfNLConstants() const = 0;            // 19
    /// Appends the nonzero of the next unique variable (null and repeats are ignored). The term
    /// deletes the derivative slots that AddTermVariable made for it; any other nonzero (a row's
    /// linear entry, another term's slot) stays its owner's.
    virtual void StoreNonZeroReference(ILPNonZero *nz) = 0; // 20
    virtual ILPNonZero *FrstNZ() = 0;                       // 21
    virtual ILPNonZero *NextNZ() = 0;                       // 22
    /// Value of the term at the variables' current values.
    virtual double EvaluateTerm() = 0; // 23
    /// Adds the value to sum and returns the value.
    virtual double EvaluateTermAndAdd(double &sum) = 0; // 24
    /// TermJacobian(), then one line per nonzero: variable name and coefficient.
    virtual void TermJacobian(std::ostream &os) = 0; // 25
    /// Writes d(term)/d(unique variable k) into nonzero k.
    virtual void TermJacobian() = 0; // 26
    /// An inactive term contributes nothing to residuals and Jacobians.
    virtual void DeActivate() = 0;                                // 27
    virtual void Activate() = 0;                                  // 28
    virtual bool Active() const = 0;                              // 29
    virtual void AddRelatedNonlinearityRef(INonLinearity *t) = 0; // 30
    virtual INonLinearity *FrstRelatedNonlinearityRef() = 0;      // 31
    virtual INonLinearity *NextRelatedNonlinearityRef() = 0;      // 32
    virtual void AddRelatedVariableRef(ILPVariable *v) = 0;       // 33
    virtual ILPVariable *FrstRelatedVariableRef() = 0;            // 34
    virtual ILPVariable *NextRelatedVariableRef() = 0;            // 35
    virtual void AddNonlinearityRef(INonLinearity *t) = 0;        // 36
    /// Appends the names of the variables, comma separated, to s.
    virtual void ConcatVarListNames(std::string &s) = 0; // 37
    /// Sets the numeric format (see NonLinearity::SetNumericFormat), then copies the text of
    /// TermString(string&) into buf: at most len - 1 characters and a NUL (nothing when len < 1).
    virtual void TermString(const char *format, char *buf, int len) = 0; // 38
    /// One-line text of the term.
    virtual void TermString(std::string &s) = 0; // 39
    virtual void Display(std::ostream &os) = 0;  // 40
    /// True when other has the same kind, the same variables and the same constant values.
    virtual bool Compare(INonLinearity *other) = 0; // 41
    virtual bool BeenDiffed() const = 0;            // 42
    virtual void SetDiffed(bool b) = 0;             // 43
    virtual int GetBlkMember() const = 0;           // 44
    virtual void SetBlkMember(int b) = 0;           // 45
    /// Sets the value of the first constant (the coefficient of a product term); a term
    /// without constants gets it as its first one.
    virtual void setFrstConstVal(double v) = 0;            // 46
    virtual INonLinearity *GetNonlinearityRef() const = 0; // 47
};

/// Base implementation of every term. Derived terms override EvaluateTerm, TermJacobian,
/// TermString(string&) and Display, and read their arguments through the protected accessors.
class TVR_EXPORT NonLinearity : public INonLinearity {
  public:
    NonLinearity(short type, const char *id);
    NonLinearity(const NonLinearity &other);
    NonLinearity &operator=(const NonLinearity &other);
    ~NonLinearity() override;

    void Destroy() override;
    void SetIndex(int index) override { m_index = index; }
    int GetIndex() const override { return m_index; }
    short GetType() const override { return m_type; }
    const char *GetNonLinearityID() const override { return m_id.c_str(); }
    void SetEquationPtr(ILPEquation *eq) override { m_equation = eq; }
    ILPEquation *GetEquationPtr() const override { return m_equation; }
    int AddVariableObject(ILPVariable *v) override;
    ILPVariable *FrstVar() override;
    ILPVariable *NextVar() override;
    ILPVariable *FrstUniqueVar() override;
    ILPVariable *NextUniqueVar() override;
    void AddNLConstantObject(INLConstant *c) override;
    INLConstant *AddNLConstantObject(double v) override;
    INLConstant *FrstNLConst() override;
    INLConstant *NextNLConst() override;
    int NumberOfVariableTerms() const override { return static_cast<int>(m_vars.size()); }
    int NumberOfUniqueVariableEntries() const override { return static_cast<int>(m_unique.size()); }
    int NumberOfNLConstants() const override { return static_cast<int>(m_consts.size()); }
    void StoreNonZeroReference(ILPNonZero *nz) override;
    ILPNonZero *FrstNZ() override;
    ILPNonZero *NextNZ() override;
    /// The base term has the value 0.
    double EvaluateTerm() override;
    double EvaluateTermAndAdd(double &sum) override;
    void TermJacobian(std::ostream &os) override;
    /// The base term writes 0 into every nonzero.
    void TermJacobian() override;
    void DeActivate() override { m_active = false; }
    void Activate() override { m_active = true; }
    bool Active() const override { return m_active; }
    void AddRelatedNonlinearityRef(INonLinearity *t) override;
    INonLinearity *FrstRelatedNonlinearityRef() override;
    INonLinearity *NextRelatedNonlinearityRef() override;
    void AddRelatedVariableRef(ILPVariable *v) override;
    ILPVariable *FrstRelatedVariableRef() override;
    ILPVariable *NextRelatedVariableRef() override;
    void AddNonlinearityRef(INonLinearity *t) override { m_ref = t; }
    void ConcatVarListNames(std::string &s) override;
    void TermString(const char *format, char *buf, int len) override;
    /// "<id>( var1, var2, ... )" with the first constant in front in the numeric format.
    void TermString(std::string &s) override;
    /// "TERM <id> <type> ROW <name>", the variables, the constants, one per line.
    void Display(std::ostream &os) override;
    bool Compare(INonLinearity *other) override;
    bool BeenDiffed() const override { return m_diffed; }
    void SetDiffed(bool b) override { m_diffed = b; }
    int GetBlkMember() const override { return m_blk; }
    void SetBlkMember(int b) override { m_blk = b; }
    void setFrstConstVal(double v) override;
    INonLinearity *GetNonlinearityRef() const override { return m_ref; }

    /// The format used for numbers in the text forms.
    const char *NumericFormat() const { return m_numFormat; }
    /// Accepts a printf format with exactly one floating-point conversion (%e %E %f %F %g %G,
    /// optional flags, width and precision of at most two digits each, no length modifier) of
    /// at most 9 characters; plain text and "%%" may surround it. Anything else (null included)
    /// restores DefaultNumericFormat() ("% #8.4e"). Returns true when accepted.
    bool SetNumericFormat(const char *format);
    static const char *DefaultNumericFormat();

  protected:
    /// Argument access for derived terms (no allocation, no cursor change).
    std::size_t VarCount() const { return m_vars.size(); }
    ILPVariable *Var(std::size_t i) const { return m_vars[i]; }
    std::size_t ConstCount() const { return m_consts.size(); }
    double ConstValue(std::size_t i) const;
    INLConstant *Const(std::size_t i) const { return m_consts[i]; }
    std::size_t NZCount() const { return m_nzs.size(); }
    ILPNonZero *NZ(std::size_t i) const { return m_nzs[i]; }
    std::size_t UniqueVarCount() const { return m_unique.size(); }
    ILPVariable *UniqueVar(std::size_t i) const { return m_unique[i]; }
    /// Text of one number in the numeric format.
    std::string FormatNumber(double v) const;

  private:
    void Release();
    void CopyFrom(const NonLinearity &other);

    short m_type;
    std::string m_id;
    int m_index = -1;
    ILPEquation *m_equation = nullptr;
    std::vector<ILPVariable *> m_vars, m_unique;
    std::vector<INLConstant *> m_consts; // owned
    std::vector<ILPNonZero *> m_nzs;     // owned
    std::vector<INonLinearity *> m_relTerms;
    std::vector<ILPVariable *> m_relVars;
    INonLinearity *m_ref = nullptr;
    std::size_t m_varCur = 0, m_uniqueCur = 0, m_constCur = 0, m_nzCur = 0, m_relTermCur = 0,
                m_relVarCur = 0;
    bool m_active = true, m_diffed = false;
    int m_blk = 0;
    char m_numFormat[10];
};

/// Built-in term kind 1: first constant (the coefficient) x product of the variables, in order.
/// A variable attached twice enters squared; a term without constants has coefficient 1.
/// Each derivative slot receives the derivative for its own variable (GetNZVariable).
class TVR_EXPORT NonLinearityProduct : public NonLinearity {
  public:
    NonLinearityProduct();
    ~NonLinearityProduct() override;
    double EvaluateTerm() override;
    void TermJacobian() override;
    using NonLinearity::TermJacobian;
};
