#include <gtest/gtest.h>

#include <sstream>

#include "matrixlib/nonlinearity_factory.h"
#include "tests/matrixlib/fixtures.h"
#include "tests/matrixlib/test_factory.h"

namespace {

TEST(FactoryBase, KnowsTheProductTermByIdAndName) {
    auto *f = new NonLinearityFactoryBase();
    short id = 0;
    EXPECT_EQ(f->NameToTypeID("PRODUCT", &id), 0);
    EXPECT_EQ(id, 1);

    INonLinearity *t = nullptr;
    ASSERT_EQ(f->Create(short(1), &t), 0);
    EXPECT_EQ(t->GetType(), 1);
    EXPECT_STREQ(t->GetNonLinearityID(), "PRODUCT");
    EXPECT_EQ(t->NumberOfNLConstants(), 0);
    EXPECT_EQ(t->GetEquationPtr(), nullptr);
    t->Destroy();
    ASSERT_EQ(f->Create("PRODUCT", &t), 0);
    EXPECT_EQ(t->GetType(), 1);
    t->Destroy();

    for (short bad : {short(0), short(2), short(-1), short(91)}) {
        t = reinterpret_cast<INonLinearity *>(1);
        EXPECT_EQ(f->Create(bad, &t), 1) << bad;
        EXPECT_EQ(t, nullptr) << bad;
    }
    for (const char *bad : {"product", "", "DIBIFUNC", static_cast<const char *>(nullptr)}) {
        t = reinterpret_cast<INonLinearity *>(1);
        EXPECT_EQ(f->Create(bad, &t), 1);
        EXPECT_EQ(t, nullptr);
        id = 42;
        EXPECT_EQ(f->NameToTypeID(bad, &id), 1);
        EXPECT_EQ(id, 42);
    }
    EXPECT_EQ(f->Create(short(1), nullptr), 1);
    EXPECT_EQ(f->Create("PRODUCT", nullptr), 1);
    EXPECT_EQ(f->IRelease(), 0);
}

TEST(FactoryBase, DerivedKindsAreCreatedByNameThroughTheVirtualCreate) {
    auto *f = new TestFactory();
    short id = 0;
    EXPECT_EQ(f->NameToTypeID("EXPTERM", &id), 0);
    EXPECT_EQ(id, 77);
    INonLinearity *t = nullptr;
    ASSERT_EQ(f->Create("EXPTERM", &t), 0);
    EXPECT_EQ(t->GetType(), 77);
    EXPECT_NE(dynamic_cast<ExpTerm *>(t), nullptr);
    t->Destroy();
    EXPECT_EQ(f->createdById, 1) << "the name route goes through Create(short)";
    ASSERT_EQ(f->Create("PRODUCT", &t), 0) << "other kinds still reach the base";
    EXPECT_EQ(t->GetType(), 1);
    t->Destroy();

    // A name keeps its first id.
    EXPECT_EQ(f->Register("EXPTERM", 78), 1);
    EXPECT_EQ(f->Register("PRODUCT", 5), 1);
    EXPECT_EQ(f->Register("SECOND", 77), 0) << "two names may share an id";
    EXPECT_EQ(f->Register(nullptr, 3), -1);
    EXPECT_EQ(f->NameToTypeID("EXPTERM", &id), 0);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(f->NameToTypeID("PRODUCT", &id), 0);
    EXPECT_EQ(id, 1);

    std::ostringstream os;
    f->Display(os);
    EXPECT_EQ(os.str(), "PRODUCT 1\nEXPTERM 77\nSECOND 77\n");
    f->IRelease();
}

TEST(FactoryBase, DestroyedWhenTheLastReferenceGoes) {
    int destroyed = 0;
    auto *f = new TestFactory(&destroyed);
    EXPECT_EQ(f->IAddRef(), 2) << "a new factory holds one reference";
    EXPECT_EQ(f->IRelease(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(f->IRelease(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(FactoryBase, CopyHasTheNamesAndItsOwnReference) {
    TestFactory original;
    original.Register("SECOND", 77);
    original.IAddRef();
    auto *copy = new NonLinearityFactoryBase(original);
    short id = 0;
    EXPECT_EQ(copy->NameToTypeID("SECOND", &id), 0);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(copy->IRelease(), 0) << "the copy starts with one reference of its own";

    NonLinearityFactoryBase assigned;
    assigned = original;
    EXPECT_EQ(assigned.NameToTypeID("EXPTERM", &id), 0);
    EXPECT_EQ(assigned.IAddRef(), 2) << "assignment keeps the target's references";
}

} // namespace
