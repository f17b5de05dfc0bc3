/*
 * Checks that laid-out paragraphs are reused by value rather than by object identity, that a
 * change affecting the layout yields another one, and that a full cache gives up unused entries
 * before used ones. Layouts are compared as shared pointers: equal pointers mean the cache
 * answered with an object it kept, unequal ones that the paragraph was laid out again. The cache
 * is one object for the whole process, so each test clears it before it counts or primes. Priming
 * takes two requests for equal text, since the first stores nothing.
 */
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/ParagraphLayout.h"
#include "appkit/ParagraphLayoutCache.h"
#include "appkit/TextLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Each call makes new objects: a string and dictionaries equal to, not the same as, the last call's.
ns::Ref<ns::AttributedString> cachedLabel(std::string_view string, float size = 12, ns::Color* color = nullptr) {
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(ns::Font::fontWithNameSize("DejaVu Sans", size).get(), ns::NSFontAttributeName);
    if (color) attributes->setObjectForKey(color, ns::NSForegroundColorAttributeName);
    return ns::AttributedString::with(string, attributes.get());
}

using Layout = std::shared_ptr<const ns::ParagraphLayout>;

// The range is fixed at seven characters, the length of "Ana Kim", so what follows the newline can
// differ without touching the paragraph asked for. The seven-digit numbers of the last test fit it
// too.
Layout firstParagraph(const ns::AttributedString* text, float width = 200,
                      const ns::ParagraphStyle* style = ns::ParagraphStyle::defaultParagraphStyle()) {
    return ns::ParagraphLayoutCache::shared().layout(text, {0, 7}, style, width, 0, false);
}

} // namespace

TEST(ParagraphLayoutCache, KeepsAParagraphFromItsSecondSightAndSharesItWithOtherText) {
    ns::ParagraphLayoutCache& cache = ns::ParagraphLayoutCache::shared();
    cache.clear();
    Layout once = firstParagraph(cachedLabel("Ana Kim\n12 Rua das Flores").get());
    EXPECT_EQ(cache.count(), 0u); // text seen once may never recur
    Layout twice = firstParagraph(cachedLabel("Ana Kim\n40 Calle Mayor").get());
    Layout thrice = firstParagraph(cachedLabel("Ana Kim\n7 Harbour Road").get());
    // The first layout was handed out but not stored, so the second request built its own, and the
    // third received that one.
    EXPECT_NE(once, twice);
    EXPECT_EQ(twice, thrice);
    EXPECT_EQ(cache.count(), 1u);

    // Text laid out from a kept paragraph is placed as text laid out afresh.
    auto label = cachedLabel("Ana Kim\n7 Harbour Road");
    ns::TextLayout kept(label.get(), 200);
    // Cleared between the two layouts so that the second cannot borrow the first's paragraph and
    // has to work out every position itself.
    cache.clear();
    ns::TextLayout fresh(label.get(), 200);
    ASSERT_EQ(kept.lines().size(), fresh.lines().size());
    for (std::size_t i = 0; i < kept.lines().size(); ++i) {
        EXPECT_EQ(kept.lines()[i].origin, fresh.lines()[i].origin);
        EXPECT_EQ(kept.lines()[i].height, fresh.lines()[i].height);
    }
    EXPECT_EQ(kept.size(), fresh.size());
}

TEST(ParagraphLayoutCache, WhatChangesTheLayoutMakesAnother) {
    auto red = ns::Color::redColor();
    auto mutableStyle = ns::make<ns::MutableParagraphStyle>();
    // The baseline is "Ana Kim" at size 12 with no colour, width 200 and the default style; each
    // entry departs from it in the respect it names.
    const std::pair<const char*, std::function<Layout()>> cases[] = {
        {"other characters", [] { return firstParagraph(cachedLabel("Ana Kin\n12").get()); }},
        {"another size", [] { return firstParagraph(cachedLabel("Ana Kim\n12", 14).get()); }},
        {"a colour", [&] { return firstParagraph(cachedLabel("Ana Kim\n12", 12, red.get()).get()); }},
        {"another width", [] { return firstParagraph(cachedLabel("Ana Kim\n12").get(), 100); }},
        {"a later place in the text",
         [] {
             // The same seven characters, now starting at 3, after "12" and its newline.
             return ns::ParagraphLayoutCache::shared().layout(cachedLabel("12\nAna Kim").get(), {3, 7},
                                                              ns::ParagraphStyle::defaultParagraphStyle(), 200, 0,
                                                              false);
         }},
        // A style that may still change is never kept.
        {"a mutable style", [&] { return firstParagraph(cachedLabel("Ana Kim\n12").get(), 200, mutableStyle.get()); }},
    };
    for (const auto& [difference, layout] : cases) {
        ns::ParagraphLayoutCache::shared().clear();
        for (int seen = 0; seen < 2; ++seen) firstParagraph(cachedLabel("Ana Kim\n12").get());
        Layout kept = firstParagraph(cachedLabel("Ana Kim\n12").get());
        ASSERT_EQ(kept, firstParagraph(cachedLabel("Ana Kim\n12").get()));
        // Asked three times because a variant may itself be kept from its second request on; even
        // then it must not be the baseline's object.
        for (int seen = 0; seen < 3; ++seen) EXPECT_NE(layout(), kept) << difference;
    }
}

TEST(ParagraphLayoutCache, AParagraphThatServedOutlastsAStreamOfParagraphsKeptButNeverUsed) {
    ns::ParagraphLayoutCache& cache = ns::ParagraphLayoutCache::shared();
    cache.clear();
    for (int seen = 0; seen < 2; ++seen) firstParagraph(cachedLabel("Ana Kim\n12").get());
    Layout name = firstParagraph(cachedLabel("Ana Kim\n12").get()); // kept, and now served
    // More values than the cache holds, each seen twice (so kept) and never again.
    auto value = [](std::size_t i) { return cachedLabel(std::to_string(1000000 + i) + "\n"); };
    // Holding this pointer keeps the object alive after the cache drops it, so a rebuilt layout
    // cannot land at the same address and compare equal by chance.
    Layout oldest;
    // The bound is inclusive: capacity + 1 values and the name make two entries more than fit.
    for (std::size_t i = 0; i <= ns::ParagraphLayoutCache::capacity; ++i)
        for (int seen = 0; seen < 2; ++seen) {
            Layout layout = firstParagraph(value(i).get());
            if (i == 0) oldest = layout;
        }
    EXPECT_EQ(cache.count(), ns::ParagraphLayoutCache::capacity);
    EXPECT_EQ(firstParagraph(cachedLabel("Ana Kim\n12").get()), name);
    // The oldest value kept went instead.
    EXPECT_NE(firstParagraph(value(0).get()), oldest);
}
