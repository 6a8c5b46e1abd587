#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "matrixlib/tvr_exception.h"

namespace {

TEST(Exception, CarriesItsTextsAndPlaceAndDisplaysOnceOnItsStream) {
    std::ostringstream log;
    const int line = 42;
    try {
        throw TVR_ExcpFileError("Model File Error", "Cannot open x", "Mgr::Write", "mgr.cpp", line,
                                &log);
    } catch (const std::exception &base) {
        const auto *e = dynamic_cast<const TVR_Exception *>(&base);
        ASSERT_NE(e, nullptr) << "derived errors are TVR_Exceptions";
        EXPECT_STREQ(e->GetExcpName(), "Model File Error");
        EXPECT_STREQ(e->GetExcpReason(), "Cannot open x");
        EXPECT_STREQ(e->GetExcpRoutine(), "Mgr::Write");
        EXPECT_STREQ(e->GetExcpFile(), "mgr.cpp");
        EXPECT_EQ(e->GetExcpLine(), line);
        EXPECT_STREQ(base.what(), "Model File Error: Cannot open x [Mgr::Write]");
        const std::string shown = "Model File Error: Cannot open x (Mgr::Write, mgr.cpp:42)\n";
        EXPECT_EQ(log.str(), shown) << "written once, when thrown";
        std::ostringstream again;
        e->Display(again);
        EXPECT_EQ(again.str(), shown);
    }

    // Null texts are empty; the throw macro records where it was used.
    try {
        TVR_THROW_AS(TVR_ExcpBadAllocation, nullptr, "no memory", nullptr);
    } catch (const TVR_Exception &e) {
        EXPECT_STREQ(e.GetExcpName(), "");
        EXPECT_STREQ(e.GetExcpRoutine(), "");
        EXPECT_STREQ(e.what(), ": no memory []");
        EXPECT_STREQ(e.GetExcpFile(), __FILE__);
        EXPECT_GT(e.GetExcpLine(), 0);
    }
}

} // namespace
