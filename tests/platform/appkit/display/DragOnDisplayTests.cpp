// A drag on the real display when the program lags behind the pointer: the
// press, the moves and the release all reach the program in one batch, so
// the release is already in the application's queue when the drag starts.
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "tools/display_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const char* const laggingItemType = "QVLaggingDragItem";

// Starts a drag when the pointer first moves with the button down, as a
// colour chip does, after the program was too busy to look at the press.
class LaggingSource : public ns::View {
    NS_OBJECT(LaggingSource, ns::View)
    static void describeClass(ns::ClassBuilder<LaggingSource>& b) { NS_METHODS(b, draggingSourceOperationMaskForLocal); }
    using ns::View::View;

public:
    unsigned draggingSourceOperationMaskForLocal(bool) { return ns::DragOperationCopy; }
    void mouseDown(ns::Event*) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ns::Ref<ns::Event> next = window()->nextEventMatchingMask(ns::LeftMouseDraggedMask | ns::LeftMouseUpMask);
        if (!next || next->type() != ns::EventType::LeftMouseDragged) return;
        ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
        pasteboard->declareTypes({laggingItemType}, nullptr);
        pasteboard->setString("item", laggingItemType);
        dragImage(ns::make<ns::Image>(ns::Size{8, 8}).get(), convertPointFromView(next->locationInWindow(), nullptr),
                  {0, 0}, next.get(), pasteboard, this, false);
        ended = true;
    }
    bool ended = false;
};
NS_DEFINE_CLASS(LaggingSource)

class LaggingDestination : public ns::View {
    NS_OBJECT(LaggingDestination, ns::View)
    static void describeClass(ns::ClassBuilder<LaggingDestination>& b) {
        NS_METHODS(b, draggingEntered, draggingUpdated, performDragOperation);
    }
    using ns::View::View;

public:
    unsigned draggingEntered(ns::DraggingInfo*) { return ns::DragOperationCopy; }
    unsigned draggingUpdated(ns::DraggingInfo*) { return ns::DragOperationCopy; }
    bool performDragOperation(ns::DraggingInfo* info) {
        droppedAt = convertPointFromView(info->draggingLocation(), nullptr);
        return dropped = true;
    }
    bool dropped = false;
    ns::Point droppedAt{};
};
NS_DEFINE_CLASS(LaggingDestination)

using DragOnDisplayTest = DisplayFixture;

TEST_F(DragOnDisplayTest, ADragWhoseReleaseIsAlreadyQueuedDropsWhereThePointerWasReleased) {
    auto source = ns::make<LaggingSource>(ns::MakeRect(0, 0, 100, 300));
    auto destination = ns::make<LaggingDestination>(ns::MakeRect(200, 0, 200, 300));
    destination->registerForDraggedTypes({laggingItemType});
    showWindow({source.get(), destination.get()});
    auto [fromX, fromY] = onScreen(ns::MakePoint(50, 150));
    auto [toX, toY] = onScreen(ns::MakePoint(300, 120));
    // A drag that never sees its release would wait for the next one: a second hand ends it with Escape.
    std::atomic<bool> finished = false;
    std::thread rescue([&, server = server_.name()] {
        for (int waited = 0; waited < 100 && !finished; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!finished) xvfb::Client(server).tap("Escape");
    });
    client_->moveTo(fromX, fromY);
    client_->press(1);
    for (int step = 1; step <= 5; ++step)
        client_->moveTo(fromX + (toX - fromX) * step / 5, fromY + (toY - fromY) * step / 5);
    client_->release(1);
    bool ended = pumpUntil([&] { return source->ended; }, 8);
    finished = true;
    rescue.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(destination->dropped) << "the drag ended without a drop";
    EXPECT_NEAR(destination->droppedAt.x, 100, 1.5);
    EXPECT_NEAR(destination->droppedAt.y, 120, 1.5);
}

} // namespace
