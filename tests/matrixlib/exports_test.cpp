#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <set>
#include <string>

#include "matrixlib/itvr_mgr.h"

namespace {

// The classes and functions the library's public headers mark TVR_EXPORT.
const std::set<std::string> kExported = {
    "ILPEquation",
    "ILPNonZero",
    "ILPVariable",
    "ILPVariableCollection",
    "INLConstant",
    "NLConstant",
    "INonLinearity",
    "NonLinearity",
    "NonLinearityProduct",
    "INLModelExtCachedEvalRegistration",
    "INonLinearityFactory",
    "NonLinearityFactoryBase",
    "ITVRVariableTable",
    "ITVREquationTable",
    "ITVRMgr",
    "ITVRModelBuilder",
    "TVR_Exception",
    "TVR_ExcpFileError",
    "TVR_ExcpBadAllocation",
    "TVRReadModelFile",
};

// The outermost name of a mangled symbol ("std" for the standard library and its helpers), or
// "" when it cannot be told.
std::string OuterName(const std::string &sym) {
    std::size_t i = 2; // after "_Z"
    auto at = [&](const char *p) { return sym.compare(i, std::strlen(p), p) == 0; };
    if (at("TV") || at("TI") || at("TS")) {
        i += 2;
    } else if (at("Th") || at("Tv")) { // thunks: offsets, each ended by '_'
        const int offsets = sym[i + 1] == 'h' ? 1 : 2;
        for (int k = 0; k < offsets; ++k)
            if ((i = sym.find('_', i + 1)) == std::string::npos) return "";
        ++i;
    } else if (at("Z")) { // a local entity: named by its enclosing function
        ++i;
    }
    if (at("N")) ++i;
    while (i < sym.size() && std::strchr("KVrRO", sym[i]))
        ++i;
    if (sym.size() > i + 1 && sym[i] == 'S' && std::strchr("tabsiod", sym[i + 1])) return "std";
    std::size_t len = 0, j = i;
    while (j < sym.size() && std::isdigit(static_cast<unsigned char>(sym[j])))
        len = len * 10 + static_cast<std::size_t>(sym[j++] - '0');
    if (j == i || j + len > sym.size()) return "";
    const std::string name = sym.substr(j, len);
    return name == "__gnu_cxx" ? "std" : name;
}

// Everything the library exports is ours (TVR_EXPORT) or a weak instantiation of a standard
// template that our exported code uses; the one plain C name is TVRObjectFactory.
TEST(Exports, OnlyTheMarkedClassesAndStandardInstantiations) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&TVRObjectFactory), &info), 0);
    const std::string cmd = std::string("nm -D --defined-only '") + info.dli_fname + "'";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> plain, seen;
    char line[8192];
    while (std::fgets(line, sizeof line, p)) {
        char type = 0;
        char name[8000];
        if (std::sscanf(line, "%*s %c %7999s", &type, name) != 2) continue;
        const std::string n = name;
        if (n.rfind("__", 0) == 0 || n == "_init" || n == "_fini") continue; // toolchain
        if (n.rfind("_Z", 0) != 0) {
            plain.insert(n);
            continue;
        }
        const std::string outer = OuterName(n);
        if (outer == "std") {
            EXPECT_TRUE(type == 'W' || type == 'V' || type == 'u')
                << "strong standard-library symbol " << n << " (" << type << ")";
        } else {
            EXPECT_TRUE(kExported.count(outer)) << "not an exported class: " << n;
            seen.insert(outer);
        }
    }
    ASSERT_EQ(pclose(p), 0) << cmd;
    EXPECT_EQ(plain, std::set<std::string>{"TVRObjectFactory"});
    EXPECT_EQ(seen, kExported) << "every exported class is in the library";
}

} // namespace
