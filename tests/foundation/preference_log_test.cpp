// The preference log line of the model object.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "control/xcrudedist.h"

namespace {

std::string Line(const char *key, const char *value) {
    return std::string("* Setting Preference/Option : ") + key + " : " + value + "\n";
}

TEST(PreferenceLog, WritesOneLineForEverySetAcceptedOrNot) {
    CCrudeDistMdl m; // TRACELEVEL is HIGH by default
    std::ostringstream log;
    m.SetLogStream(&log);
    EXPECT_EQ(m.SetCrudeMdlPreference("FLOWBASIS", "VOLUME"), 0);
    EXPECT_EQ(m.SetCrudeMdlPreference("FLOWBASIS", "volume"), -1);
    EXPECT_EQ(m.SetCrudeMdlPreference("NOSUCHKEY", "x y"), -1);
    EXPECT_EQ(log.str(),
              Line("FLOWBASIS", "VOLUME") + Line("FLOWBASIS", "volume") + Line("NOSUCHKEY", "x y"));
}

// The line is written before the change: lowering TRACELEVEL to NONE still logs itself, and
// raising it again from NONE does not.
TEST(PreferenceLog, TraceLevelGatesByItsValueBeforeTheChange) {
    CCrudeDistMdl m;
    std::ostringstream log;
    m.SetLogStream(&log);
    ASSERT_EQ(m.SetCrudeMdlPreference("TRACELEVEL", "NONE"), 0);
    ASSERT_EQ(m.SetCrudeMdlPreference("FLOWBASIS", "VOLUME"), 0);
    ASSERT_EQ(m.SetCrudeMdlPreference("NOSUCHKEY", "YES"), -1);
    ASSERT_EQ(m.SetCrudeMdlPreference("TRACELEVEL", "LOW"), 0);
    ASSERT_EQ(m.SetCrudeMdlPreference("GENOBJFUNC", "YES"), 0);
    EXPECT_EQ(log.str(), Line("TRACELEVEL", "NONE") + Line("GENOBJFUNC", "YES"));
}

TEST(PreferenceLog, NothingIsWrittenWithoutALogStream) {
    CCrudeDistMdl m;
    std::ostringstream log;
    m.SetLogStream(&log);
    m.SetLogStream(nullptr);
    EXPECT_EQ(m.SetCrudeMdlPreference("FLOWBASIS", "VOLUME"), 0);
    EXPECT_EQ(m.SetCrudeMdlPreference("NOSUCHKEY", "YES"), -1);
    EXPECT_EQ(log.str(), "");
    std::string v;
    EXPECT_EQ(m.GetCrudeMdlPreference("FLOWBASIS", v), 0);
    EXPECT_EQ(v, "VOLUME");
}

TEST(PreferenceLog, NullKeyOrValueIsRefusedWithoutALine) {
    CCrudeDistMdl m;
    std::ostringstream log;
    m.SetLogStream(&log);
    EXPECT_EQ(m.SetCrudeMdlPreference(nullptr, "YES"), -1);
    EXPECT_EQ(m.SetCrudeMdlPreference("FLOWBASIS", nullptr), -1);
    EXPECT_EQ(log.str(), "");
    std::string v = "kept";
    EXPECT_EQ(m.GetCrudeMdlPreference(nullptr, v), -1);
    EXPECT_EQ(v, "kept");
}

} // namespace
