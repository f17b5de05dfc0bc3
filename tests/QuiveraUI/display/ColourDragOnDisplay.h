#pragma once
// A colour dragged with the pointer (XTest) out of a red colour well onto a
// white rectangle on a page at 35 %, as the drop tests on the display make
// it. The drag runs inside the press, in the application's own loop, so a
// second hand moves, rests over the shape, notes whether it is lit and lets
// go; the test pumps the application meanwhile and joins the hand.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "tools/display_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

class ColourDragOnDisplay : public DisplayFixture {
protected:
    ns::Ref<ZNRDocument> document;
    ns::Ref<ZNRGraphic> shape;
    ns::Ref<ZNRDocumentView> documentView;
    ns::Ref<ns::ColorWell> well;
    ZNRPageEditorView* view = nullptr;
    std::atomic<bool> lit = false, released = false;
    std::thread hand;

    void showShapeAndWell() {
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = ns::make<ZNRDocument>();
        shape = ns::Ref<ZNRGraphic>(ns::make<ZNRRectangle>().get());
        shape->setBounds({{150, 300}, {300, 250}});
        shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::whiteColor().get())});
        document->firstPage()->addGraphic(shape.get());
        documentView = ZNRDocumentView::documentViewWithDocument(document.get(), false);
        documentView->setViewScale(0.35f);
        well = ns::make<ns::ColorWell>(ns::Rect{{300, 220}, {80, 50}});
        well->setColor(ns::Color::redColor().get());
        showWindow({documentView.get(), well.get()});
        view = ns::dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
        pumpFor(0.2);
    }

    // Starts the second hand; with the environment variable `shotVariable`
    // set, the hovering drag is saved to the file it names.
    void startDragOntoShape(const char* shotVariable) {
        auto [fromX, fromY] = onScreen(well->convertPointToView({40, 25}, nullptr));
        auto [toX, toY] = onScreen(view->convertPointToView({300, 425}, nullptr));
        // The picture shows the window's content, where the drag happens.
        const ns::Rect shot = display_->coordinates().toDisplay(window_->contentRectForFrameRect(window_->frame()));
        hand = std::thread([this, shotVariable, shot, fromX = fromX, fromY = fromY, toX = toX, toY = toY] {
            xvfb::Client user(server_.name());
            user.moveTo(fromX, fromY);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            user.press(1);
            for (int step = 1; step <= 10; ++step) {
                user.moveTo(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            lit = shape->isHighlighted();
            if (const char* path = std::getenv(shotVariable)) {
                std::string error;
                if (!user.saveScreenshot(path, int(shot.origin.x), int(shot.origin.y), int(shot.size.width),
                                         int(shot.size.height), &error))
                    ADD_FAILURE() << error;
            }
            user.release(1);
            released = true;
        });
    }

    void TearDown() override {
        if (hand.joinable()) hand.join();
        DisplayFixture::TearDown();
    }
};
