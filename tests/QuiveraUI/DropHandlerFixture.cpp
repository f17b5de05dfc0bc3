/*
 * Drives scripted drop handlers through a drag and records what they are told. The manager makes
 * the handlers, so they cannot be handed a fixture; they reach it through one file-wide pointer,
 * which the fixture's constructor sets and its destructor clears. Messages are logged under the
 * handler's name, and the entered and updated ones are answered by the function the test stored
 * under that name. A test therefore fills in its answers before the drag asks for them, and reads
 * the log during the drag or after it.
 */
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"

using namespace ns;

const char* const testDropType = "QVTestDropType";

namespace {

// Null whenever no fixture lives, though the handlers may still be asked, so each use checks it
// first. Only one fixture can be live at a time.
DropHandlerFixture* liveFixture = nullptr;

// What the three handlers share; not listed, so the manager makes none of it.
class ScriptedDropHandler : public QVDragOperationHandler {
    NS_OBJECT(ScriptedDropHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<ScriptedDropHandler>&) {}

    DragOperation draggingEnteredExclusive(DraggingInfo*, ZNRDocument*, ZNRPageEditorView*, Point location,
                                           bool* exclusive) override {
        return answer("entered", location, exclusive);
    }
    DragOperation draggingUpdatedExclusive(DraggingInfo*, ZNRDocument*, ZNRPageEditorView*, Point location,
                                           bool* exclusive) override {
        return answer("updated", location, exclusive);
    }
    bool isValidDuringGraphicEditing() const override {
        return !liveFixture || !liveFixture->invalidWhileEditing.contains(name());
    }
    // The base must still be called, because it keeps the active state that highlighting depends
    // on.
    void activateInPageView(ZNRPageView* pageView) override {
        note("activate");
        QVDragOperationHandler::activateInPageView(pageView);
    }
    void deactivateInPageView(ZNRPageView* pageView) override {
        note("deactivate");
        QVDragOperationHandler::deactivateInPageView(pageView);
    }
    void draggingExited(DraggingInfo*, ZNRPageEditorView*) override { note("exited"); }
    void draggingEnded(DraggingInfo*, ZNRPageEditorView*) override { note("ended"); }
    // Noted even when refused. Without a fixture the drop is refused, so it goes no further.
    bool prepareForDragOperation(DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override {
        note("prepare");
        return liveFixture && !liveFixture->refusing.contains(name());
    }
    bool performDragOperation(DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override {
        note("perform");
        return true;
    }
    void concludeDragOperation(DraggingInfo*) override { note("conclude"); }

protected:
    ScriptedDropHandler() { addPasteboardType(testDropType); }

private:
    void note(const char* what) {
        if (liveFixture) liveFixture->log.push_back(name() + " " + what);
    }
    // Notes the message first, so handlers without a script show up in the log too. The flag is
    // cleared before the early returns, so the caller gets a defined value on every path.
    DragOperation answer(const char* phase, Point location, bool* exclusive) {
        note(phase);
        *exclusive = false;
        if (!liveFixture) return DragOperationNone;
        // Looked up with find, since indexing would insert an empty function and calling that
        // throws.
        auto found = liveFixture->answers.find(name());
        if (found == liveFixture->answers.end()) return DragOperationNone;
        HandlerAnswer answer = found->second(location);
        *exclusive = answer.exclusive;
        return answer.operation;
    }
};

// Its 10 puts it ahead of A and B in the manager's ascending list.
class TestDropHandlerX : public ScriptedDropHandler {
    NS_OBJECT(TestDropHandlerX, ScriptedDropHandler)
    static void describeClass(ClassBuilder<TestDropHandlerX>&) {}
    std::string name() const override { return "X"; }
    unsigned priority() const override { return 10; }

protected:
    TestDropHandlerX() = default;
};

class TestDropHandlerA : public ScriptedDropHandler {
    NS_OBJECT(TestDropHandlerA, ScriptedDropHandler)
    static void describeClass(ClassBuilder<TestDropHandlerA>&) {}
    std::string name() const override { return "A"; }
    unsigned priority() const override { return 20; }

protected:
    TestDropHandlerA() = default;
};

// Ties with A on purpose of order: tests ask firstOfEqualPriority which of the two comes first
// instead of assuming it.
class TestDropHandlerB : public ScriptedDropHandler {
    NS_OBJECT(TestDropHandlerB, ScriptedDropHandler)
    static void describeClass(ClassBuilder<TestDropHandlerB>&) {}
    std::string name() const override { return "B"; }
    unsigned priority() const override { return 20; }

protected:
    TestDropHandlerB() = default;
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(ScriptedDropHandler)
NS_DEFINE_CLASS(TestDropHandlerX)
NS_DEFINE_CLASS(TestDropHandlerA)
NS_DEFINE_CLASS(TestDropHandlerB)

DropHandlerFixture::DropHandlerFixture() {
    liveFixture = this;
}

DropHandlerFixture::~DropHandlerFixture() {
    liveFixture = nullptr;
    harness.duringDrags(nullptr);
}

// The manager owns the handler returned. Null if none has that name.
QVDragOperationHandler* DropHandlerFixture::handler(const std::string& name) const {
    for (const auto& handler : QVDragOperationManager::dragOperationManager()->dragOperationHandlers())
        if (handler->name() == name) return handler.get();
    return nullptr;
}

std::string DropHandlerFixture::firstOfEqualPriority() const {
    for (const auto& handler : QVDragOperationManager::dragOperationManager()->dragOperationHandlers())
        if (handler->name() == "A" || handler->name() == "B") return handler->name();
    return {};
}

// The pasteboard is filled before the drag starts, and dragImage returns only when the drag is
// over. The callback refers to local variables, so it is removed before returning.
DragOperation DropHandlerFixture::drag(const std::function<void(DragSession*)>& script) {
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({testDropType}, nullptr);
    pasteboard->setString("dragged", testDropType);
    DragOperation done = DragOperationNone;
    harness.duringDrags([&](DragSession* session) {
        script(session);
        // Read after the script has finished, so it reflects the drop or the cancel.
        done = session->operation();
    });
    window->dragImage(make<Image>(Size{8, 8}).get(), {390, 890}, {0, 0}, nullptr, pasteboard, nullptr, false);
    harness.duringDrags(nullptr);
    return done;
}

void DropHandlerFixture::moveTo(DragSession* session, std::size_t page, Point point, unsigned modifiers) {
    session->moveTo(window.get(), windowPoint(page, point), modifiers);
}

// Hands over the entries and leaves the log empty, so a second call straight after gives nothing.
std::vector<std::string> DropHandlerFixture::takeLog() {
    return std::exchange(log, {});
}
