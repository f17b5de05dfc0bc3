// Text boxes saved before the paragraph-text tool made plain rectangles
// (tests/fixtures/text/): an autosizing heading and a box of fixed size whose
// words wrap. They must open as the text boxes they were and still autosize.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/AttributedString.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string savedTextBoxesPath() {
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    // Without the variable the path starts at the parent of the working folder, so the test then
    // depends on where it is run.
    return std::string(source ? source : "..") + "/tests/fixtures/text/SavedTextBoxes.qvdoc";
}

std::vector<ZNRPlainRectangle*> textBoxes(ZNRDocument* document) {
    // The pointers belong to the document, which must outlive them. Only the first page is
    // searched, and the order of its graphics decides which box is which below.
    std::vector<ZNRPlainRectangle*> boxes;
    for (const auto& graphic : document->pageAtIndex(0)->allGraphics())
        if (auto* box = ns::dynamicCast<ZNRPlainRectangle>(graphic.get())) boxes.push_back(box);
    return boxes;
}

void expectSavedBoxes(ZNRDocument* document) {
    std::vector<ZNRPlainRectangle*> boxes = textBoxes(document);
    // A failed assertion leaves only this helper; the test that called it carries on.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->attributedString()->string(), "Saved heading");
    EXPECT_TRUE(boxes[0]->autosizeToText());
    EXPECT_EQ(boxes[0]->bounds(), (ns::Rect{{72, 696}, {90, 14}}));
    EXPECT_EQ(boxes[1]->attributedString()->string(), "A fixed box whose words wrap at its width");
    EXPECT_FALSE(boxes[1]->autosizeToText());
    EXPECT_EQ(boxes[1]->bounds(), (ns::Rect{{72, 500}, {120, 80}}));
}

} // namespace

TEST(SavedTextBoxes, OpenAsTextBoxesThatStillAutosizeAndSaveAgain) {
    ScratchFolder folder;
    auto document = ns::make<ZNRDocument>();
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::read(document.get(), savedTextBoxesPath(), &error)) << error;
    expectSavedBoxes(document.get());

    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), folder / "Again.qvdoc", &error)) << error;
    // A fresh document makes the check read what was written, not what the first document still
    // holds in memory.
    auto reopened = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), folder / "Again.qvdoc", &error)) << error;
    expectSavedBoxes(reopened.get());

    // The heading keeps its width, wraps a longer text and grows down to its lines, keeping its
    // top edge; the fixed box keeps its size.
    std::vector<ZNRPlainRectangle*> boxes = textBoxes(reopened.get());
    const float oneLine = boxes[0]->bounds().size.height;
    boxes[0]->setAttributedString(ns::AttributedString::with("Saved heading, now a good deal longer").get());
    EXPECT_EQ(boxes[0]->bounds().size.width, 90);
    EXPECT_GT(boxes[0]->bounds().size.height, oneLine);
    // Y runs upward, so the top edge is origin plus height, 696 + 14 = 710 in the file. Growing
    // down lowers the origin by as much as the height gains.
    EXPECT_EQ(boxes[0]->bounds().origin.y + boxes[0]->bounds().size.height, 710);
    boxes[1]->setAttributedString(ns::AttributedString::with("Short").get());
    EXPECT_EQ(boxes[1]->bounds(), (ns::Rect{{72, 500}, {120, 80}}));
}

TEST(SavedTextBoxes, APlainRectangleKeepsItsAutosizingAndOneSavedWithoutItDoesNotAutosize) {
    auto box = ZNRPlainRectangle::rectangleWithStyles({}, nullptr);
    EXPECT_FALSE(box->autosizeToText()) << "system boxes keep the size they are given";
    box->setBounds({{10, 100}, {5, 5}});
    box->setAttributedString(ns::AttributedString::with("Typed").get());
    // Switched on after the text and bounds are set; the box may then change size, but its top
    // edge must stay at 100 + 5 = 105.
    box->setAutosizeToText(true);
    EXPECT_EQ(box->bounds().origin.y + box->bounds().size.height, 105);
    auto copy = ns::dynamicCast<ZNRPlainRectangle>(box->copy());
    EXPECT_TRUE(copy->autosizeToText());
    EXPECT_EQ(copy->bounds(), box->bounds());
    // Unlike a plain rectangle made with styles, paragraph text autosizes from the start.
    EXPECT_TRUE(ns::make<ZNRParagraphText>()->autosizeToText());
}
