#pragma once
// One page shown by a page editor view at scale 1 in a harness window, the
// drag pasteboard emptied, and drags whose pointer stops over a point of the
// page so that a handler can be asked there directly. The view takes no
// drags itself here, so only the handler under test hears of them.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/Window.h"
#include "support/AppHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

class ZNRGraphicStyle;

struct DropHandlerFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ns::Window> window;
    ns::Ref<ZNRDocumentView> documentView;
    ns::Pasteboard* pasteboard = nullptr;

    DropHandlerFixture();
    ~DropHandlerFixture() override;

    ZNRPageEditorView* view() const;
    ZNRPage* page() const { return document->pageAtIndex(0); }
    // The manager's instance of the handler class.
    template <class Handler>
    Handler* handler() const {
        for (const auto& each : QVDragOperationManager::dragOperationManager()->dragOperationHandlers())
            if (auto* found = ns::dynamicCast<Handler>(each.get())) return found;
        return nullptr;
    }

    // A graphic of the class added to the page, with the given styles.
    ns::Ref<ZNRGraphic> add(ns::Class* cls, ns::Rect bounds, std::vector<ns::Ref<ZNRGraphicStyle>> styles);
    // A rectangle filled black and stroked.
    ns::Ref<ZNRGraphic> addFilled(ns::Rect bounds);

    // A drag of the pasteboard whose pointer rests at `point` (page
    // coordinates) holding `modifiers`; `step` runs there with the drag's
    // information. The dragged image lies `imageOffset` from the pointer.
    void dragAt(ns::Point point, const std::function<void(ns::DraggingInfo*)>& step, unsigned modifiers = 0,
                ns::Size imageOffset = {});
    // The handler's answer there (it is made current first, as the host does).
    ns::DragOperation hover(QVDragOperationHandler* handler, ns::Point point, unsigned modifiers = 0);
    // The handler prepares and performs a drop there, inside one undo step;
    // `undoName` gets the step's name. Answers the perform's answer.
    bool drop(QVDragOperationHandler* handler, ns::Point point, unsigned modifiers = 0, ns::Size imageOffset = {},
              std::string* undoName = nullptr);
    // The main run loop turns until the handlers' delayed page changes are done.
    void runDelayedChanges();
};
