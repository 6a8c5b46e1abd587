// The scd command, run as a host would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/foundation/option_fixtures.h"

namespace {

struct CliRun {
    int status;
    std::string out;
};

// Runs scd with args; redirect chooses which stream is captured ("2>/dev/null" keeps stdout).
CliRun RunScd(const std::string &args, const char *redirect = "2>/dev/null") {
    const std::string cmd = std::string("'") + SCD_CLI_PATH + "' " + args + " " + redirect;
    CliRun r{-1, {}};
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(Cli, HelpAndVersion) {
    CliRun help = RunScd("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: scd", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("options"), std::string::npos);

    CliRun version = RunScd("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("scd [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
}

TEST(Cli, OptionsListsEveryDefaultInOrder) {
    CliRun r = RunScd("options");
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 31u) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream fields(lines[i]);
        std::string key, value, extra;
        fields >> key >> value >> extra;
        EXPECT_EQ(key, kDefaultOptions[i].key) << lines[i];
        EXPECT_EQ(value, kDefaultOptions[i].text) << lines[i];
        EXPECT_EQ(extra, "") << lines[i];
    }
}

TEST(Cli, UsageErrorsExitWithTwoAndSayWhy) {
    const struct {
        const char *args, *message;
    } cases[] = {
        {"", "usage: scd"},
        {"frobnicate", "unknown command 'frobnicate'"},
        {"options extra", "unexpected argument 'extra'"},
    };
    for (const auto &c : cases) {
        CliRun r = RunScd(c.args, "2>&1 1>/dev/null");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

} // namespace
