// Spell checking over the committed word list: wrap, ignored and learned
// words per document, guesses, and the text view's checkSpelling:.
#include "appkit/Panel.h"
#include "appkit/SpellChecker.h"
#include "appkit/TextView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Checks spelling through the one shared checker, with the fixture loading the word list before
// each of its tests. Searches take a start offset and a document tag and answer with a range in
// UTF-16 units. Ignored words are kept under a tag, while learned words are seen from other tags
// too. The text view passes its own tag and turns the answer into a selection and a word for the
// panel. The last test stands outside the fixture but uses the same shared checker.
class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the variable the list is looked for from the parent of the working directory. A
        // failed load is fatal here, so the test body does not run against a missing list.
        const char* source = std::getenv("QUIVERA_SOURCE_DIR");
        std::string error;
        ASSERT_TRUE(checker->loadWordListFromFile(std::string(source ? source : "..") + "/tests/fixtures/spelling/words.txt",
                                                  &error))
            << error;
    }
    ns::SpellChecker* checker = ns::SpellChecker::sharedSpellChecker();
};

TEST_F(SpellCheckerTest, FindsMisspellingsFromAnOffsetWithWrap) {
    //                        0         1         2         3
    //                        0123456789012345678901234567890123456
    const std::string text = "The quikc brown fox jumsp over the dog's page 42nd";
    struct Case {
        std::size_t start;
        bool wrap;
        ns::Range expected;
    };
    // "quikc" covers units 4 to 8 and "jumsp" 20 to 24. A start of 5 falls inside the first, whose
    // tail must not be reported as a word of its own, so the answer is {20, 5}; 25 is the first
    // unit after the second.
    const Case cases[] = {
        {0, false, {4, 5}},                // "quikc"
        {5, false, {20, 5}},               // inside "quikc": the next word on
        {25, false, {ns::NotFound, 0}},    // nothing after "jumsp" ("dog's" and "42nd" pass)
        {25, true, {4, 5}},                // wraps to the start
        {999, true, {4, 5}},               // past the end: wraps from the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ns::Range found = checker->checkSpellingOfString(text, c.start, "", c.wrap, 0, nullptr);
        EXPECT_EQ(found.location, c.expected.location);
        EXPECT_EQ(found.length, c.expected.length);
    }
    int words = 0;
    checker->checkSpellingOfString(text, 0, "", false, 0, &words);
    // The count stops with the misspelling found: "The" and "quikc" make 2, and the words after
    // them are not counted.
    EXPECT_EQ(words, 2);
    // Offsets count UTF-16 units: "é" is one unit, an emoji two.
    EXPECT_EQ(checker->checkSpellingOfString("caf\xC3\xA9 dgo", 4).location, 5u);
    // Two units for the emoji and one for the space put "dgo" at 3; counted in UTF-8 bytes it
    // would be 5.
    EXPECT_EQ(checker->checkSpellingOfString("\xF0\x9F\x98\x80 dgo", 0).location, 3u);
}

TEST_F(SpellCheckerTest, IgnoredWordsBelongToOneDocumentLearnedWordsToAll) {
    int first = ns::SpellChecker::uniqueSpellDocumentTag();
    int second = ns::SpellChecker::uniqueSpellDocumentTag();
    ASSERT_NE(first, second);
    checker->ignoreWord("Quivera", first);
    // "Quivera" is passed over for this tag, so the search goes on to "prints" at 7 + 1 = 8. This
    // also shows that "prints" is unknown until it is learned below.
    EXPECT_EQ(checker->checkSpellingOfString("Quivera prints", 0, "", false, first, nullptr).location, 8u);
    EXPECT_EQ(checker->checkSpellingOfString("Quivera", 0, "", false, second, nullptr).location, 0u);
    checker->closeSpellDocumentWithTag(first);
    EXPECT_TRUE(checker->ignoredWordsInSpellDocumentWithTag(first).empty());
    // Closing the document dropped its ignored words, so the same tag now reports the word again.
    EXPECT_EQ(checker->checkSpellingOfString("Quivera", 0, "", false, first, nullptr).location, 0u);

    // Learning takes no tag; the check below uses the second document, which was never told of the
    // word.
    checker->learnWord("prints");
    EXPECT_EQ(checker->checkSpellingOfString("prints", 0, "", false, second, nullptr).location, ns::NotFound);
}

TEST_F(SpellCheckerTest, GuessesAreNearWordsOfTheList) {
    EXPECT_EQ(checker->guessesForWord("quikc"), (std::vector<std::string>{"quick"}));
    // One insertion away, then two edits away in the list's order.
    EXPECT_EQ(checker->guessesForWord("Paer"), (std::vector<std::string>{"Paper", "Over", "Page", "Pages"}));
    // A word with nothing near it in the list gets an empty answer, not the least distant words.
    EXPECT_TRUE(checker->guessesForWord("zzzzzzzz").empty());
}

TEST_F(SpellCheckerTest, TextViewSelectsTheNextMisspellingAndShowsItInThePanel) {
    auto view = ns::make<ns::TextView>();
    view->setString("the dgo and the catt");
    view->setSelectedRange({0, 0});
    // Each call goes on from the current selection, which the call before it left on a
    // misspelling. That is how repeated calls step from 4 to 16 and then round to 4 again.
    view->checkSpelling(nullptr);
    EXPECT_EQ(view->selectedRange(), (ns::Range{4, 3}));
    EXPECT_EQ(checker->spellingPanelWord(), "dgo");
    view->checkSpelling(nullptr);
    EXPECT_EQ(view->selectedRange(), (ns::Range{16, 4}));
    view->checkSpelling(nullptr); // wraps
    EXPECT_EQ(view->selectedRange(), (ns::Range{4, 3}));
    // The words must be ignored under the view's own tag, since that is the document its check
    // runs for. With both ignored nothing is left to find, and the panel's word is emptied.
    checker->ignoreWord("dgo", view->spellCheckerDocumentTag());
    checker->ignoreWord("catt", view->spellCheckerDocumentTag());
    view->checkSpelling(nullptr);
    EXPECT_EQ(checker->spellingPanelWord(), "");

    // The checks above set the panel's word without bringing the panel on screen; ordering it
    // front is a separate step.
    EXPECT_FALSE(checker->isSpellingPanelVisible());
    checker->spellingPanel()->orderFront(nullptr);
    EXPECT_TRUE(checker->isSpellingPanelVisible());
}

TEST(SpellChecker, AnUnreadableListIsRefusedAndKeepsTheOldOne) {
    auto* checker = ns::SpellChecker::sharedSpellChecker();
    // Taken just before the failed load, so the test holds whichever list, or none, was loaded
    // earlier.
    std::size_t before = checker->wordListCount();
    std::string error;
    EXPECT_FALSE(checker->loadWordListFromFile("/nonexistent/words", &error));
    EXPECT_NE(error.find("/nonexistent/words"), std::string::npos);
    EXPECT_EQ(checker->wordListCount(), before);
}

} // namespace
