/*
 * Exercises the pasteboard through named boards, declared types, owners that supply data late,
 * property lists, URLs, colours and a text view's copy and paste. Declaring types opens a new set
 * of contents and has to come before storing, because data for an undeclared type is refused and
 * the former set's data is dropped. An owner passed with a declaration is asked for a type's data
 * when that is first read, and is told when new contents replace its own. Boards with unique names
 * keep the tests apart; the drag and general boards are used only where they are the subject.
 */
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardServer.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextView.h"
#include "appkit/URL+Pasteboard.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/URL.h"

#include <gtest/gtest.h>

namespace {

// An owner that provides its types' data when asked, and notes what it hears.
class Provider : public ns::Object {
    NS_OBJECT(Provider, ns::Object)
    static void describeClass(ns::ClassBuilder<Provider>& b) {
        // Owners are called by selector, so these names are what ties the two methods to the
        // pasteboard; the class overrides nothing for it.
        b.method("pasteboard:provideDataForType:", &Provider::provide)
            .method("pasteboardChangedOwner:", &Provider::changedOwner);
    }

public:
    void provide(ns::Pasteboard* pasteboard, std::string type) {
        log.push_back("provide " + type);
        // Reading the very type being provided must answer null. Asking the owner again from here
        // would recurse without end.
        if (readsWhileProviding) {
            EXPECT_EQ(pasteboard->dataForType(type), nullptr);
        }
        // The data is handed over by storing it on the board, not by returning it. The type's name
        // is part of the text, so an answer for the wrong type would show.
        pasteboard->setString("lazy " + type, type);
    }
    void changedOwner(ns::Pasteboard*) { log.push_back("lost"); }
    // Calls in the order they arrived; a repeated "provide" entry would mean the data had been
    // asked for twice.
    std::vector<std::string> log;
    bool readsWhileProviding = false;
};
NS_DEFINE_CLASS(Provider)

ns::Pasteboard* freshPasteboard() {
    return ns::Pasteboard::pasteboardWithUniqueName();
}

} // namespace

TEST(Pasteboard, NamesAnswerOneObjectUntilReleasedGlobally) {
    EXPECT_EQ(ns::Pasteboard::generalPasteboard()->name(), ns::NSGeneralPboard);
    EXPECT_EQ(ns::Pasteboard::generalPasteboard(), ns::Pasteboard::pasteboardWithName(ns::NSGeneralPboard));
    ns::Pasteboard* drag = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    EXPECT_NE(drag, ns::Pasteboard::generalPasteboard());
    EXPECT_NE(freshPasteboard()->name(), freshPasteboard()->name());

    drag->declareTypes({ns::NSStringPboardType}, nullptr);
    drag->setString("dragged", ns::NSStringPboardType);
    drag->releaseGlobally();
    // The old pointer is not used after the release. The name is looked up again, and the board it
    // finds must be empty.
    ns::Pasteboard* again = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    EXPECT_TRUE(again->types().empty());
    EXPECT_EQ(again->stringForType(ns::NSStringPboardType), nullptr);

    // Reached by name, as code above the toolkit finds it.
    ns::Class* cls = ns::Class::named("NSPasteboard");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->performSelector("generalPasteboard").get(), ns::Pasteboard::generalPasteboard());
}

TEST(Pasteboard, DeclaringCountsChangesAndAddingKeepsTheData) {
    ns::Pasteboard* board = freshPasteboard();
    int first = board->declareTypes({ns::NSStringPboardType, ns::NSRTFPboardType}, nullptr);
    EXPECT_EQ(board->changeCount(), first);
    EXPECT_TRUE(board->setString("text", ns::NSStringPboardType));
    EXPECT_FALSE(board->setString("no", ns::NSTIFFPboardType)); // not declared

    // Adding answers the unchanged count, since the contents are still the same set. The string
    // type, declared already, is neither listed twice nor emptied, and the new type goes to the
    // end.
    EXPECT_EQ(board->addTypes({ns::NSTIFFPboardType, ns::NSStringPboardType}, nullptr), first);
    EXPECT_EQ(board->types(),
              (std::vector<std::string>{ns::NSStringPboardType, ns::NSRTFPboardType, ns::NSTIFFPboardType}));
    EXPECT_EQ(board->stringForType(ns::NSStringPboardType)->string(), "text");
    // The caller's order of preference decides, not the pasteboard's.
    EXPECT_EQ(
        board->availableTypeFromArray({ns::NSPDFPboardType, ns::NSTIFFPboardType, ns::NSStringPboardType}),
        ns::NSTIFFPboardType);
    // With nothing in common the answer is an empty string. Being declared is enough for a match:
    // the TIFF type found above never had data stored.
    EXPECT_EQ(board->availableTypeFromArray({ns::NSPDFPboardType}), "");

    // A fresh declaration replaces the list of types, drops the stored data and raises the count,
    // which lets a reader notice the change.
    int second = board->declareTypes({ns::NSPDFPboardType}, nullptr);
    EXPECT_GT(second, first);
    EXPECT_EQ(board->stringForType(ns::NSStringPboardType), nullptr);
    EXPECT_EQ(board->types(), (std::vector<std::string>{ns::NSPDFPboardType}));
}

TEST(Pasteboard, OwnersProvideOnFirstReadUntilNewContentsAreDeclared) {
    ns::Pasteboard* board = freshPasteboard();
    auto owner = ns::make<Provider>();
    auto second = ns::make<Provider>();
    owner->readsWhileProviding = true;
    board->declareTypes({ns::NSStringPboardType}, owner.get());
    // Adding a type brings in a second owner for that type alone; the string type stays with the
    // first, as the two logs show.
    board->addTypes({ns::NSRTFPboardType}, second.get());

    EXPECT_EQ(board->stringForType(ns::NSStringPboardType)->string(), "lazy NSStringPboardType");
    // The second read is served from what the first one stored, so the owner's log holds a single
    // entry.
    EXPECT_EQ(board->stringForType(ns::NSStringPboardType)->string(), "lazy NSStringPboardType");
    EXPECT_EQ(board->stringForType(ns::NSRTFPboardType)->string(), "lazy NSRTFPboardType");
    EXPECT_EQ(owner->log, (std::vector<std::string>{"provide NSStringPboardType"}));
    EXPECT_EQ(second->log, (std::vector<std::string>{"provide NSRTFPboardType"}));

    // New contents: both owners hear it and are not asked again.
    board->declareTypes({ns::NSStringPboardType}, nullptr);
    // The string type is declared again, but with no owner and no data, so it reads as null.
    EXPECT_EQ(board->stringForType(ns::NSStringPboardType), nullptr);
    EXPECT_EQ(owner->log.back(), "lost");
    EXPECT_EQ(second->log.back(), "lost");

    // An owner that went away leaves its types empty.
    {
        // The block holds the only reference made here. If the board kept its owner alive, the
        // read after the block would answer "lazy NSStringPboardType" and not null.
        auto gone = ns::make<Provider>();
        board->declareTypes({ns::NSStringPboardType}, gone.get());
    }
    EXPECT_EQ(board->dataForType(ns::NSStringPboardType), nullptr);
}

TEST(Pasteboard, PropertyListsRoundTripInEitherFormAndBadOnesAreRefused) {
    ns::Pasteboard* board = freshPasteboard();
    board->declareTypes({ns::NSFilenamesPboardType, "QVPlain"}, nullptr);
    auto files = ns::Array::with(
        std::vector<ns::Ref<ns::String>>{ns::String::with("/tmp/a.png"), ns::String::with("/tmp/b")});
    ASSERT_TRUE(board->setPropertyList(files.get(), ns::NSFilenamesPboardType));
    EXPECT_TRUE(board->propertyListForType(ns::NSFilenamesPboardType)->isEqual(files.get()));
    // The list is stored as XML text and can therefore be read as a string too. Searching
    // backwards from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(board->stringForType(ns::NSFilenamesPboardType)->string().rfind("<?xml", 0), 0u);

    // Another program may write the binary form.
    auto binary =
        ns::PropertyListSerialization::dataWithPropertyList(files.get(), ns::PropertyListFormat::Binary);
    board->setData(binary.get(), "QVPlain");
    // The reader is not told which form was stored and has to recognise it from the bytes.
    EXPECT_TRUE(board->propertyListForType("QVPlain")->isEqual(files.get()));

    // Something that is no property list changes nothing; bytes that are none read as nil.
    EXPECT_FALSE(board->setPropertyList(ns::make<Provider>().get(), ns::NSFilenamesPboardType));
    // The refusal leaves the earlier list in place, so the check must come before the stored data
    // is replaced.
    EXPECT_TRUE(board->propertyListForType(ns::NSFilenamesPboardType)->isEqual(files.get()));
    // The tags are never closed, so parsing fails; the caller sees null, not an exception.
    board->setString("<plist><dict><key>", "QVPlain");
    EXPECT_EQ(board->propertyListForType("QVPlain"), nullptr);
}

TEST(Pasteboard, URLsReadFromTheirListOrFromPlainText) {
    ns::Pasteboard* board = freshPasteboard();
    EXPECT_EQ(ns::URLFromPasteboard(board), nullptr);
    board->declareTypes({ns::NSStringPboardType}, nullptr);
    ns::Ref<ns::URL> url = ns::URL::URLWithString("file:///tmp/My%20photo.png");
    // Writing and reading both go through selectors, which also proves that these methods are
    // registered with the URL class.
    url->performSelector("writeToPasteboard:", board);
    ns::Ref<ns::Object> read = ns::URL::classObject()->performSelector("URLFromPasteboard:", board);
    ASSERT_TRUE(read && read->isEqual(url.get()));
    // The path comes back decoded, with %20 turned into a space.
    EXPECT_EQ(ns::dynamicCast<ns::URL>(read.get())->path(), "/tmp/My photo.png");

    board->declareTypes({ns::NSURLPboardType}, nullptr);
    // Here the URL type holds bare text that no URL object wrote, and it still reads as a URL.
    board->setString("http://example.org/a/b.tiff", ns::NSURLPboardType);
    EXPECT_EQ(ns::URLFromPasteboard(board)->path(), "/a/b.tiff");
    board->setString("not a url at all", ns::NSURLPboardType);
    EXPECT_EQ(ns::URLFromPasteboard(board), nullptr);
}

TEST(Pasteboard, ColoursAndTextGoThroughThePasteboard) {
    ns::Pasteboard* board = freshPasteboard();
    EXPECT_EQ(ns::ColorFromPasteboard(board), nullptr);
    board->declareTypes({ns::NSStringPboardType}, nullptr);
    ns::Ref<ns::Color> red = ns::Color::colorWithCalibratedRed(1, 0, 0, 0.5);
    red->performSelector("writeToPasteboard:", board);
    // Writing a colour adds its type behind those already declared, so the string type offered
    // before it remains.
    EXPECT_EQ(board->types(), (std::vector<std::string>{ns::NSStringPboardType, ns::NSColorPboardType}));
    ns::Ref<ns::Object> read = ns::Color::classObject()->performSelector("colorFromPasteboard:", board);
    EXPECT_TRUE(read && read->isEqual(red.get()));

    // The text view's copy and paste use the general pasteboard.
    auto source = ns::TextView::withFrame({{0, 0}, {200, 50}});
    auto target = ns::TextView::withFrame({{0, 0}, {200, 50}});
    source->setString("copy me");
    // The range is a location and a length: two characters from index 5 of "copy me" are "me".
    source->setSelectedRange({5, 2});
    source->copy(nullptr);
    EXPECT_EQ(ns::Pasteboard::generalPasteboard()->stringForType(ns::NSStringPboardType)->string(), "me");
    target->setString("<>");
    // A selection of length 0 is an insertion point, here between the brackets, so pasting
    // replaces nothing.
    target->setSelectedRange({1, 0});
    target->paste(nullptr);
    EXPECT_EQ(target->string(), "<me>");
    // Copying left the selection at {5, 2}, so the cut takes "me" and leaves the space before it.
    source->cut(nullptr);
    EXPECT_EQ(source->string(), "copy ");
}
