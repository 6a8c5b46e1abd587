// The scd command: a small host of the model library, driven through the flat exports only.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "control/scd_flat.h"

#ifndef SCD_VERSION
#define SCD_VERSION "0.0.0"
#endif

namespace {
void PrintHelp(std::FILE *out) {
    std::fprintf(out, "usage: scd [--help] [--version] <command>\n\n"
                      "commands:\n"
                      "  options   create a unit model and list every preference with its value\n");
}

int ListOptions() {
    ISCDControl *h = nullptr;
    if (XSCDcreate(&h) != 0 || !h) {
        std::fprintf(stderr, "scd: could not create a model object\n");
        return 1;
    }
    int n = GetOptionTableCount(h);
    if (n <= 0) {
        std::fprintf(stderr, "scd: the model has no preferences (%d)\n", n);
        XSCDdestroy(h);
        return 1;
    }
    std::vector<char> keys(static_cast<size_t>(n) * 61 + 1, '\0'), values(keys.size(), '\0');
    int rc = GetOptionTableEntries(h, keys.data(), values.data());
    if (rc != 0) {
        std::fprintf(stderr, "scd: listing the preferences failed (%d)\n", rc);
        XSCDdestroy(h);
        return 1;
    }
    const char *k = keys.data(), *v = values.data();
    for (int i = 0; i < n; ++i) {
        std::printf("%-22s %s\n", k, v);
        k += std::strlen(k) + 1;
        v += std::strlen(v) + 1;
    }
    XSCDdestroy(h);
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        PrintHelp(stderr);
        return 2;
    }
    std::string cmd = argv[1];
    if (argc > 2) {
        std::fprintf(stderr, "scd: unexpected argument '%s' (see scd --help)\n", argv[2]);
        return 2;
    }
    if (cmd == "--help" || cmd == "-h") {
        PrintHelp(stdout);
        return 0;
    }
    if (cmd == "--version") {
        std::printf("scd %s\n", SCD_VERSION);
        return 0;
    }
    if (cmd == "options") {
        try {
            return ListOptions();
        } catch (const std::exception &e) { // the library's errors reach its host as exceptions
            std::fprintf(stderr, "scd: %s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "scd: unknown command '%s' (see scd --help)\n", cmd.c_str());
    return 2;
}
