// Groups (categories) of the application layer on the engine's document view
// receive what the window layer sends it: presses, keys, cursor rectangles,
// context menus and drawing, through the real window paths of the harness.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Cursor.h"
#include "appkit/Menu.h"
#include "foundation/runtime/Category.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;

namespace {

// Installs plain functions as category methods on the document view, sends events through a real
// window, and compares what the functions wrote to one shared log. The log and the context menu
// are function statics because the handlers have no access to the fixture; the fixture empties the
// log before each test and drops the menu after it. Within a test the log is cleared before each
// new step, and it is compared whole, so an extra or repeated call fails as well as a missing one.
std::vector<std::string>& heard() {
    static std::vector<std::string> log;
    return log;
}
Ref<Menu>& contextMenu() {
    static Ref<Menu> menu;
    return menu;
}

void pressed(ZNRDocumentView*, Event* event) {
    heard().push_back("mouseDown: " + std::to_string(event->clickCount()));
}
void typed(ZNRDocumentView*, Event* event) {
    heard().push_back("keyDown: " + event->characters());
}
// Writes nothing to the log, so the press that makes the view first responder leaves only its own
// entry.
bool takesKeys(ZNRDocumentView*) {
    return true;
}
void cursorRects(ZNRDocumentView* view) {
    heard().push_back("resetCursorRects");
    // Limited to the part of the view that can be seen, since the view may be larger than the
    // window shows.
    view->addCursorRect(IntersectionRect(view->bounds(), view->visibleRect()), Cursor::crosshairCursor());
}
Object* menuFor(ZNRDocumentView*, Event* event) {
    heard().push_back(event->type() == EventType::RightMouseDown ? "menuForEvent: right"
                                                                 : "menuForEvent: other");
    // Built on the first request and owned by the static, because the handler returns only a bare
    // pointer.
    if (!contextMenu()) {
        contextMenu() = Menu::menuWithTitle("Document");
        contextMenu()->addItemWithTitle("Zoom In", "zoomIn:", "");
    }
    return contextMenu().get();
}
void draws(ZNRDocumentView* view, Rect rect) {
    // "all" means the rectangle covers the whole visible part; anything smaller is "part".
    heard().push_back(std::string("drawRect: ") + (ContainsRect(rect, view->visibleRect()) ? "all" : "part"));
}

class DocumentViewCategoryTest : public testing::Test {
protected:
    void SetUp() override {
        heard().clear();
        documentView->setViewScale(0.25);
        window->contentView()->addSubview(documentView.get());
        // The margin above the first page belongs to the document view itself.
        float margin = documentView->pageViewSpacing() / 2;
        // Converted to window coordinates, the form in which the tests hand the point to the
        // harness.
        inMargin = documentView->convertPointToView({margin, margin}, nullptr);
        // Starts from the arrow, so finding the crosshair later proves that the cursor rectangle
        // took effect.
        Cursor::arrowCursor()->set();
    }
    void TearDown() override {
        Cursor::arrowCursor()->set();
        contextMenu() = nullptr;
    }

    // Members are initialised in the order declared: the window needs the harness, and the view
    // needs the document.
    AppHarness harness;
    Ref<Window> window = harness.showWindow(MakeRect(100, 100, 300, 300));
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRDocumentView> documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    Point inMargin{};
};

TEST_F(DocumentViewCategoryTest, PressesKeysCursorRectanglesAndContextMenusReachTheCategory) {
    Category<ZNRDocumentView>()
        .method("mouseDown:", &pressed)
        .method("keyDown:", &typed)
        .method("acceptsFirstResponder", &takesKeys)
        .method("resetCursorRects", &cursorRects)
        .method("menuForEvent:", &menuFor);
    // Makes sure the point hits the document view and not a page's view, or the events below would
    // go elsewhere.
    ASSERT_EQ(window->contentView()->hitTest(inMargin), documentView.get());

    harness.click(window.get(), inMargin, 0, 2);
    EXPECT_EQ(heard(), std::vector<std::string>{"mouseDown: 2"});
    EXPECT_EQ(window->firstResponder(), documentView.get())
        << "the category's acceptsFirstResponder let it take keys";

    heard().clear();
    // Relies on the click above having made the view first responder.
    harness.typeKey(window.get(), 'j');
    EXPECT_EQ(heard(), std::vector<std::string>{"keyDown: j"});

    heard().clear();
    harness.postMouse(EventType::MouseMoved, window.get(), inMargin);
    harness.runUntilIdle();
    EXPECT_EQ(heard(), std::vector<std::string>{"resetCursorRects"});
    EXPECT_EQ(Cursor::currentCursor(), Cursor::crosshairCursor());

    heard().clear();
    Window* shownMenu = nullptr;
    // Queued before the right press. It notes the menu's window while the menu is up, then posts
    // Escape so that the menu closes and the run can become idle.
    harness.thenUser([&](Window*) {
        shownMenu = AppHarness::menuWindow();
        if (shownMenu) harness.postKey(shownMenu, EscapeCharacter);
    });
    harness.postMouse(EventType::RightMouseDown, window.get(), inMargin);
    harness.postMouse(EventType::RightMouseUp, window.get(), inMargin);
    harness.runUntilIdle();
    EXPECT_EQ(heard(), std::vector<std::string>{"menuForEvent: right"});
    EXPECT_NE(shownMenu, nullptr) << "the category's menu was shown";
    EXPECT_EQ(AppHarness::menuWindow(), nullptr);
}

TEST_F(DocumentViewCategoryTest, DrawingReachesTheCategoryInsteadOfTheViewsOwn) {
    Category<ZNRDocumentView>().method("drawRect:", &draws);
    window->display();
    EXPECT_EQ(heard(), std::vector<std::string>{"drawRect: all"});
    heard().clear();
    // A rectangle of 4 by 4 cannot cover the visible part, so the second drawing must be logged as
    // "part".
    documentView->setNeedsDisplayInRect(MakeRect(0, 0, 4, 4));
    window->displayIfNeeded();
    EXPECT_EQ(heard(), std::vector<std::string>{"drawRect: part"});
}

} // namespace
