#include <gtest/gtest.h>

#include <sstream>

#include "terms/nonlinearity_factory_extended.h"
#include "tests/terms/term_fixture.h"

TEST(NonLinearityFactoryExtended, CreatesTheFourKindsById) {
    NonLinearityFactoryExtended factory;
    struct Case {
        short id;
        const char *ident;
    } cases[] = {
        {91, "DIBIFUNC"}, {92, "DIBIFUNCX"}, {93, "SIMDISTINTRP"}, {94, "SIMDISTINTRPFVT"}};
    for (const Case &c : cases) {
        INonLinearity *raw = nullptr;
        ASSERT_EQ(factory.Create(c.id, &raw), 0) << c.id;
        TermPtr<INonLinearity> term(raw);
        ASSERT_NE(term, nullptr);
        EXPECT_EQ(term->GetType(), c.id);
        EXPECT_STREQ(term->GetNonLinearityID(), c.ident);
        EXPECT_EQ(term->NumberOfVariableTerms(), 0);
        EXPECT_EQ(term->NumberOfNLConstants(), 0);
        EXPECT_EQ(term->GetEquationPtr(), nullptr);
    }
    EXPECT_EQ(factory.Create(short(91), nullptr), 1);
}

TEST(NonLinearityFactoryExtended, RegistersThreeNamesAfterTheBaseNames) {
    NonLinearityFactoryExtended factory;
    NonLinearityFactoryBase base;
    std::ostringstream ours, theirs;
    factory.Display(ours);
    base.Display(theirs);
    EXPECT_EQ(ours.str(), theirs.str() + "DIBIFUNC 91\nXDIBIFUNC 92\nSIMDISTINTRP 93\n");

    short id = 0;
    for (const char *unknown : {"DIBIFUNCX", "SIMDISTINTRPFVT", "XDIBIFUNCX"})
        EXPECT_EQ(factory.NameToTypeID(unknown, &id), 1) << unknown;

    INonLinearity *raw = nullptr;
    ASSERT_EQ(factory.Create("XDIBIFUNC", &raw), 0);
    TermPtr<INonLinearity> term(raw);
    EXPECT_EQ(term->GetType(), 92);
    EXPECT_STREQ(term->GetNonLinearityID(), "DIBIFUNCX");
    EXPECT_EQ(factory.Create("SIMDISTINTRPFVT", &raw), 1);
    EXPECT_EQ(raw, nullptr);

    NonLinearityFactoryExtended copy(factory), assigned;
    assigned = factory;
    for (NonLinearityFactoryExtended *f : {&copy, &assigned}) {
        std::ostringstream os;
        f->Display(os);
        EXPECT_EQ(os.str(), ours.str());
    }
}

TEST(NonLinearityFactoryExtended, OtherIdsGoToTheBaseUnchanged) {
    NonLinearityFactoryExtended factory;
    NonLinearityFactoryBase base;
    INonLinearity *const untouched = reinterpret_cast<INonLinearity *>(&base);
    for (short id : {short(90), short(95), short(0), short(-91)}) {
        INonLinearity *ours = untouched, *theirs = untouched; // the base clears an unknown id
        EXPECT_EQ(factory.Create(id, &ours), base.Create(id, &theirs)) << id;
        EXPECT_EQ(ours, theirs) << id;
    }
    // A kind the base knows comes back as the base makes it.
    INonLinearity *raw = nullptr;
    ASSERT_EQ(factory.Create(short(1), &raw), 0);
    TermPtr<INonLinearity> product(raw);
    EXPECT_EQ(product->GetType(), 1);
    ASSERT_EQ(factory.Create("PRODUCT", &raw), 0);
    TermPtr<INonLinearity> named(raw);
    EXPECT_EQ(named->GetType(), 1);
}

TEST(NonLinearityFactoryExtended, ReferenceCountedLikeTheBase) {
    auto *factory = new NonLinearityFactoryExtended();
    INonLinearityFactory *host = factory;
    EXPECT_EQ(host->IAddRef(), 2);
    EXPECT_EQ(host->IRelease(), 1);
    EXPECT_EQ(host->IRelease(), 0); // destroyed through the base's Destroy
}
