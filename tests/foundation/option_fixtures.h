// Shared expectations of the foundation tests: the default preferences in listing order, and a
// reader of packed name buffers.
#pragma once
#include <cstring>
#include <string>
#include <vector>

struct OptionText {
    const char *key;
    const char *text;
};

// Every option of a fresh table, in listing order (integers, doubles, strings), as read back.
inline const std::vector<OptionText> kDefaultOptions = {
    {"VARYCRUDERATES", "NO"},
    {"TRACELEVEL", "HIGH"},
    {"EXPOSESEPINDXPARAMS", "NO"},
    {"VARYSEPINDXPARAMS", "YES"},
    {"GENZELKCONSTRAINTS", "YES"},
    {"COMPLETEMATLPORTS", "YES"},
    {"PORTCREATELEVEL", "ZELK"},
    {"EXTERNALSPECSMODE", "DEFAULT"},
    {"GENERATEMODE", "FULL"},
    {"FLOWBASIS", "WEIGHT"},
    {"ASSAYCOMPBASIS", "PERCENT"},
    {"MODELCOMPBASIS", "PERCENT"},
    {"GENOBJFUNC", "NULL"},
    {"GENSQUAREMODEL", "YES"},
    {"DUMMYZELKVARS", "YES"},
    {"RECONERRFORM", "L1"},
    {"ALGBOUNDING", "ZYLO"},
    {"TIGHTBOUNDING", "NO"},
    {"BNDPRODFLOWS", "YES"},
    {"JAC_METHOD", "REGULAR"},
    {"DEFLTFLOWLOBND", "0.000000e+00"},
    {"DEFLTFLOWUPBND", "1.000000e+20"},
    {"TIGHTBOUNDVALUE", "1.000000e+04"},
    {"BNDPRODFLOWPARAM", "1.000000e-02"},
    {"DIBIFUNCRANGE", "0.000000e+00"},
    {"WTCOMPPROPID", "WTPCT"},
    {"VOLCOMPPROPID", "VOLPCT"},
    {"SPGRPROPID", "SPGR"},
    {"SPVOLPROPID", "NOPROPERTY"},
    {"GENTAGPREFIX", "NONE"},
    {"GENTAGSUFFIX", "NONE"},
};

// Splits a buffer of n NUL-terminated entries laid end to end; *used receives the bytes taken.
inline std::vector<std::string> UnpackEntries(const char *buf, int n, size_t *used = nullptr) {
    std::vector<std::string> out;
    const char *p = buf;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(p);
        p += std::strlen(p) + 1;
    }
    if (used) *used = static_cast<size_t>(p - buf);
    return out;
}
