// The matrix manager the model object creates on first need and the one reference it holds.
#include <gtest/gtest.h>

#include <string>

#include "control/xcrudedist.h"
#include "matrixlib/itvr_mgr.h"

namespace {

TEST(Manager, GetTVRModelCreatesTheNamedManagerOnce) {
    ISCDControl *h = nullptr;
    ASSERT_EQ(CCrudeDistMdl::CreateSCDControlInstance(&h), 1);
    ITVRMgr *first = nullptr, *second = nullptr;
    ASSERT_EQ(h->GetTVRModel(&first), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetName()), "CrudeDist");
    ASSERT_EQ(h->GetTVRModel(&second), 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(h->GetTVRModel(nullptr), -1);
    h->DestroySCDInstance();
}

// The object holds exactly one reference on the manager it made and gives it up when
// destroyed; an object that never asked for a manager releases none.
TEST(Manager, ObjectReleasesOnlyTheReferenceItHolds) {
    ISCDControl *a = nullptr;
    ASSERT_EQ(CCrudeDistMdl::CreateSCDControlInstance(&a), 1);
    ITVRMgr *mgr = nullptr;
    ASSERT_EQ(a->GetTVRModel(&mgr), 0);
    ASSERT_EQ(mgr->IAddRef(), 2); // the object's reference and the host's own

    ISCDControl *b = nullptr;
    ASSERT_EQ(CCrudeDistMdl::CreateSCDControlInstance(&b), 1);
    b->DestroySCDInstance();
    EXPECT_EQ(mgr->IAddRef(), 3);
    EXPECT_EQ(mgr->IRelease(), 2);

    a->DestroySCDInstance();
    EXPECT_EQ(std::string(mgr->GetName()), "CrudeDist"); // still alive for the host
    EXPECT_EQ(mgr->IRelease(), 0);
}

} // namespace
