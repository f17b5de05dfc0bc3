/*
 * Drags text between two wells in one window and checks what their delegates were asked and told;
 * a separate test covers the framework's bundle and localized strings. The source's delegate names
 * the types and writes the data, then the target's delegate picks the operation, reads the data
 * and hears the conclusion. A harness drag starts the session, and the callback given to
 * duringDrags steers it from inside until it is dropped or cancelled.
 */
#include "QVKApplication/QVKApplicationFramework.h"
#include "QVKApplication/controls/KLTDragWell.h"

#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Offers and takes plain text; counts what the wells told it.
class TextWellDelegate : public ns::Object {
    NS_OBJECT(TextWellDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<TextWellDelegate>& b) {
        b.method("dragWellSendTypes:", &TextWellDelegate::sendTypes)
            .method("dragWell:setDataForTypes:", &TextWellDelegate::setData)
            .method("dragWellReceiveTypes:", &TextWellDelegate::sendTypes)
            .method("dragWell:dragOperation:", &TextWellDelegate::dragOperation)
            .method("dragWell:getDataForTypes:", &TextWellDelegate::getData)
            .method("dragWellDidConcludeDragOperation:", &TextWellDelegate::concluded);
    }

public:
    std::string offered = "payload";
    bool writes = true;
    std::string received;
    int conclusions = 0;

    // Registered for both the send and the receive question, so a well offers and accepts the same
    // single type.
    ns::Ref<ns::Array> sendTypes(KLTDragWell*) { return ns::Array::withStrings({ns::NSStringPboardType}); }
    bool setData(KLTDragWell*, ns::Pasteboard* pasteboard) {
        // False tells the well that there is nothing to drag, and then no session starts.
        if (!writes) return false;
        return pasteboard->setString(offered, ns::NSStringPboardType);
    }
    unsigned dragOperation(KLTDragWell*, ns::DraggingInfo*) { return ns::DragOperationCopy; }
    bool getData(KLTDragWell*, ns::Pasteboard* pasteboard) {
        auto text = pasteboard->stringForType(ns::NSStringPboardType);
        // A pasteboard without text yields an empty string rather than a read through null.
        received = text ? text->string() : "";
        return true;
    }
    void concluded(KLTDragWell*) { ++conclusions; }
};
NS_DEFINE_CLASS(TextWellDelegate)

struct WellPair : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 100));
    // Members are initialized in order of declaration: place needs the window, which in turn needs
    // the harness.
    ns::Ref<KLTDragWell> from = place(ns::MakeRect(10, 10, 40, 40));
    ns::Ref<KLTDragWell> to = place(ns::MakeRect(200, 10, 40, 40));
    ns::Ref<TextWellDelegate> source = ns::make<TextWellDelegate>();
    ns::Ref<TextWellDelegate> target = ns::make<TextWellDelegate>();

    WellPair() {
        from->setDelegate(source.get());
        to->setDelegate(target.get());
    }
    // The callbacks capture locals of the test body by reference, and those are gone by the time
    // this runs.
    ~WellPair() override { harness.duringDrags(nullptr); }

    ns::Ref<KLTDragWell> place(ns::Rect frame) {
        auto well = ns::make<KLTDragWell>(frame);
        window->contentView()->addSubview(well.get());
        return well;
    }
};

TEST(QVKApplicationFramework, HandsOutItsBundleAndClassesTable) {
    auto* meta = ns::metaclassCast<QVKApplicationFramework>(QVKApplicationFramework::classObject());
    ASSERT_NE(meta->bundle(), nullptr);
    EXPECT_NE(meta->bundle()->bundlePath().find("QVKApplication.framework"), std::string::npos);
    EXPECT_EQ(QVKApplicationLocalizedString("%@ %.1f pt.", ""), "%@ %.1f pt.");
    // A text without an entry comes back as the second argument.
    EXPECT_EQ(QVKApplicationLocalizedString("No such text", "fallback"), "fallback");
}

TEST_F(WellPair, DragCarriesWhatTheDelegateWritesToAWellThatTakesIt) {
    EXPECT_EQ(to->registeredDraggedTypes(), std::vector<std::string>{ns::NSStringPboardType});
    ns::DragOperation done = ns::DragOperationNone;
    bool highlightedDuringDrag = false;
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), {25, 25}); // over the source itself: refused
        EXPECT_FALSE(from->isDropHighlighted());
        session->moveTo(window.get(), {215, 25});
        // Saved while the pointer is over the well, because the drop clears the highlight again.
        highlightedDuringDrag = to->isDropHighlighted();
        done = session->drop();
    });
    harness.drag(window.get(), {20, 20}, {30, 30});
    EXPECT_TRUE(highlightedDuringDrag);
    EXPECT_FALSE(to->isDropHighlighted());
    EXPECT_EQ(done, ns::DragOperationCopy);
    EXPECT_EQ(target->received, "payload");
    EXPECT_EQ(target->conclusions, 1);
    // Only the receiving side hears of the conclusion; both delegates share one class, so a
    // message sent to the wrong well would show here.
    EXPECT_EQ(source->conclusions, 0);
}

TEST_F(WellPair, NoDragStartsWithoutDataOrWhenDisabledAndAClickIsNoDrag) {
    int drags = 0;
    harness.duringDrags([&](ns::DragSession* session) {
        ++drags;
        session->cancel();
    });
    source->writes = false;
    harness.drag(window.get(), {20, 20}, {30, 30});
    source->writes = true;
    from->setEnabled(false);
    harness.drag(window.get(), {20, 20}, {30, 30});
    from->setEnabled(true);
    harness.click(window.get(), {20, 20});
    EXPECT_EQ(drags, 0);
    // With data and the enabled state restored, the same drag does start a session. This shows
    // that the zero above came from the three conditions and not from a callback that is never
    // run.
    harness.drag(window.get(), {20, 20}, {30, 30});
    EXPECT_EQ(drags, 1);
}

} // namespace
