// Pasting other programs' data: text, rich text, image and PDF bytes and
// image files become graphics; damaged or unusable data pastes nothing.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace ns;

namespace {

// A 30 x 20 picture filled with red, as TIFF bytes.
Ref<Data> tiffBytes() {
    // The new context is current only between the save and the restore, so the caller's context is
    // back before the bytes are read. The local reference keeps the drawn bitmap alive until then.
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(30, 20);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    Color::redColor()->setFill();
    BezierPath::bezierPathWithRect({{0, 0}, {30, 20}})->fill();
    GraphicsContext::restoreGraphicsState();
    return context->bitmapImageRep()->TIFFRepresentation();
}

// A one-page PDF of 40 x 50 points.
Ref<Data> pdfBytes() {
    // Nothing is drawn on the page. The tests look at its size and at the resource being a PDF, so
    // a blank page is enough.
    Ref<GraphicsContext> context = GraphicsContext::contextForPDFData({40, 50});
    return context->pdfData();
}

// Gives each test its own document and its own uniquely named pasteboard, so contents left by one
// test do not reach the next. The members initialise in the order written: page, layer and undo
// manager are all reached from the document above them, so that order must stay.
struct PasteFixture : ::testing::Test {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ZNRLayer* layer = page->selectedLayer();
    UndoManager* undo = document->undoManager();
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    std::vector<std::string> messages;
    // This object serves as the identity under which the observer is added and later removed; its
    // text has no meaning.
    Ref<String> observer = String::with("observer");

    void SetUp() override {
        // Drops whatever making the document registered, so a later undo() or canUndo() speaks of
        // the pastes alone.
        undo->removeAllActions();
        // Listens to this document only. The block captures the fixture, so TearDown has to remove
        // the observer before the fixture goes away.
        NotificationCenter::defaultCenter()->addObserver(
            observer.get(), ZNRDocumentMessageNotification, document.get(), [this](Notification* note) {
                // A notice whose value is not a string is passed over, so the size of messages
                // counts notices that carry a text.
                if (auto* text = dynamicCast<String>(note->userInfo()->objectForKey(ZNRDocumentMessageKey)))
                    messages.push_back(text->string());
            });
    }
    void TearDown() override {
        NotificationCenter::defaultCenter()->removeObserver(observer.get());
        pasteboard->releaseGlobally();
    }

    // Declaring comes before setting, since it replaces the types offered before; after each call
    // the pasteboard offers this one type.
    void offer(const std::string& type, Ref<Data> data) {
        pasteboard->declareTypes({type}, nullptr);
        pasteboard->setData(data.get(), type);
    }
};

TEST_F(PasteFixture, TextBecomesAParagraphAtTheMarginsStepByStepAndUndoesInOneStep) {
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString("Hello from elsewhere", NSStringPboardType);
    ZNRGraphicList first = page->pasteGraphicsFromPasteboard(pasteboard, nullptr);
    ASSERT_EQ(first.size(), 1u);
    auto* text = dynamicCast<ZNRParagraphText>(first[0].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->attributedString()->string(), "Hello from elsewhere");
    // A paste also selects what it pasted.
    EXPECT_EQ(page->selectedGraphics(), first);
    Rect margins = page->marginRect();
    Point increment = page->pasteIncrement();
    // Without a point, the offset counts from the corner of the margins at their smallest x and
    // largest y, and the first paste already stands one increment away from it.
    EXPECT_FLOAT_EQ(MinX(text->frame()), MinX(margins) + increment.x);
    EXPECT_FLOAT_EQ(MaxY(text->frame()), MaxY(margins) + increment.y);
    ZNRGraphicList second = page->pasteGraphicsFromPasteboard(pasteboard, nullptr);
    ASSERT_EQ(second.size(), 1u);
    // The offset grows with each paste: with a margin at 72 and an increment of 10, the first
    // would start at 82 and the second at 92.
    EXPECT_FLOAT_EQ(MinX(second[0]->frame()), MinX(margins) + 2 * increment.x);

    Point at{50, 60};
    ZNRGraphicList placed = page->pasteGraphicsFromPasteboard(pasteboard, &at);
    // A given point becomes the frame's origin as it is, with no increment added.
    EXPECT_EQ(placed[0]->frame().origin, at);
    undo->undo();
    EXPECT_EQ(layer->numberOfGraphics(), 0u) << "one step for the three pastes of one event";
}

TEST_F(PasteFixture, RichTextKeepsItsWordsAndEachPictureTypeBecomesAnImageWithANewResource) {
    // In RTF the space after \b ends the control word and is dropped, while the space after the
    // closing brace is text. Hence "Bold words" with a single space.
    offer(NSRTFPboardType, Data::with(std::string_view("{\\rtf1\\ansi {\\b Bold} words}")));
    ZNRGraphicList rich = page->pasteGraphicsFromPasteboard(pasteboard, nullptr);
    ASSERT_EQ(rich.size(), 1u);
    ASSERT_NE(dynamicCast<ZNRParagraphText>(rich[0].get()), nullptr);
    EXPECT_EQ(dynamicCast<ZNRParagraphText>(rich[0].get())->attributedString()->string(), "Bold words");

    struct Row {
        const char* type;
        Ref<Data> data;
        Size size;
        bool pdf;
    } rows[] = {{NSTIFFPboardType, tiffBytes(), {30, 20}, false},
                {NSPDFPboardType, pdfBytes(), {40, 50}, true}};
    // Both rows paste into the same document, so their resources add up to the two counted after
    // the loop.
    for (const Row& row : rows) {
        offer(row.type, row.data);
        ZNRGraphicList pasted = page->pasteGraphicsFromPasteboard(pasteboard, nullptr);
        ASSERT_EQ(pasted.size(), 1u) << row.type;
        auto* picture = dynamicCast<ZNRImageGraphic>(pasted[0].get());
        ASSERT_NE(picture, nullptr) << row.type;
        // One pixel of the TIFF becomes one point, so 30 x 20 pixels give 30 x 20 points; the PDF
        // keeps its page size.
        EXPECT_EQ(picture->bounds().size, row.size) << row.type;
        EXPECT_EQ(picture->imageResource()->isPDF(), row.pdf) << row.type;
        EXPECT_EQ(document->resourceWithNameOfType(picture->imageResource()->name(),
                                                   ZNRImageResource::resourceTypeKeyName()),
                  picture->imageResource())
            << row.type << ": the document keeps the new resource";
    }
    EXPECT_EQ(document->imageResources().size(), 2u);
}

TEST_F(PasteFixture, ImageFilesByNameBecomePicturesSideBySideAndOtherFilesAreLeftOut) {
    ScratchFolder folder;
    std::string picture = folder / "red.tiff", notes = folder / "notes.txt";
    Ref<Data> bytes = tiffBytes();
    // The stream is a temporary and closes at the end of the statement, so the whole file is on
    // disk before the paste reads it.
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->bytes()), bytes->length());
    std::ofstream(notes) << "not a picture";
    pasteboard->declareTypes({NSFilenamesPboardType}, nullptr);
    // The same picture is named twice with a text file between. Three names give two graphics, and
    // the repeated name gets a second resource instead of sharing the first.
    pasteboard->setPropertyList(Array::withStrings({picture, notes, picture}).get(), NSFilenamesPboardType);
    ZNRGraphicList pasted = page->pasteGraphicsFromPasteboard(pasteboard, nullptr);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_GE(MinX(pasted[1]->frame()), MaxX(pasted[0]->frame())) << "pictures do not cover each other";
    EXPECT_EQ(document->imageResources().size(), 2u) << "each picture has a resource under a free name";
}

TEST_F(PasteFixture, DamagedOrUnusableDataPastesNothingAndSaysWhy) {
    struct Row {
        const char* type;
        const char* bytes;
    } rows[] = {{NSTIFFPboardType, "II*-garbage"},
                {NSPDFPboardType, "%PDF-1.4 truncated"},
                {NSRTFPboardType, ""},
                {NSColorPboardType, "not ours"},
                {QuiveraEngineGraphicsPasteboardType, "not an archive"}};
    for (const Row& row : rows) {
        // The view ends at the first zero byte, so the RTF row offers data of length zero. That
        // counts as damaged, not as absent.
        offer(row.type, Data::with(std::string_view(row.bytes)));
        // Cleared for each row, so the count below belongs to this row's paste.
        messages.clear();
        EXPECT_TRUE(page->pasteGraphicsFromPasteboard(pasteboard, nullptr).empty()) << row.type;
        EXPECT_EQ(layer->numberOfGraphics(), 0u) << row.type;
        // Damaged data of a kind we paste says why; kinds we do not paste say nothing.
        std::string type = row.type;
        // Three of the five rows expect one message. The colour and the unreadable graphics
        // archive paste nothing and stay silent.
        bool damaged = type == NSTIFFPboardType || type == NSPDFPboardType || type == NSRTFPboardType;
        EXPECT_EQ(messages.size(), damaged ? 1u : 0u) << type;
    }
    // A name that leads to no file also gives exactly one message, and it must mention the file.
    pasteboard->declareTypes({NSFilenamesPboardType}, nullptr);
    pasteboard->setPropertyList(Array::withStrings({"/no/such/picture.png"}).get(), NSFilenamesPboardType);
    messages.clear();
    EXPECT_TRUE(page->pasteGraphicsFromPasteboard(pasteboard, nullptr).empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("picture.png"), std::string::npos) << messages[0];
    // Holds for all six failed pastes together: none may leave an undo step, not even an empty
    // one.
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(PasteFixture, APicturePastedIntoAGroupJoinsTheGroupAndItsResourceTheDocument) {
    Ref<ZNRGraphic> member = make<ZNRRectangle>();
    member->setBounds({{0, 0}, {10, 10}});
    page->addGraphic(member.get());
    Ref<ZNRGraphic> group = page->groupGraphics({member});
    ASSERT_TRUE(group);
    // pasteIntoSelection takes no pasteboard, so this test fills the general one instead of the
    // fixture's own. No line here selects the group; the paste relies on groupGraphics having left
    // it selected.
    Pasteboard* general = Pasteboard::generalPasteboard();
    general->declareTypes({NSTIFFPboardType}, nullptr);
    general->setData(tiffBytes().get(), NSTIFFPboardType);
    page->pasteIntoSelection();
    // The general pasteboard outlives the test, so it is emptied to keep the picture from later
    // pastes.
    general->declareTypes({}, nullptr);
    auto* container = dynamicCast<ZNRGraphicGroup>(group.get());
    ASSERT_EQ(container->graphics().size(), 2u);
    // The picture comes after the member already there, so it is at index 1.
    auto* picture = dynamicCast<ZNRImageGraphic>(container->graphics()[1].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(document->imageResources().size(), 1u);
    EXPECT_EQ(document->imageResources()[0].get(), picture->imageResource());
}

} // namespace
