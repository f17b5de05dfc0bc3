/*
 * Drives the shared text finder against a text view in a real window, checking what is selected,
 * replaced and reported. FinderFixture builds the window, text and finder, and most steps go
 * through the panel's controls, reached by key, before an action such as findNext is sent. The
 * finder then works on the main window's text, so the fixture makes the window main and the text
 * view first responder before anything is searched. The last test stands apart from the fixture
 * because it depends on which class is asked for the shared instance first.
 */
#include "QVKApplication/text/KLTTextFinder.h"

#include "appkit/Panel.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextView.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// A finder of the program that takes over the shared instance.
class ProgramFinder : public KLTTextFinder {
    NS_OBJECT(ProgramFinder, KLTTextFinder)
    static void describeClass(ns::ClassBuilder<ProgramFinder>&) {}

protected:
    ProgramFinder() = default;
};
NS_DEFINE_CLASS(ProgramFinder)

struct FinderFixture : ::testing::Test {
    // Members are initialised in this order: the harness has to exist before it can show the
    // window, and before the finder is asked for.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<ns::TextView> text = ns::TextView::withFrame(ns::MakeRect(0, 0, 300, 200));
    KLTTextFinder* finder = KLTTextFinder::sharedInstance();

    FinderFixture() {
        window->contentView()->addSubview(text.get());
        window->makeMainWindow();
        text->setAllowsUndo(true);
        text->setString("One two one Two");
        window->makeFirstResponder(text.get());
        // Called for its effect, with the result dropped, before field() asks the finder for the
        // panel's controls.
        finder->findPanel();
    }
    ns::TextField* field(const char* key) {
        return ns::dynamicCast<ns::TextField>(finder->valueForKey(key).get());
    }
    // Puts the text into the panel's field instead of calling setFindString, so that the action
    // itself has to read the field.
    void find(const std::string& what, bool forward = true) {
        field("findTextField")->setStringValue(what);
        forward ? finder->findNext(nullptr) : finder->findPrevious(nullptr);
    }
    ns::Range selection() const { return text->selectedRange(); }
};

TEST_F(FinderFixture, FindsOnFromTheSelectionWrappingAroundBothWays) {
    struct Step {
        bool forward;
        unsigned location;
    };
    // "One two one Two", ignoring case: "two" at 4 and 12.
    const Step steps[] = {{true, 4}, {true, 12}, {true, 4}, {false, 12}, {false, 4}};
    // Each step starts from the selection the one before it left. The third goes on from 12 and
    // wraps to 4; the fourth goes back from 4 and wraps to 12.
    for (const Step& step : steps) {
        find("two", step.forward);
        EXPECT_EQ(selection(), ns::MakeRange(step.location, 3)) << step.forward;
    }
    EXPECT_EQ(finder->findString(), "two");
    // A search also publishes its text on the find pasteboard, where other finders can pick it up.
    auto onPasteboard = ns::Pasteboard::pasteboardWithName(ns::NSFindPboard)->stringForType(ns::NSStringPboardType);
    EXPECT_EQ(onPasteboard->string(), "two");

    // Minding case: only the capital one.
    ns::dynamicCast<ns::Button>(finder->valueForKey("ignoreCaseButton").get())->setState(0);
    // With the button off, the backwards flag must be the only option left.
    EXPECT_EQ(finder->findOptionsForDirection(false), KLTBackwardsSearch);
    find("Two");
    EXPECT_EQ(selection(), ns::MakeRange(12, 3));
    // The single match is already selected, so the search wraps round and arrives at it again.
    find("Two");
    EXPECT_EQ(selection(), ns::MakeRange(12, 3));

    find("three");
    EXPECT_EQ(selection(), ns::MakeRange(12, 3)); // unchanged
    EXPECT_EQ(field("statusField")->stringValue(), "Not found");
}

TEST_F(FinderFixture, ReplacesTheFoundTextOrAllOfIt) {
    field("replaceTextField")->setStringValue("2");
    find("two");
    // Replacing the three letters at 4 with one shortens the text by two, so the match that was at
    // 12 is now selected at 10.
    finder->replaceAndFind(nullptr);
    EXPECT_EQ(text->string(), "One 2 one Two");
    EXPECT_EQ(selection(), ns::MakeRange(10, 3));
    harness.runUntilIdle(); // the end of the user's event: one undo step

    field("replaceTextField")->setStringValue("1");
    field("findTextField")->setStringValue("one");
    finder->replaceAll(nullptr);
    EXPECT_EQ(text->string(), "1 2 1 Two");
    EXPECT_EQ(field("statusField")->stringValue(), "2 replaced");
    harness.runUntilIdle();
    // The idle run above closed the undo group, so a single undo takes back both replacements and
    // leaves the earlier "2" in place.
    window->undoManager()->undo();
    EXPECT_EQ(text->string(), "One 2 one Two"); // undone like typing
    window->undoManager()->redo();
    EXPECT_EQ(text->string(), "1 2 1 Two");

    // The replacement holding the searched text does not loop.
    field("replaceTextField")->setStringValue("11");
    field("findTextField")->setStringValue("1");
    finder->replaceAll(nullptr);
    EXPECT_EQ(text->string(), "11 2 11 Two");

    text->setSelectedRange(ns::MakeRange(8, 3));
    finder->enterSelection(nullptr);
    EXPECT_EQ(field("findTextField")->stringValue(), "Two");
}

TEST_F(FinderFixture, SearchesWithoutWrappingStopAtTheEndInTheirDirection) {
    // The expected value is a location alone, ns::NotFound when nothing matches. Forwards, the
    // search starts after the end of the range: from {4, 3} it finds 12. Backwards, a match counts
    // if it starts before the range's location, even if it runs past it: from 13 the "Two" at 12
    // is found, but from 4 the "two" at 4 is not.
    struct Case {
        ns::Range from;
        bool forward, wraps;
        unsigned expected;
    };
    // "One two one Two": "two" (ignoring case) at 4 and 12.
    const Case cases[] = {
        {{0, 0}, true, false, 4},       {{4, 3}, true, false, 12},     {{12, 3}, true, false, ns::NotFound},
        {{12, 3}, true, true, 4},       {{15, 0}, false, false, 12},   {{12, 0}, false, false, 4},
        {{4, 0}, false, false, ns::NotFound}, {{4, 0}, false, true, 12}, {{13, 0}, false, false, 12},
    };
    finder->setFindString("two");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.location << "+" << c.from.length << (c.forward ? " on" : " back")
                                        << (c.wraps ? " wrapping" : ""));
        unsigned options = finder->findOptionsForDirection(c.forward);
        EXPECT_EQ(finder->rangeOfFindString(text->string(), c.from, options, c.wraps).location, c.expected);
    }
}

TEST_F(FinderFixture, WhatIsBeingTypedInTheFieldsIsSearchedForAndPutIn) {
    ns::Panel* panel = finder->findPanel();
    panel->makeKeyAndOrderFront(nullptr);
    // Empties the field first, so that the typed text is all it holds, then gives it the focus,
    // since typed keys go to the panel's first responder.
    auto typeInto = [&](const char* key, const char* typed) {
        field(key)->setStringValue("");
        panel->makeFirstResponder(field(key));
        harness.typeText(panel, typed);
    };
    typeInto("findTextField", "two");
    // Nothing has ended the editing, so the finder must take the text from the edit in progress.
    finder->findNext(nullptr);
    EXPECT_EQ(selection().location, 4u) << "the find field still being edited";
    typeInto("replaceTextField", "2");
    finder->replace(nullptr);
    EXPECT_EQ(text->string(), "One 2 one Two") << "the replace field still being edited";
}

// Uses no fixture, because FinderFixture asks KLTTextFinder itself for the shared instance, which
// would settle its class as the base class.
TEST(KLTTextFinder, TheFirstClassAskedMakesTheSharedInstance) {
    AppHarness harness;
    // Casting the class object lets sharedInstance be called on the subclass as receiver; a plain
    // KLTTextFinder:: call would name the base class.
    auto* meta = ns::metaclassCast<KLTTextFinder>(ProgramFinder::classObject());
    KLTTextFinder* shared = meta->sharedInstance();
    EXPECT_TRUE(ns::isa<ProgramFinder>(shared));
    EXPECT_EQ(KLTTextFinder::sharedInstance(), shared);
    auto answer = ProgramFinder::classObject()->performSelector("sharedInstance");
    EXPECT_EQ(answer.get(), shared);
}

} // namespace
