#include "matrixlib/tvr_exception.h"

#include <ostream>

TVR_Exception::TVR_Exception(const char *name, const char *reason, const char *routine,
                             const char *file, int line, std::ostream *os)
    : m_name(name ? name : ""), m_reason(reason ? reason : ""), m_routine(routine ? routine : ""),
      m_file(file ? file : ""), m_line(line) {
    m_what = m_name + ": " + m_reason + " [" + m_routine + "]";
    if (os) Display(*os);
}

TVR_Exception::~TVR_Exception() = default;
TVR_ExcpFileError::~TVR_ExcpFileError() = default;
TVR_ExcpBadAllocation::~TVR_ExcpBadAllocation() = default;

void TVR_Exception::Display(std::ostream &os) const {
    os << m_name << ": " << m_reason << " (" << m_routine << ", " << m_file << ":" << m_line
       << ")\n";
}
