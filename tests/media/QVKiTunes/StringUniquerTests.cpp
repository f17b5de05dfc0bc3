// Shared name strings: one object per text, whatever the form asked with.
#include "QVKiTunes/KLTStringUniquer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringUniquer, OneObjectPerTextInTheOrderFirstMet) {
    auto uniquer = ns::make<KLTStringUniquer>(2);
    ns::String* jazz = uniquer->uniqueString(std::string_view("Jazz"));
    auto mutableJazz = ns::make<ns::MutableString>("Jazz");
    EXPECT_EQ(uniquer->uniqueString(ns::Ref<ns::String>(mutableJazz)).get(), jazz);
    // A mutable text is stored as a copy, so later edits cannot change the shared one.
    auto mutableRock = ns::make<ns::MutableString>("Rock");
    ns::Ref<ns::String> rock = uniquer->uniqueString(ns::Ref<ns::String>(mutableRock));
    EXPECT_NE(rock.get(), mutableRock.get());
    mutableRock->appendString("abilly");
    EXPECT_EQ(uniquer->uniqueString(std::string_view("Rock")), rock.get());
    EXPECT_EQ(uniquer->uniqueString(ns::Ref<ns::String>()).get(), uniquer->uniqueString(std::string_view("")));
    // Well past the capacity given, texts that differ only late or in length stay apart.
    for (int i = 0; i < 3000; ++i) uniquer->uniqueString("Artist " + std::to_string(i));
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(uniquer->uniqueString("Artist " + std::to_string(i))->string(), "Artist " + std::to_string(i));
    EXPECT_EQ(uniquer->uniqueString(std::string_view("Jazz")), jazz);
    auto all = uniquer->uniqueStrings();
    ASSERT_EQ(all->count(), 3003u);
    EXPECT_EQ(all->objectAtIndex(0), jazz);
    EXPECT_EQ(all->objectAtIndex(1), rock.get());
    EXPECT_EQ(static_cast<ns::String*>(all->objectAtIndex(3002))->string(), "Artist 2999");
}

} // namespace
