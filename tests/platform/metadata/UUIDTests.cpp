#include "metadata/PlugInCOM.h"
#include "metadata/PlugInInstances.h"
#include "metadata/UUID.h"

#include "foundation/text/String.h"

#include <gtest/gtest.h>

namespace {

TEST(UUID, ReadsOnlyTheStandardStringForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"8B08C4BF-415B-11D8-B3F9-0003936726FC", true},
        {"8b08c4bf-415b-11d8-b3f9-0003936726fc", true},
        {"", false},
        {"8B08C4BF-415B-11D8-B3F9-0003936726F", false},   // one digit short
        {"8B08C4BF-415B-11D8-B3F9-0003936726FC0", false}, // one digit over
        {"8B08C4BF415B-11D8-B3F9-0003936726FC0", false},  // hyphen missing
        {"8B08C4BF-415B-11D8-B3F9-0003936726FG", false},  // not a hex digit
        {"{8B08C4BF-415B-11D8-B3F9-0003936726F}", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ns::UUID::withString(c.text) != nullptr, c.valid) << c.text;
}

TEST(UUID, KeepsBytesInStringOrderAndWritesUpperCase) {
    auto uuid = ns::UUID::withString("00000000-0000-0000-c000-000000000046");
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->bytes(), ns::IUnknownUUID);
    EXPECT_EQ(uuid->bytes().bytes[8], 0xC0);
    EXPECT_EQ(uuid->bytes().bytes[15], 0x46);
    EXPECT_EQ(uuid->string(), "00000000-0000-0000-C000-000000000046");
    EXPECT_EQ(ns::UUID::withBytes(uuid->bytes())->string(), uuid->string());
}

TEST(UUID, ComparesByValue) {
    auto a = ns::UUID::withString("8AED83B3-C412-11D8-85A3-000393D59866");
    auto b = ns::UUID::withString("8aed83b3-c412-11d8-85a3-000393d59866");
    auto c = ns::UUID::withString("8AED83B3-C412-11D8-85A3-000393D59867");
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(c));
    EXPECT_FALSE(a->isEqual(ns::String::with(a->string())));
}

TEST(PlugInInstances, CountPerFactoryByValueAndNeverBelowZero) {
    auto factory = ns::UUID::withString("8AED83B3-C412-11D8-85A3-000393D59866");
    auto sameFactory = ns::UUID::withString("8AED83B3-C412-11D8-85A3-000393D59866");
    auto otherFactory = ns::UUID::withString("11111111-2222-3333-4444-555555555555");

    ns::PlugInAddInstanceForFactory(factory);
    ns::PlugInAddInstanceForFactory(sameFactory);
    ns::PlugInAddInstanceForFactory(otherFactory);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factory), 2u);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(otherFactory), 1u);

    ns::PlugInRemoveInstanceForFactory(sameFactory);
    ns::PlugInRemoveInstanceForFactory(factory);
    ns::PlugInRemoveInstanceForFactory(factory);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factory), 0u);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(otherFactory), 1u);
    ns::PlugInAddInstanceForFactory(factory);
    EXPECT_EQ(ns::PlugInInstanceCountForFactory(factory), 1u);
}

} // namespace
