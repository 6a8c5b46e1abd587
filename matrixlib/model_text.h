#pragma once
#include <iosfwd>
#include <string>

class MatrixManager;

/// The model file text of a manager (format in docs/MATRIX_MANAGER.md).
void WriteModelText(MatrixManager &mgr, std::ostream &os);
/// Writes the model file text to path; throws TVR_ExcpFileError when that fails, leaving no
/// partial file behind.
void WriteModelTextFile(MatrixManager &mgr, const char *path);
/// Counts of variables by state, rows by type, entries, terms by kind and collections.
void WriteModelSummary(MatrixManager &mgr, std::ostream &os);

/// A name in double quotes; backslash, quote and control bytes escaped (\\ \" \xHH).
void AppendQuoted(std::string &out, const char *name);
/// The shortest text that reads back as the same double.
void AppendNumber(std::string &out, double v);
