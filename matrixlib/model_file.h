#pragma once
#include "matrixlib/tvr_export.h"

class INonLinearityFactory;
class ITVRMgr;

/// Results of TVRReadModelFile.
enum TVRModelFileResult : int {
    TVR_MODELFILE_OK = 0,
    TVR_MODELFILE_BAD_ARGUMENT = -1, ///< null path or out
    TVR_MODELFILE_CANNOT_OPEN = 1,   ///< the file cannot be opened for reading
    TVR_MODELFILE_BAD_FORMAT = 2,    ///< a malformed or misplaced record, or a truncated file
    TVR_MODELFILE_UNKNOWN_TERM = 3,  ///< a term kind that neither we nor the factory can create
    TVR_MODELFILE_UNKNOWN_NAME = 4,  ///< a record names a variable the file does not define
};

/// Reads a model file written by ITVRMgr::WriteModelFile into a new manager (no reference
/// held, as from TVRObjectFactory) in *out. Product terms are rebuilt as kind 1; other kinds are
/// created by factory (may be null: such terms are then refused). On failure *out = null,
/// nothing is left behind, and *errorLine (when given) holds the 1-based line of the fault.
TVR_EXPORT int TVRReadModelFile(const char *path, ITVRMgr **out,
                                INonLinearityFactory *factory = nullptr, int *errorLine = nullptr);
