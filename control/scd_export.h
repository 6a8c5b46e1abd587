#pragma once
#include "matrixlib/tvr_exception.h"

/// Marks a symbol of the model library as exported; everything else is hidden.
#define SCD_EXPORT __attribute__((visibility("default")))

/// The body of an operation whose behaviour has not been built yet: raises a clear error that
/// names the operation. No such operation ever pretends success.
#define SCD_NOT_BUILT                                                                              \
    throw TVR_Exception("SCD Not Built", "This operation is not built yet", __PRETTY_FUNCTION__,   \
                        __FILE__, __LINE__)

/// Raises a TVR_Exception with the place of the throw.
#define SCD_THROW(name, reason, routine) TVR_THROW(name, reason, routine)
