#pragma once
#include <exception>
#include <iosfwd>
#include <string>

#include "matrixlib/tvr_export.h"

/// The exception of the matrix manager and of the model library, thrown by value.
/// Carries a short title (name), a message (reason), the qualified routine name and the
/// source place of the throw. When a stream is given, the exception writes its display
/// to it once, at construction.
class TVR_EXPORT TVR_Exception : public std::exception {
  public:
    TVR_Exception(const char *name, const char *reason, const char *routine, const char *file,
                  int line, std::ostream *os = nullptr);
    TVR_Exception(const TVR_Exception &) = default;
    TVR_Exception &operator=(const TVR_Exception &) = default;
    ~TVR_Exception() override;

    const char *GetExcpName() const { return m_name.c_str(); }
    const char *GetExcpReason() const { return m_reason.c_str(); }
    const char *GetExcpRoutine() const { return m_routine.c_str(); }
    const char *GetExcpFile() const { return m_file.c_str(); }
    int GetExcpLine() const { return m_line; }
    /// Writes "name: reason (routine, file:line)" and a newline.
    void Display(std::ostream &os) const;
    /// "name: reason [routine]".
    const char *what() const noexcept override { return m_what.c_str(); }

  private:
    std::string m_name, m_reason, m_routine, m_file, m_what;
    int m_line;
};

/// A model file or report could not be written.
class TVR_EXPORT TVR_ExcpFileError : public TVR_Exception {
  public:
    using TVR_Exception::TVR_Exception;
    ~TVR_ExcpFileError() override;
};

/// Memory for a model object could not be obtained.
class TVR_EXPORT TVR_ExcpBadAllocation : public TVR_Exception {
  public:
    using TVR_Exception::TVR_Exception;
    ~TVR_ExcpBadAllocation() override;
};

/// Throws a TVR_Exception (or a class derived from it) that records the place of the throw.
#define TVR_THROW_AS(cls, name, reason, routine)                                                   \
    throw cls((name), (reason), (routine), __FILE__, __LINE__)
#define TVR_THROW(name, reason, routine) TVR_THROW_AS(TVR_Exception, name, reason, routine)
