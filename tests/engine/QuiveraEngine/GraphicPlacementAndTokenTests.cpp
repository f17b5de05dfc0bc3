// What the drop and token callers ask of graphics, pages and documents:
// placing on the grid, drag highlights, the tokens a graphic shows and their
// replacement, token sizes, image tokens in a merge, page force types, and
// the document's printing offset and user-item tokens.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRAttributedStringDrawingContext.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include "CustomerToken.h"

#include <gtest/gtest.h>

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// A fresh document for each test, with its selected page and a view on that page. The members
// initialise in the order declared: page asks document, and view asks page, so that order has to
// stay. The page is a plain pointer, good only while the document lives.
struct Sheet {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ns::Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);

    Sheet() {
        // The same 200 by 100 as the bitmap in drawnAt, so page coordinates can be used as pixel
        // coordinates in the tests.
        page->setSize({200, 100});
        // Groups now come only from step, not from the run loop, so a test decides exactly what
        // one undo takes back.
        document->undoManager()->setGroupsByEvent(false);
    }
    template <class F>
    void step(F&& change) {
        // Everything that change records falls into this one group, so a single undo reverses all
        // of it.
        document->undoManager()->beginUndoGrouping();
        change();
        document->undoManager()->endUndoGrouping();
    }
    // Draws the whole view into a new bitmap on each call, so a pixel shows the state at that
    // moment and nothing is left from an earlier drawing. Passing false for onScreen stands for
    // printing, where screen-only marks must be missing.
    Pixel drawnAt(int x, int y, bool onScreen) {
        auto context = ns::GraphicsContext::contextWithPixelSize(200, 100);
        context->setDrawingToScreen(onScreen);
        // The current context is shared state: saving it here and restoring it after the drawing
        // puts back whichever context was current before.
        ns::GraphicsContext::saveGraphicsState();
        ns::GraphicsContext::setCurrentContext(context.get());
        view->drawRect(view->bounds());
        ns::GraphicsContext::restoreGraphicsState();
        // Rows of the bitmap count from the opposite edge to y, so y 50 reads row 49 and y 0 reads
        // row 99. y has to lie within 0 to 99.
        return context->pixelAt(x, 99 - y);
    }
};

// The margin below 255 lets small rounding in the colours pass. Alpha is ignored, so an unpainted
// pixel of all zeros does not count as white.
bool isWhite(Pixel p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }
// Compares blue with red only. White and grey have the two equal and fail, while a blue tint over
// white lowers red and passes.
bool isBluish(Pixel p) { return p[2] > p[0] + 40; }

// Puts the tokens after the word in the order given. Repeating a token is allowed and gives it a
// second place in the text, which the replacement test relies on.
ns::Ref<ns::AttributedString> textWith(std::initializer_list<ns::Ref<ZNRMergeToken>> tokens) {
    auto text = ns::MutableAttributedString::with("Dear ");
    for (const auto& t : tokens) text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(t.get()).get());
    return text;
}

TEST(GraphicPlacement, OriginAtALocationAndGrowingToTheGridFollowTheDocumentsGrid) {
    Sheet sheet;
    auto box = ns::make<ZNRRectangle>();
    box->setBounds({{0, 0}, {30, 10}});
    sheet.page->addGraphic(box.get());
    box->setOriginAtLocation({27, 52}, sheet.view.get());
    EXPECT_EQ(box->bounds().origin, (ns::Point{27, 52}));  // grid off: exactly there
    // With the grid off, growing must leave the size as it was.
    box->growToGrid();
    EXPECT_EQ(box->bounds().size, (ns::Size{30, 10}));

    sheet.document->setGridEnabled(true);  // 12-point cells
    box->setOriginAtLocation({27, 52}, sheet.view.get());
    EXPECT_EQ(box->bounds().origin, (ns::Point{24, 48}));
    // The corner moves to (60, 60) while the origin stays at (24, 48), which leaves a size of 36
    // by 12.
    sheet.step([&] { box->growToGrid(); });
    // The far corner (54, 58) goes on to the next lines, never back.
    EXPECT_EQ(box->bounds(), (ns::Rect{{24, 48}, {36, 12}}));
    sheet.document->undoManager()->undo();
    EXPECT_EQ(box->bounds().size, (ns::Size{30, 10}));
}

TEST(GraphicHighlight, DrawnOnScreenOnlyAndNeitherSavedNorUndone) {
    Sheet sheet;
    auto box = ns::make<ZNRRectangle>();
    box->setBounds({{40, 20}, {100, 60}});
    sheet.page->addGraphic(box.get());
    // Empties the history after the set-up, so the canUndo check further down speaks of the
    // highlight setters alone.
    sheet.document->undoManager()->removeAllActions();
    // The point (40, 50) lies on the box's left edge. It is white before highlighting, so any blue
    // found there later comes from the highlight and not from a stroke of the box.
    EXPECT_TRUE(isWhite(sheet.drawnAt(40, 50, true)));

    box->setHighlighted();
    EXPECT_TRUE(box->isHighlighted());
    EXPECT_TRUE(isBluish(sheet.drawnAt(40, 50, true)));   // the outline
    // (90, 50) is the middle of the box: 40 + 100 / 2 and 20 + 60 / 2.
    EXPECT_TRUE(isWhite(sheet.drawnAt(90, 50, true)));    // no tint inside
    EXPECT_TRUE(isWhite(sheet.drawnAt(40, 50, false)));   // not printed
    // The interior tint is a flag of its own beside the highlight, so it is switched on and off
    // separately.
    box->setHighlightInterior(true);
    EXPECT_TRUE(isBluish(sheet.drawnAt(90, 50, true)));
    box->setUnhighlighted();
    box->setHighlightInterior(false);
    EXPECT_TRUE(isWhite(sheet.drawnAt(40, 50, true)));

    // Highlighted again first, because the copy and the archive below prove nothing unless their
    // source is highlighted.
    box->setHighlighted();
    EXPECT_FALSE(sheet.document->undoManager()->canUndo());
    auto copy = ns::dynamicCast<ZNRRectangle>(box->copy());
    EXPECT_FALSE(copy->isHighlighted());
    // A round trip through the archive, where the flag must come back cleared.
    auto read = ns::dynamicCast<ZNRRectangle>(ns::KeyedUnarchiver::unarchiveObjectWithData(
        ns::KeyedArchiver::archivedDataWithRootObject(box.get()).get()));
    EXPECT_FALSE(read->isHighlighted());
}

TEST(GraphicTokens, TheTokensShownAndTheirReplacementAsOneUndoStep) {
    Sheet sheet;
    auto name = token("name"), city = token("city");
    auto box = ns::make<ZNRRectangle>();
    box->setAttributedString(textWith({name, city, name}).get());
    sheet.page->addGraphic(box.get());
    auto shown = box->mergeTokens();
    // Three tokens in the text but two different ones: a repeated token is listed once, at its
    // first place, so the order is name, city. The assertion is fatal because the next lines index
    // both entries.
    ASSERT_EQ(shown->count(), 2u);
    EXPECT_TRUE(shown->objectAtIndex(0)->isEqual(name.get()));
    EXPECT_TRUE(shown->objectAtIndex(1)->isEqual(city.get()));

    // The copy differs only in its formatter: equal as a token, still a change.
    auto held = ns::dynamicCast<ZNRMergeToken>(shown->objectAtIndex(0));
    auto formatted = ns::dynamicCast<ZNRMergeToken>(held->copy());
    formatted->setFormatter(ns::make<ns::Formatter>().get());
    bool replaced = false;
    // held points at an object in the array shown, so that array has to stay alive until the call
    // is done.
    sheet.step([&] { replaced = box->replaceMergeToken(held, formatted.get()); });
    EXPECT_TRUE(replaced);
    for (std::size_t i = 0; i < box->mergeTokens()->count(); ++i) {
        auto* t = ns::dynamicCast<ZNRMergeToken>(box->mergeTokens()->objectAtIndex(i));
        // Comparing the two conditions checks both directions: the name token must have gained a
        // formatter, and the city token must not have one.
        EXPECT_EQ(t->keyPath() == "name", t->formatter() != nullptr) << t->keyPath();
    }
    EXPECT_EQ(box->mergeTokens()->count(), 2u);  // both "name" runs took the one replacement
    sheet.document->undoManager()->undo();
    EXPECT_EQ(ns::dynamicCast<ZNRMergeToken>(box->mergeTokens()->objectAtIndex(0))->formatter(), nullptr);

    // A token that the text does not hold gives false, and so does a shape that was never given a
    // text.
    EXPECT_FALSE(box->replaceMergeToken(token("zip").get(), formatted.get()));
    EXPECT_FALSE(ns::make<ZNRRectangle>()->replaceMergeToken(name.get(), formatted.get()));
}

TEST(GraphicTokens, ATokenReplacedWhileItsTextIsEditedIsReplacedInTheEditorAndKeptWhenTheEditingEnds) {
    Sheet sheet;
    auto name = token("name"), city = token("city");
    auto box = ns::make<ZNRRectangle>();
    box->setAttributedString(textWith({name, city}).get());
    sheet.page->addGraphic(box.get());
    ns::Ref<ns::TextView> editor = ns::make<ns::TextView>(ns::Rect{{0, 0}, {10, 10}});
    // Editing begins before the editor is configured. From then on the text being edited is in the
    // editor's storage, and the box's own text takes it over when the editing ends.
    box->beginEditingTextAtLocation({0, 0});
    box->configureFieldEditor(editor.get(), {2000, 2000});

    auto formatted = ns::dynamicCast<ZNRMergeToken>(city->copy());
    formatted->setFormatter(ns::make<ns::Formatter>().get());
    // Called outside a step on purpose: the replacement belongs to the running edit and becomes
    // undoable with the group around endEditingText.
    EXPECT_TRUE(box->replaceMergeToken(city.get(), formatted.get()));
    // Walks the attribute runs and returns the formatter of the first token with the given key.
    // Null means either a token without a formatter or no such token, and a run may have no
    // attributes at all.
    auto formatterOf = [](ns::AttributedString* text, const char* key) -> ns::Formatter* {
        for (const auto& run : text->attributeRuns())
            if (auto* t = ns::dynamicCast<ZNRMergeToken>(run.attributes ? run.attributes->objectForKey(KLTMergeTokenAttributeName)
                                                                        : nullptr);
                t && t->keyPath() == key)
                return t->formatter();
        return nullptr;
    };
    EXPECT_NE(formatterOf(editor->textStorage(), "city"), nullptr) << "the editor still shows the old token";
    EXPECT_EQ(formatterOf(editor->textStorage(), "name"), nullptr);
    // The result follows the edited text too: a token missing from it still gives false.
    EXPECT_FALSE(box->replaceMergeToken(token("zip").get(), formatted.get()));

    // The single undo below has to take back the token replaced during the editing, since this is
    // the only group.
    sheet.step([&] { box->endEditingText(); });
    EXPECT_NE(formatterOf(box->attributedString(), "city"), nullptr) << "the end of the editing put the old token back";
    sheet.document->undoManager()->undo();
    EXPECT_EQ(formatterOf(box->attributedString(), "city"), nullptr) << "the edit is not one step";
}

TEST(GraphicTokens, AnImageTokenShowsEachRecordsPictureInAMerge) {
    Sheet sheet;
    auto picture = ZNRMergeToken::mergeToken("Customer", "photo", ZNRValueClassNameImage);
    auto image = ns::make<ZNRImageGraphic>();
    // Twice as wide as high, like the 4 by 2 picture made below, so proportional scaling enlarges
    // the picture 25 times and fills the frame. The pixel (100, 50) is its middle.
    image->setBounds({{50, 25}, {100, 50}});
    sheet.page->addGraphic(image.get());
    // Token and scaling share one step, so the undo at the end removes the token in one go.
    sheet.step([&] {
        image->setImageToken(picture.get());
        image->setImageScaling(ZNRImageScaleProportionallyUpOrDown);
    });
    EXPECT_TRUE(image->mergeTokens()->objectAtIndex(0)->isEqual(picture.get()));

    // Paints a small red picture in a bitmap of its own, with the previous context restored
    // afterwards.
    auto red = ns::GraphicsContext::contextWithPixelSize(4, 2);
    ns::GraphicsContext::saveGraphicsState();
    ns::GraphicsContext::setCurrentContext(red.get());
    ns::Color::redColor()->setFill();
    ns::BezierPath::fillRect({{0, 0}, {4, 2}});
    ns::GraphicsContext::restoreGraphicsState();
    // The record's key has to match the token's key path, photo, for the picture to be found.
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::Image::initWithData(red->bitmapImageRep()->representationUsingType(ns::PNGFileType).get()).get(),
                            "photo");

    EXPECT_TRUE(isWhite(sheet.drawnAt(100, 50, false)));  // no record: nothing to show
    auto pageSet = ZNRMergePageSet::pageSet(sheet.document.get(), 0, record.get());
    // The page set is registered for the document rather than passed to the drawing, so it is in
    // force for each drawing until cleared. Clearing it straight after the one drawing keeps the
    // record out of everything that follows.
    ZNRMergePageSet::setCurrentPageSetForDocument(sheet.document.get(), pageSet.get());
    Pixel inside = sheet.drawnAt(100, 50, false);
    ZNRMergePageSet::setCurrentPageSetForDocument(sheet.document.get(), nullptr);
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[1], 60);

    auto read = ns::dynamicCast<ZNRImageGraphic>(ns::KeyedUnarchiver::unarchiveObjectWithData(
        ns::KeyedArchiver::archivedDataWithRootObject(image.get()).get()));
    // Fatal, since the next lines go through both pointers.
    ASSERT_TRUE(read && read->imageToken());
    EXPECT_TRUE(read->imageToken()->isEqual(picture.get()));
    EXPECT_EQ(read->imageScaling(), ZNRImageScaleProportionallyUpOrDown);
    sheet.document->undoManager()->undo();
    EXPECT_EQ(image->imageToken(), nullptr);
}

TEST(TokenSizing, CharacterCountsAndSizesOfTextStandingForValues) {
    // A width above zero is kept as the character count. Zero asks for the default of the value
    // class, where strings get more than numbers and dates more than booleans.
    EXPECT_EQ(ZNRMergeToken::widthForWidth(7, ZNRValueClassNameString), 7u);
    EXPECT_GT(ZNRMergeToken::widthForWidth(0, ZNRValueClassNameString),
              ZNRMergeToken::widthForWidth(0, ZNRValueClassNameNumber));
    EXPECT_GT(ZNRMergeToken::widthForWidth(0, ZNRValueClassNameDate), ZNRMergeToken::widthForWidth(0, ZNRValueClassNameBoolean));

    auto text = ZNRMergeToken::attributedStringWithMergeTokenInset(token("name").get(), true);
    // The second argument is the number of characters and the third a scale: twice the characters
    // gives about twice the width, and half the scale about half. The tolerances leave room for
    // rounding.
    ns::Size ten = ZNRMergeToken::sizeForAttributedString(text.get(), 10, 1);
    ns::Size twenty = ZNRMergeToken::sizeForAttributedString(text.get(), 20, 1);
    EXPECT_GT(ten.width, 20);
    EXPECT_NEAR(twenty.width, 2 * ten.width, 2);
    EXPECT_NEAR(ZNRMergeToken::sizeForAttributedString(text.get(), 10, 0.5f).width, ten.width / 2, 1);
    // Twenty characters come to nearly 40 or more unscaled, well above 15, so the maximum width
    // decides here.
    EXPECT_EQ(ZNRMergeToken::sizeForAttributedStringMaxWidth(text.get(), 20, 15).width, 15);
    EXPECT_GT(ten.height, 5);

    // Width 0 makes the shape as wide as the default character count for strings needs. A width
    // such as 30 is taken directly as the shape's width, not as a number of characters.
    auto shape = ZNRPlainRectangle::shapeWithMergeToken(token("name").get(), 0);
    EXPECT_EQ(shape->mergeTokens()->count(), 1u);
    EXPECT_NEAR(shape->bounds().size.width,
                ZNRMergeToken::sizeForAttributedString(text.get(), ZNRMergeToken::widthForWidth(0, ZNRValueClassNameString), 1).width, 1);
    EXPECT_EQ(ZNRPlainRectangle::shapeWithMergeToken(token("name").get(), 30)->bounds().size.width, 30);

    auto* context = ZNRAttributedStringDrawingContext::sharedContext();
    auto header = ns::AttributedString::with("Line one\nLine two\nLine three");
    EXPECT_GT(context->sizeOfAttributedString(header.get(), 0).height, context->sizeOfAttributedString(header.get(), 20).height - 1);
    // Given 20, the three lines measure exactly 20 high, whatever height their text would take by
    // itself.
    EXPECT_EQ(context->sizeOfAttributedString(header.get(), 20).height, 20);
}

TEST(PageForceType, SetUndoneSavedAndChecked) {
    Sheet sheet;
    EXPECT_EQ(sheet.page->pageForceType(), ZNRPageForceAny);
    sheet.step([&] { sheet.page->setPageForceType(ZNRPageForceOdd); });
    // Archive and copy are made before the undo, while the page still holds the odd setting they
    // have to carry over.
    auto read = ns::dynamicCast<ZNRPage>(ns::KeyedUnarchiver::unarchiveObjectWithData(
        ns::KeyedArchiver::archivedDataWithRootObject(sheet.page).get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pageForceType(), ZNRPageForceOdd);
    EXPECT_EQ(ns::dynamicCast<ZNRPage>(sheet.page->copy())->pageForceType(), ZNRPageForceOdd);
    sheet.document->undoManager()->undo();
    EXPECT_EQ(sheet.page->pageForceType(), ZNRPageForceAny);
    // A value outside the known force types raises instead of being stored.
    EXPECT_THROW(sheet.page->setPageForceType(3), ns::Exception);
}

TEST(DocumentServices, UserItemTokensAndThePrintingOffset) {
    auto document = ns::make<ZNRDocument>();
    document->newUserMergeItemForName("Sender", ns::String::with("Quivera").get());
    // The value class is set apart from the value, and the token made from the item carries it.
    document->setUserMergeItemValueClassName("Sender", ZNRValueClassNameString);
    auto sender = document->mergeTokenForUserMergeItemWithName("Sender");
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->displayName(), "Sender");
    EXPECT_EQ(sender->valueClassName(), ZNRValueClassNameString);
    // An unknown name gives a null token, so callers must test the result before using it.
    EXPECT_FALSE(document->mergeTokenForUserMergeItemWithName("Nobody"));

    // The offset belongs to the class, not to one document. This check therefore needs each test
    // in the process to leave it at zero.
    EXPECT_EQ(ZNRDocument::printingOffsetDefault(), (ns::Point{}));
    ZNRDocument::setPrintingOffsetDefault({3, -2});
    EXPECT_EQ(ZNRDocument::printingOffsetDefault(), (ns::Point{3, -2}));
    // Called by name, the method can only hand back an object, so the point arrives boxed in a
    // Value.
    ns::Ref<ns::Object> byName = ZNRDocument::classObject()->performSelector("printingOffsetDefault");
    EXPECT_EQ(ns::dynamicCast<ns::Value>(byName.get())->pointValue(), (ns::Point{3, -2}));
    // Puts the shared default back for the tests that run after this one.
    ZNRDocument::setPrintingOffsetDefault({});
}

TEST(EngineSelectors, WhatCallersReachByName) {
    // A graphic made by name takes its styles and shadow from its initialiser.
    ns::Ref<ns::Object> made = ZNRRectangle::classObject()->createInstance();
    auto styles = ns::make<ns::MutableArray>();
    ns::Ref<ns::Object> same = made->performSelector("initWithStyles:shadow:", styles.get(), nullptr);
    EXPECT_EQ(same.get(), made.get());
    EXPECT_EQ(ns::dynamicCast<ZNRRectangle>(made.get())->numberOfStyles(), 0u);

    for (auto [type, extension] : {std::pair{ns::NSTIFFPboardType, "tiff"}, std::pair{ns::NSPDFPboardType, "pdf"},
                                   std::pair{ns::NSStringPboardType, ""}})
        EXPECT_EQ(ZNRImageResource::fileTypeForImagePasteboardType(type), extension) << type;

    Sheet sheet;
    // A pasteboard with a unique name keeps the test away from the general one and its contents.
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithUniqueName();
    // The arguments follow the parts of the selector, layer first, and the boolean result comes
    // back boxed as a Number.
    ns::Ref<ns::Object> wrote = ZNRLayer::classObject()->performSelector(
        "writeLayer:toPasteboard:", sheet.page->selectedLayer(), pasteboard);
    EXPECT_TRUE(ns::dynamicCast<ns::Number>(wrote.get())->boolValue());
    // Asks only whether the selector is there; nothing is discarded.
    EXPECT_TRUE(ns::make<ZNRImageResource>()->respondsToSelector("discardResolvedResourcePath"));
}

} // namespace
