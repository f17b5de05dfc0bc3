// The page-number scrollers: which pages are numbered and how, which
// scroller numbers, the drop handlers they register for, and scrolling by a
// drag held over them.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentScroller.h"
#include "QuiveraUI/documents/window/Scroller+KLTHitPart.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace ns;

namespace {

// A type name made up for these tests and taken by both handlers below.
const char* const graphicType = "QVTestGraphicType";

// Two drop handlers of the test, listed in the opposite order of their priorities.
class LateHandler : public QVDragOperationHandler {
    NS_OBJECT(LateHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<LateHandler>&) {}
    // Lower numbers come first, so EarlyHandler with 5 has to precede this one with 50.
    unsigned priority() const override { return 50; }

protected:
    LateHandler() {
        // The first type is shared with EarlyHandler, the second is this handler's own: the
        // manager's list must merge the one and still include the other.
        addPasteboardType(graphicType);
        addPasteboardType("QVTestColorType");
    }
};

class EarlyHandler : public QVDragOperationHandler {
    NS_OBJECT(EarlyHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<EarlyHandler>&) {}
    unsigned priority() const override { return 5; }

protected:
    EarlyHandler() { addPasteboardType(graphicType); }
};

// Allows copying for local and foreign drags alike, so a drop that ends in no operation cannot be
// put down to the source.
class DragSource : public Object {
    NS_OBJECT(DragSource, Object)
    static void describeClass(ClassBuilder<DragSource>& b) {
        NS_METHODS(b, draggingSourceOperationMaskForLocal);
    }
    DragOperation draggingSourceOperationMaskForLocal(bool) { return DragOperationCopy; }

protected:
    DragSource() = default;
};

} // namespace

NS_DEFINE_CLASS(LateHandler)
NS_DEFINE_CLASS(EarlyHandler)
NS_DEFINE_CLASS(DragSource)

namespace {

TEST(DocumentScroller, NumbersAreThinnedToSteps) {
    // The room per page is fixed at 10 and a number needs 10 times the ratio: 4.2 means 42 over
    // 10, so numbers fit at every fifth page. A ratio equal to a step takes that step, as 5 does,
    // and anything above goes to the next one, as 6.4 goes to 10. Past 100 the step is 250 and
    // stays there, even for 2000.
    struct Case {
        float ratio; // the room one number needs over the room per page
        unsigned step;
    } cases[] = {{0.5f, 1}, {1, 1},   {4.2f, 5}, {5, 5},     {6.4f, 10},
                 {11, 25},  {26, 50}, {99, 100}, {101, 250}, {2000, 250}};
    for (const Case& c : cases)
        EXPECT_EQ(QVDocumentScroller::pageModulusForMean(10, 10 * c.ratio), c.step) << c.ratio;
}

TEST(DocumentScroller, VerticalLabelsShortenPastNineHundredNinetyNine) {
    // Up to 999 the page is written in full. Beyond that, whole thousands read as "2 K" and the
    // pages between them keep their last three digits, so 1234 becomes "234" and 1100 becomes
    // "100".
    for (auto [page, label] :
         {std::pair{1u, "1"}, {999u, "999"}, {1000u, "1 K"}, {1100u, "100"}, {1234u, "234"}, {2000u, "2 K"}})
        EXPECT_EQ(QVDocumentVScroller::pageLabel(page), label);
}

TEST(DocumentScroller, AHitPartBeyondTheKnobSlotIsRefused) {
    Ref<QVDocumentVScroller> scroller = make<QVDocumentVScroller>(Rect{{0, 0}, {15, 200}});
    KLTScrollerSetHitPart(scroller.get(), ScrollerKnobSlot);
    EXPECT_EQ(scroller->hitPart(), ScrollerKnobSlot);
    // The part must be checked before it is stored, since the knob slot set earlier is expected to
    // survive the exception.
    EXPECT_THROW(KLTScrollerSetHitPart(scroller.get(), 7), Exception);
    EXPECT_EQ(scroller->hitPart(), ScrollerKnobSlot);
    EXPECT_TRUE(scroller->respondsToSelector("_klt_setHitPart:"));
}

TEST(DragOperationManager, KeepsOneHandlerOfEachClassInPriorityOrder) {
    QVDragOperationManager* manager = QVDragOperationManager::dragOperationManager();
    const auto& handlers = manager->dragOperationHandlers();
    // Index of the handler of exactly this class, or -1 when the manager has none.
    auto position = [&](Class* cls) -> long {
        auto found = std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h->isMemberOfClass(cls); });
        return found == handlers.end() ? -1 : found - handlers.begin();
    };
    // A missing EarlyHandler would give -1 and pass the comparison below as if it came first. A
    // missing LateHandler needs no such check, as no index is less than -1.
    ASSERT_GE(position(EarlyHandler::classObject()), 0);
    EXPECT_LT(position(EarlyHandler::classObject()), position(LateHandler::classObject()));
    std::vector<std::string> types = manager->pasteboardTypes();
    // Two handlers take this type, yet it may be listed just once.
    EXPECT_EQ(std::count(types.begin(), types.end(), graphicType), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), "QVTestColorType"), 1);
}

class ScrollersOfAWindow : public testing::Test {
protected:
    void SetUp() override {
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        // Counting from 1 allows for the page a new document starts with; 29 more make 30.
        for (int p = 1; p < 30; ++p)
            document->addPage();
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        horizontal = dynamicCast<QVDocumentScroller>(controller->scrollView()->horizontalScroller());
        vertical = dynamicCast<QVDocumentScroller>(controller->scrollView()->verticalScroller());
        ASSERT_TRUE(horizontal && vertical);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has stopped at a failed assertion, when there may be no
        // document.
        if (document) document->close();
    }

    // As a member the harness exists before SetUp opens the document and outlives its closing.
    AppHarness harness;
    // This pointer and the three after it are borrowed and are used only while the document is
    // open.
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
    QVDocumentScroller* horizontal = nullptr;
    QVDocumentScroller* vertical = nullptr;
};

TEST_F(ScrollersOfAWindow, OnlyTheScrollerAlongThePagesNumbersThem) {
    ZNRDocumentView* view = controller->documentView();
    for (bool vertically : {true, false}) {
        view->setTileVertically(vertically);
        // Lays the scroll view out again and hands the scrollers its present state, so that they
        // are asked about the new page direction.
        controller->scrollView()->tile();
        controller->scrollView()->reflectScrolledClipView(controller->scrollView()->contentView());
        QVDocumentScroller* along = vertically ? vertical : horizontal;
        QVDocumentScroller* across = vertically ? horizontal : vertical;
        EXPECT_TRUE(along->shouldDrawPageNumbersForDocumentView(view)) << vertically;
        EXPECT_FALSE(across->shouldDrawPageNumbersForDocumentView(view)) << vertically;
        // Lying along the pages is not enough: the scroller's own switch can still turn the
        // numbers off. It goes back on for the next round and for the drawing below.
        along->setShouldDrawPageNumbers(false);
        EXPECT_FALSE(along->shouldDrawPageNumbersForDocumentView(view));
        along->setShouldDrawPageNumbers(true);
    }
    // Drawn both ways (numbers along, none across) into the window's image.
    for (bool vertically : {true, false}) {
        view->setTileVertically(vertically);
        controller->scrollView()->reflectScrolledClipView(controller->scrollView()->contentView());
        controller->window()->display();
    }
    // A knob that all but fills the slot is drawn as a disabled scroller, and the scroller stays as it was.
    vertical->setFloatValueKnobProportion(0.25, 0.99995);
    controller->window()->display();
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_DOUBLE_EQ(vertical->knobProportion(), 0.99995);
    EXPECT_DOUBLE_EQ(vertical->floatValue(), 0.25);
    // The test never gives the scroller a view or a document; it has to reach both by itself.
    EXPECT_EQ(vertical->documentView(), view);
    EXPECT_EQ(vertical->document(), document);
    // Registered for what the drop handlers take, while numbers are shown.
    EXPECT_FALSE(vertical->registeredDraggedTypes().empty());
}

TEST_F(ScrollersOfAWindow, ADragHeldHalfASecondScrollsToThePointerAndDropsNothing) {
    Ref<Window> origin = harness.showWindow(Rect{{600, 100}, {200, 200}});
    Ref<View> originView = make<View>(Rect{{0, 0}, {200, 200}});
    origin->contentView()->addSubview(originView.get());
    Ref<DragSource> source = make<DragSource>();
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    // Scrollers register for the types the drop handlers take, so the drag must carry one of those
    // to be noticed at all.
    pasteboard->declareTypes({graphicType}, nullptr);
    pasteboard->setString("graphic", graphicType);

    // Starts at the top, which is why the first two readings can be compared with exactly 0.
    controller->setDocumentScrollTo({0, 0});
    Window* window = controller->window();
    window->orderFront(nullptr);
    Rect slot = vertical->rectForPart(ScrollerKnobSlot);
    // A point in the middle of the slot's width and eight tenths along its height. Converting to a
    // null view gives window coordinates, which go with the window passed to moveTo.
    Point low = vertical->convertPointToView(
        {slot.origin.x + slot.size.width / 2, slot.origin.y + slot.size.height * 0.8f}, nullptr);
    std::vector<double> values;
    // Begins with a value the test does not expect, so a drop that never happens cannot pass.
    DragOperation dropped = DragOperationCopy;
    // Reads the scroller on arrival, after 0.3 seconds and after 0.6 seconds, so the half-second
    // delay ends between the last two readings. The script has to be in place before the drag
    // starts.
    harness.duringDrags([&](DragSession* session) {
        session->moveTo(window, low);
        values.push_back(vertical->floatValue());
        harness.restDuringDrag(session, 0.3);
        values.push_back(vertical->floatValue());
        harness.restDuringDrag(session, 0.3);
        values.push_back(vertical->floatValue());
        dropped = session->drop();
    });
    auto press = Event::mouseEvent(EventType::LeftMouseDown, {20, 20}, 0, origin.get(), 1);
    // The drag runs within this call, moved by the script above, so the readings are there when it
    // returns.
    originView->dragImage(make<Image>(Size{16, 16}).get(), {10, 10}, {0, 0}, press.get(), pasteboard,
                          source.get(), true);
    // The script refers to local variables of this test and must not stay behind with the harness.
    harness.duringDrags(nullptr);
    // Has to stop the test when it fails, because the readings are indexed next.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 0.0);
    EXPECT_EQ(values[1], 0.0) << "scrolled before half a second";
    // With a knob a tenth of the slot long, its middle at 0.8 means a value of (0.8 - 0.05) / 0.9,
    // about 0.83. Whatever the knob's length, the result lies above 0.5.
    EXPECT_GT(values[2], 0.5) << "the knob's middle goes to the pointer";
    EXPECT_GT(controller->documentScroll().y, 0) << "the document followed the scroller";
    // The scroller follows the drag in order to scroll but accepts nothing, although the source
    // allows copying.
    EXPECT_EQ(dropped, DragOperationNone);
}

} // namespace
