// Drops that bring something new onto the page: the engine's graphics,
// images, text and rich-text files.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/drop-handlers/QVDragHandlerGraphics.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerImage.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerRichTextFile.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerString.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKFoundation/QVKFolders.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/URL+Pasteboard.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/URL.h"
#include "foundation/values/Value.h"

#include <sys/stat.h>

using namespace ns;

namespace {

// Drawing goes into the image only between lockFocus and unlockFocus, so the TIFF is taken after
// the focus is released.
Ref<Data> tiffOfSize(Size size) {
    Ref<Image> image = make<Image>(size);
    image->lockFocus();
    Color::redColor()->set();
    RectFill({{0, 0}, size});
    image->unlockFocus();
    return image->TIFFRepresentation();
}

// Declaring the types first drops whatever an earlier call offered, so one test can make several
// offers in turn. A null url leaves image data without any URL beside it.
void offerImageData(Pasteboard* pasteboard, const Data* tiff, const char* url) {
    pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
    pasteboard->setData(tiff, NSTIFFPboardType);
    if (url) URLWriteToPasteboard(URL::URLWithString(url).get(), pasteboard);
}

} // namespace

using ContentDrops = DropHandlerFixture;

TEST_F(ContentDrops, GraphicsLandWhereTheirImageLies) {
    Ref<ZNRGraphic> original = addFilled({{10, 10}, {40, 30}});
    page()->copyGraphicsToPasteboard({original}, nullptr, pasteboard);
    auto* handler = this->handler<QVDragHandlerGraphics>();
    EXPECT_EQ(hover(handler, {300, 300}), DragOperationCopy);
    EXPECT_EQ(handler->highlightedPageView(), view());
    // A hover leaves the handler active. Ending that here lets the drop below activate it afresh.
    handler->deactivateInPageView(view());

    std::string name;
    ASSERT_TRUE(drop(handler, {300, 300}, 0, {-20, -10}, &name));
    ZNRGraphic* pasted = view()->selectedGraphic();
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted, original.get());
    // The image lies at (-20, -10) from the pointer at (300, 300), which puts the frame's origin
    // at (280, 290). The place the original had on the page plays no part.
    EXPECT_EQ(pasted->frame().origin, (Point{280, 290}));
    EXPECT_EQ(name, "drop " + pasted->localizedNameForUndo());

    // A locked layer takes nothing.
    page()->selectedLayer()->setLocked(true);
    EXPECT_EQ(hover(handler, {300, 300}), DragOperationNone);
    handler->deactivateInPageView(view());
}

TEST_F(ContentDrops, ImageDataIsNamedAfterItsURLAndNumberedPastTheDocumentsImages) {
    Ref<Data> tiff = tiffOfSize({30, 20});
    auto* handler = this->handler<QVDragHandlerImage>();
    offerImageData(pasteboard, tiff.get(), "file:///Users/ann/photo.png");
    // Each pass adds an image under the name it was given, so the next pass finds that name taken
    // and must count on. The extension follows the pasteboard's data type, which is why photo.png
    // becomes photo.tiff.
    for (const char* expected : {"photo.tiff", "photo-1.tiff", "photo-2.tiff"}) {
        const std::string name = handler->nameForImageDataOnPasteboard(pasteboard, NSTIFFPboardType, document.get());
        EXPECT_EQ(name, expected);
        ASSERT_TRUE(document->addResource(ZNRImageResource::imageResourceWithData(name, tiff.get()).get()));
    }

    // Names that could leave the temporary folder, or hide in it, give way to a unique one.
    const char* refused[] = {"file:///a/..", "file:///a/%2E%2E", "file:///a/b%2Fc%2F..", "file:///a/%0Aevil.png",
                             nullptr};
    // The cases are a plain parent folder, the same percent-encoded, encoded slashes that decode
    // to a path inside the last component, an encoded line break, and no URL at all.
    for (const char* url : refused) {
        SCOPED_TRACE(url ? url : "no URL");
        offerImageData(pasteboard, tiff.get(), url);
        std::string name = handler->nameForImageDataOnPasteboard(pasteboard, NSTIFFPboardType, document.get());
        EXPECT_TRUE(name.ends_with(".tiff")) << name;
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        // The replacement name has a fixed length, 62 characters plus the 5 of the extension, so
        // 67 in all. Anything carried over from the URL would change that.
        EXPECT_EQ(name.size(), std::string(".tiff").size() + 36 + 1 + 8 + 1 + 16) << name;
    }
    // With its extension the last component is 304 characters long, and the name made from it must
    // not grow along with it.
    offerImageData(pasteboard, tiff.get(), ("file:///" + std::string(300, 'a') + ".png").c_str());
    EXPECT_LT(handler->nameForImageDataOnPasteboard(pasteboard, NSTIFFPboardType, document.get()).size(), 100u);
}

TEST_F(ContentDrops, ImageDataThatCannotBeWrittenOrReadMakesNothing) {
    auto* handler = this->handler<QVDragHandlerImage>();
    // A folder where the file should go: the write fails.
    const std::string blocked = path::appendingComponent(KLTTemporaryDirectoryForProcess(), "blocked.tiff");
    // The folder's name must be exactly the one the handler derives from the URL offered next:
    // blocked.png with TIFF data gives blocked.tiff. Otherwise the write would succeed and the
    // test would check nothing.
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    offerImageData(pasteboard, tiffOfSize({30, 20}).get(), "file:///blocked.png");
    EXPECT_FALSE(drop(handler, {300, 300}));
    // Bytes that are no image.
    offerImageData(pasteboard, Data::with(std::vector<std::uint8_t>{'I', 'I', 42, 0, 1, 2}).get(), "file:///x.tiff");
    EXPECT_FALSE(drop(handler, {300, 300}));
    // Page changes may be put off until after the drop returns, so they get their chance to run
    // before the document is found empty.
    runDelayedChanges();
    EXPECT_TRUE(document->imageResources().empty());
    EXPECT_TRUE(page()->selectedLayer()->graphics().empty());
    // The temporary folder belongs to the whole process, so the blocking folder is removed for the
    // sake of later tests.
    rmdir(blocked.c_str());
}

TEST_F(ContentDrops, ImagesFillTheShapeUnderThePointerOrANewOne) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    offerImageData(pasteboard, tiffOfSize({30, 20}).get(), "file:///tmp/picture.png");
    auto* handler = this->handler<QVDragHandlerImage>();
    // The pointer is inside the box, which spans 100 to 300 across and 100 to 200 up, so the box
    // itself is the target.
    EXPECT_EQ(hover(handler, {200, 150}), DragOperationGeneric);
    EXPECT_EQ(handler->highlightedGraphics(), ZNRGraphicList{box});
    // The handler is still active from the hover before, so this also checks that pressing Command
    // moves the highlight from the box to the page in the middle of a drag.
    EXPECT_EQ(hover(handler, {200, 150}, CommandKeyMask), DragOperationGeneric);
    EXPECT_TRUE(handler->highlightedGraphics().empty());
    EXPECT_EQ(handler->highlightedPageView(), view());
    handler->deactivateInPageView(view());
    // A file list of something else, and a bare URL, are not images.
    pasteboard->declareTypes({NSFilenamesPboardType, NSURLPboardType}, nullptr);
    pasteboard->setPropertyList(Array::withStrings({"/tmp/notes.txt"}).get(), NSFilenamesPboardType);
    URLWriteToPasteboard(URL::URLWithString("file:///tmp/picture.png").get(), pasteboard);
    // The URL does name a picture, and the pointer is over a shape that would take one, yet the
    // answer is none.
    EXPECT_EQ(hover(handler, {200, 150}), DragOperationNone);
    handler->deactivateInPageView(view());
}

TEST_F(ContentDrops, TextBecomesANewBoxOrTheTextOfTheGraphicsUnderThePointer) {
    auto* handler = this->handler<QVDragHandlerString>();
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString("Plain words dropped", NSStringPboardType);
    EXPECT_EQ(hover(handler, {300, 300}), DragOperationCopy);
    handler->deactivateInPageView(view());
    std::string name;
    ASSERT_TRUE(drop(handler, {300, 300}, 0, {-50, 40}, &name));
    EXPECT_EQ(name, "drop text");
    auto* box = dynamicCast<ZNRPlainRectangle>(view()->selectedGraphic());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->attributedString()->string(), "Plain words dropped");
    // A plain string brings no font of its own, so the new box has to supply the default font of
    // graphics.
    auto* font = dynamicCast<Font>(box->attributedString()->attributeAtIndex(NSFontAttributeName, 0));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->isEqual(metaclassCast<ZNRGraphic>(ZNRGraphic::classObject())->defaultFont().get()));
    // Its top where the dragged image lies.
    EXPECT_FLOAT_EQ(box->bounds().origin.y + box->bounds().size.height, 340);
    // The image offset is (-50, 40) from the pointer at (300, 300), so the left edge is at 250 and
    // the top at 340. The page's y grows upwards, hence origin plus height for the top.
    EXPECT_FLOAT_EQ(box->bounds().origin.x, 250);

    pasteboard->setString("Replaced", NSStringPboardType);
    const Point inside = box->center();
    EXPECT_EQ(hover(handler, inside), DragOperationGeneric);
    handler->deactivateInPageView(view());
    // The same pointer to the box is used afterwards: the drop changes the text of the existing
    // graphic and makes no second one.
    ASSERT_TRUE(drop(handler, inside, 0, {}, &name));
    EXPECT_EQ(name, "drop text on " + box->localizedNameForUndo());
    EXPECT_EQ(box->attributedString()->string(), "Replaced");
}

TEST_F(ContentDrops, RichTextTakesItsPaperSizeWithinTheKeyGraphic) {
    Ref<ZNRGraphic> frame = addFilled({{50, 50}, {500, 300}});
    Ref<ZNRGraphic> group = page()->groupGraphics({frame});
    page()->setKeyGraphic(group.get());
    auto* handler = this->handler<QVDragHandlerString>();
    // Calls the handler's creating step directly, without a drag, so the paper size can be passed
    // as a document attribute. The new graphic is found through the selection.
    auto dropRich = [&](Size paper) {
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(Value::with(paper).get(), NSPaperSizeDocumentAttribute);
        handler->createNewGraphicAtLocation({100, 300}, AttributedString::with("Rich").get(), attributes.get(), view());
        return view()->selectedGraphic();
    };
    // Each side is limited on its own: 612 to the key graphic's 500, and 792 to its 300.
    EXPECT_EQ(dropRich({612, 792})->bounds().size, (Size{500, 300}));
    // A size that fits is rounded up to whole units, 200.4 to 201 and 100.2 to 101.
    EXPECT_EQ(dropRich({200.4f, 100.2f})->bounds().size, (Size{201, 101}));
    // Then grown until its far corner lies on the grid.
    document->setGridEnabled(true);
    ZNRGraphic* grown = dropRich({200.4f, 100.2f});
    const Rect box = grown->bounds();
    EXPECT_GE(box.size.width, 201);
    EXPECT_GE(box.size.height, 101);
    const Point corner{box.origin.x + box.size.width, box.origin.y + box.size.height};
    // A point that the grid maps to itself already lies on the grid.
    EXPECT_EQ(grown->gridPoint(corner), corner);
}

TEST_F(ContentDrops, ParagraphsThatTruncateOrClipAreDroppedWrapping) {
    auto styled = [](LineBreakMode mode) {
        Ref<MutableParagraphStyle> style = make<MutableParagraphStyle>();
        style->setLineBreakMode(mode);
        // Centring is there as a marker: it must survive when only the line break mode is
        // replaced.
        style->setAlignment(TextAlignment::Center);
        Ref<MutableDictionary> attributes = make<MutableDictionary>();
        attributes->setObjectForKey(style.get(), NSParagraphStyleAttributeName);
        return attributes;
    };
    Ref<MutableAttributedString> text = MutableAttributedString::with("wrapped\n");
    text->appendAttributedString(AttributedString::with("clipped\n", styled(LineBreakMode::Clipping).get()).get());
    text->appendAttributedString(AttributedString::with("cut", styled(LineBreakMode::TruncatingTail).get()).get());
    Ref<AttributedString> fixed = QVDragHandlerString::_fixParagraphWrappingForAttributedString(text.get());
    // Text that needs a change comes back as a new object, while the source keeps its styles. Text
    // that already wraps is returned as the same object, as checked further down.
    ASSERT_NE(fixed.get(), text.get());
    EXPECT_EQ(fixed->string(), text->string());
    // The first two lines take 8 characters each with their line breaks, so 8 and 16 are where the
    // clipped and the truncated paragraphs begin.
    for (std::size_t index : {8u, 16u}) {
        auto* style = dynamicCast<ParagraphStyle>(fixed->attributeAtIndex(NSParagraphStyleAttributeName, index));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->lineBreakMode(), LineBreakMode::WordWrapping);
        EXPECT_EQ(style->alignment(), TextAlignment::Center);
    }
    Ref<AttributedString> plain = AttributedString::with("already wrapping", styled(LineBreakMode::WordWrapping).get());
    EXPECT_EQ(QVDragHandlerString::_fixParagraphWrappingForAttributedString(plain.get()).get(), plain.get());

    // Through the pasteboard: the dropped box wraps.
    KLTAttributedStringWriteToPasteboard(text.get(), pasteboard);
    ASSERT_TRUE(drop(handler<QVDragHandlerString>(), {300, 300}));
    auto* box = dynamicCast<ZNRShape>(view()->selectedGraphic());
    ASSERT_TRUE(box);
    auto* style = dynamicCast<ParagraphStyle>(box->attributedString()->attributeAtIndex(NSParagraphStyleAttributeName, 8));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->lineBreakMode(), LineBreakMode::WordWrapping);
}

namespace {

// Only a path goes onto the pasteboard; the tests here do not create the files they name.
void offerFile(Pasteboard* pasteboard, const char* file) {
    pasteboard->declareTypes({NSFilenamesPboardType}, nullptr);
    pasteboard->setPropertyList(Array::withStrings({file}).get(), NSFilenamesPboardType);
}

} // namespace

// The handler reads the default once, when its class starts: so it is set
// before anything of the test can start it.
struct AllowRichTextDragging {
    AllowRichTextDragging() { UserDefaults::standardUserDefaults()->setBoolForKey(true, "ZNRAllowRichTextDragging"); }
    // Removing the key, rather than storing false, leaves later tests with no value set at all.
    ~AllowRichTextDragging() { UserDefaults::standardUserDefaults()->removeObjectForKey("ZNRAllowRichTextDragging"); }
};
// The order of the bases matters: they are constructed left to right, so the default is in place
// before the fixture builds its application and document, and it is removed only after those are
// gone.
struct RichTextDragging : AllowRichTextDragging, DropHandlerFixture {};

TEST_F(ContentDrops, RichTextFilesAreRefusedByDefault) {
    // Starts the class here, with the default unset. As the value is read once, this relies on the
    // class not having been started earlier with dragging allowed.
    QVDragHandlerRichTextFile::classObject()->ensureInitialized();
    offerFile(pasteboard, "/tmp/letter.rtf");
    EXPECT_EQ(hover(handler<QVDragHandlerRichTextFile>(), {300, 300}), DragOperationNone);
}

TEST_F(RichTextDragging, RichTextFilesWhenAllowedButNeverHTML) {
    QVDragHandlerRichTextFile::classObject()->ensureInitialized();
    auto* handler = this->handler<QVDragHandlerRichTextFile>();
    offerFile(pasteboard, "/tmp/letter.rtf");
    EXPECT_EQ(hover(handler, {300, 300}), DragOperationGeneric);
    EXPECT_EQ(handler->highlightedPageView(), view());
    handler->deactivateInPageView(view());
    // The second name covers the short extension and capital letters. Each drop takes over the
    // handler left active by the hover and deactivates it, so the next file starts afresh.
    for (const char* file : {"/tmp/page.html", "/tmp/PAGE.HTM"}) {
        offerFile(pasteboard, file);
        EXPECT_EQ(hover(handler, {300, 300}), DragOperationNone) << file;
        EXPECT_FALSE(drop(handler, {300, 300})) << file;
    }
}
