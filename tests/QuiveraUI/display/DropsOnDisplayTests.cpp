// Drops on the real display that come from elsewhere than the page: a
// rectangle dragged with the pointer (XTest, Option held) out of one
// document window into another lands there as a copy, one Undo takes it
// away, and the press holds the pointer no longer once the drag is over;
// a picture file and a text that another X client drops (XDND) become an
// image and a text graphic, each taken away again by one Undo.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Data.h"
#include "tools/display_fixture.h"
#include "tools/xdnd_source.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace ns;

namespace {

namespace fs = std::filesystem;

// A one-page document shown at 45 % in a window of its own.
struct DocumentWindow {
    // Made with the struct itself, so a test can fill the document before or after its window is
    // shown; the three members below stay null until show() sets them.
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ns::Window> window;
    Ref<ZNRDocumentView> documentView;
    ZNRPageEditorView* view = nullptr;

    // Counts just the selected layer of the first page, which is where the tests expect a dropped
    // graphic to arrive.
    std::size_t graphicCount() const { return document->firstPage()->selectedLayer()->graphics().size(); }
    ZNRGraphic* lastGraphic() const {
        const ZNRGraphicList& graphics = document->firstPage()->selectedLayer()->graphics();
        return graphics.empty() ? nullptr : graphics.back().get();
    }
};

// Each test runs on two threads: `hand` plays the user or the other program through its own X
// connection, while the test's thread pumps the application so that it can answer. The atomics
// tell the pumping side that the hand is done, and the hand is joined before results are checked.
class DropsOnDisplay : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked about here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Has to come before show(), because the page views made there are cast to this class.
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    }
    void TearDown() override {
        // Joined first, since the thread uses the fixture's members, and destroying a std::thread
        // that is still joinable ends the process.
        if (hand.joinable()) hand.join();
        // A window is null when the test never showed it, as with `right` in the picture and text
        // test.
        for (DocumentWindow* shown : {&left, &right})
            if (shown->window) shown->window->orderOut(nullptr);
        // The page view class is a static setting that outlives the fixture, so it is put back for
        // the tests that follow.
        ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
        if (!scratch.empty()) fs::remove_all(scratch);
        DisplayFixture::TearDown();
    }

    void show(DocumentWindow& shown, float left) {
        // The windows are 540 wide: one at 60 ends at 600, so one at 680 stands clear of it and
        // neither covers the other.
        shown.window = ns::Window::withContentRect(MakeRect(left, 240, 540, 440),
                                                   TitledWindowMask | ClosableWindowMask | ResizableWindowMask);
        shown.window->setReleasedWhenClosed(false);
        shown.documentView = ZNRDocumentView::documentViewWithDocument(shown.document.get(), false);
        shown.documentView->setViewScale(0.45f);
        shown.window->contentView()->addSubview(shown.documentView.get());
        shown.window->makeKeyAndOrderFront(nullptr);
        shown.view = dynamicCast<ZNRPageEditorView>(shown.documentView->pageViews().at(0).get());
        pumpFor(0.2);
    }
    // Where a point of a page is on the X screen.
    std::pair<int, int> onScreen(const DocumentWindow& shown, Point onPage) const {
        // Converting to a null view gives window coordinates, which the base class's overload
        // takes on to the screen. show() must have run, as `view` is used without a check.
        return DisplayFixture::onScreen(shown.window.get(), shown.view->convertPointToView(onPage, nullptr));
    }
    // Whether the screen shows dark pixels (text) inside a rectangle of the page.
    bool showsDarkPixels(const DocumentWindow& shown, Rect onPage) {
        auto [x0, y0] = onScreen(shown, onPage.origin);
        auto [x1, y1] = onScreen(shown, {onPage.origin.x + onPage.size.width, onPage.origin.y + onPage.size.height});
        // The page's y axis may run against the screen's, so either corner can have the smaller
        // coordinate. The 1 counts both end pixels: corners at 100 and 235 make 136 columns.
        xvfb::Client::Picture picture =
            client_->picture(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
        // All three channels must be below 0x60. 0x202020 counts as dark, while pure blue,
        // 0x0000FF, fails on its last channel.
        for (std::uint32_t p : picture.pixels)
            if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) return true;
        return false;
    }
    // Another program drops `offers` on a point of the page, from a thread
    // of its own while the application runs.
    void dropFromAnotherProgram(const DocumentWindow& shown, Point onPage, std::vector<xdnd::Offer> offers) {
        auto [x, y] = onScreen(shown, onPage);
        // Reset before the thread starts, or a second drop in the same test would find the first
        // one's true and look finished at once.
        dropDone = false;
        // The previous hand must be joined by now, since assigning to a joinable std::thread ends
        // the process. The screen point is worked out beforehand, so the thread touches no views.
        hand = std::thread([this, x = x, y = y, offers = std::move(offers)] {
            std::string error;
            if (!xdnd::dropAt(server_.name(), x, y, offers, &error)) ADD_FAILURE() << error;
            dropDone = true;
        });
    }

    DocumentWindow left, right;
    std::thread hand;
    std::atomic<bool> dropDone = false;
    fs::path scratch;
};

TEST_F(DropsOnDisplay, ARectangleDraggedIntoAnotherDocumentWindowLandsThereAsACopyUndoneInOneStep) {
    // Shown first so that `left`, shown last, is the key window when the drag starts.
    show(right, 680);
    show(left, 60);
    Ref<ZNRGraphic> rectangle = make<ZNRRectangle>();
    rectangle->setBounds({{150, 300}, {300, 250}});
    rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::blueColor().get())});
    left.document->firstPage()->addGraphic(rectangle.get());
    left.document->firstPage()->setSelectedGraphic(rectangle.get());
    pumpFor(0.2);
    ASSERT_TRUE(left.window->isKeyWindow());

    // The middle of the rectangle: 150 + 300 / 2 and 300 + 250 / 2.
    auto [fromX, fromY] = onScreen(left, {300, 425});
    auto [toX, toY] = onScreen(right, {300, 250});
    std::atomic<bool> released = false;
    hand = std::thread([this, &released, fromX = fromX, fromY = fromY, toX = toX, toY = toY] {
        xvfb::Client user(server_.name());
        user.moveTo(fromX, fromY);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Option drags a copy of the selection out of its page.
        user.keyDown("Alt_L");
        user.press(1);
        // Multiplying before dividing keeps the integer steps even and ends exactly on the target:
        // a distance of 620 gives 51, then 103, and 620 at step 12.
        for (int step = 1; step <= 12; ++step) {
            user.moveTo(fromX + (toX - fromX) * step / 12, fromY + (toY - fromY) * step / 12);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        user.release(1);
        // Option goes up after the button, so it is still held when the drop happens.
        user.keyUp("Alt_L");
        released = true;
    });
    // Both conditions are needed, as the application may handle the drop only after the hand has
    // let go.
    bool landed = pumpUntil([&] { return released && right.graphicCount() == 1; }, 20);
    // Joined before any ASSERT can return, because the thread holds a reference to the local
    // `released`.
    hand.join();
    ASSERT_TRUE(landed) << "the rectangle did not land in the other window";
    EXPECT_EQ(left.graphicCount(), 1u) << "the original left its window";
    ZNRGraphic* copy = right.lastGraphic();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rectangle.get());
    EXPECT_TRUE(copy->isKindOfClass(ZNRRectangle::classObject()));
    EXPECT_EQ(right.document->undoManager()->undoActionName(), "drop " + copy->localizedNameForUndo());

    // The drag's release let the pointer go: a click in the other window reaches it.
    EXPECT_EQ(SDL_GetWindowFlags(display_->hostFor(left.window.get())->sdlWindow()) & SDL_WINDOW_MOUSE_CAPTURE, 0u);
    auto [clickX, clickY] = onScreen(right, {500, 700});
    client_->moveTo(clickX, clickY);
    client_->click(1);
    EXPECT_TRUE(pumpUntil([&] { return right.window->isKeyWindow(); }, 10)) << "the click went elsewhere";

    right.document->undoManager()->undo();
    EXPECT_EQ(right.graphicCount(), 0u);
    EXPECT_EQ(left.graphicCount(), 1u);
}

TEST_F(DropsOnDisplay, APictureFileAndATextFromAnotherProgramBecomeAnImageAndATextGraphic) {
    show(left, 60);
    // The process id keeps runs side by side out of each other's folder; TearDown removes it once
    // `scratch` is set.
    scratch = fs::temp_directory_path() / ("quivera-drops-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    // The space in the name matters: a URI cannot carry it raw, so the drop also covers an escaped
    // path.
    const fs::path picture = scratch / "red picture.tiff";
    {
        Ref<Image> image = make<Image>(Size{60, 40});
        image->lockFocus();
        Color::redColor()->set();
        RectFill({{0, 0}, {60, 40}});
        image->unlockFocus();
        Ref<Data> tiff = image->TIFFRepresentation();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is dropped.
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(tiff->bytes()),
                                                       static_cast<std::streamsize>(tiff->length()));
    }
    UndoManager* undo = left.document->undoManager();

    dropFromAnotherProgram(left, {200, 600}, {{"text/uri-list", xdnd::fileURI(picture.string()) + "\r\n"}});
    bool imaged = pumpUntil([&] { return dropDone && left.graphicCount() == 1; }, 20);
    hand.join();
    ASSERT_TRUE(imaged) << "the picture file made no graphic";
    EXPECT_TRUE(left.lastGraphic()->isKindOfClass(ZNRRectangle::classObject()));
    EXPECT_EQ(left.document->imageResources().size(), 1u);
    EXPECT_EQ(left.document->firstPage()->selectedGraphic(), left.lastGraphic());
    // One step must take back both the graphic and its image resource. It also returns the count
    // to 0, which lets the wait for the text look for 1 again.
    undo->undo();
    EXPECT_EQ(left.graphicCount(), 0u) << "one Undo leaves the picture";
    EXPECT_TRUE(left.document->imageResources().empty()) << "one Undo leaves the picture's resource";

    // The display hands a text over line by line: it arrives as one text.
    dropFromAnotherProgram(left, {200, 400},
                           {{"text/plain", "Words from elsewhere\r\nand a second line"},
                            {"text/plain;charset=utf-8", "Words from elsewhere\r\nand a second line"}});
    bool texted = pumpUntil([&] { return dropDone && left.graphicCount() == 1; }, 20);
    hand.join();
    ASSERT_TRUE(texted) << "the text made no graphic";
    auto* text = dynamicCast<ZNRPlainRectangle>(left.lastGraphic());
    ASSERT_NE(text, nullptr);
    // Each CRLF of the offered text must arrive as a single newline.
    EXPECT_EQ(text->attributedString()->string(), "Words from elsewhere\nand a second line");
    EXPECT_EQ(left.document->firstPage()->selectedGraphic(), text);
    // Drawing can follow the change to the document, so the screen is read repeatedly until the
    // text shows.
    EXPECT_TRUE(pumpUntil([&] { return showsDarkPixels(left, text->bounds()); }, 10))
        << "the text is not drawn where it landed";
    EXPECT_EQ(undo->undoActionName(), "drop text");
    undo->undo();
    EXPECT_EQ(left.graphicCount(), 0u) << "one Undo leaves the text";
}

} // namespace
