// Nib loading, window controllers and documents.
#include "appkit/Button.h"
#include "appkit/DocumentController.h"
#include "appkit/TextField.h"
#include "appkit/Nib.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ProcessReset.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Each hook appends to journal, so a test can compare the whole load order as one string.
// awakeFromNib also notes whether label_ was set by then, which proves that outlets are connected
// before the owner is woken.
class NibOwner : public ns::WindowController {
    NS_OBJECT(NibOwner, ns::WindowController)
    static void describeClass(ns::ClassBuilder<NibOwner>& b) {
        // awakeFromNib is not marked as an override like the two window hooks, so it is registered
        // here to be reachable by its name.
        b.method("awakeFromNib", &NibOwner::awakeFromNib);
    }
    NibOwner() = default;
    // No owner is passed on, so a controller built this way owns its own nib: window and label
    // both arrive on the object itself.
    explicit NibOwner(std::string nib) : ns::WindowController(std::move(nib), nullptr) {}
    ns::View* label() const { return label_.get(); }
    void setLabel(ns::View* view) { label_ = view; }
    void awakeFromNib() { journal += std::string("awake(label ") + (label_ ? "set" : "unset") + ") "; }
    void windowWillLoad() override { journal += "willLoad "; }
    void windowDidLoad() override { journal += "didLoad "; }
    std::string journal;
    // Weak, so the outlet does not keep the view alive by itself.
    ns::Weak<ns::View> label_;
};
NS_DEFINE_CLASS(NibOwner)

void registerInspectorNib() {
    // The closure builds new objects when a nib of this name is loaded, not when it is registered.
    // Both controllers in the nib test get their window from this one registration.
    ns::Nib::registerNib("TestInspector", [](ns::NibBuilder& nib) {
        auto* window = nib.add(ns::Window::withContentRect(ns::MakeRect(0, 0, 200, 100), ns::TitledWindowMask));
        auto* label = nib.add(ns::make<ns::View>(ns::MakeRect(0, 0, 50, 20)));
        window->contentView()->addSubview(label);
        // Outlets are setters called on the nib's owner. setLabel belongs to NibOwner, so the
        // owner must be a NibOwner or a subclass of it, not just any window controller.
        nib.outlet(&ns::WindowController::setWindow, window);
        nib.outlet(&NibOwner::setLabel, label);
    });
}

} // namespace

TEST(NibTest, WindowControllerLoadsItsNibLazilyAndConnectsOutlets) {
    AppHarness harness;
    registerInspectorNib();
    auto owner = ns::make<NibOwner>();
    auto controller = ns::WindowController::withWindowNibName("TestInspector", owner.get());
    // Asking whether the window is loaded must not load it; the window() call below is what
    // triggers the load.
    EXPECT_FALSE(controller->isWindowLoaded());
    // The owner here is another controller: the nib's window goes to its outlet.
    EXPECT_EQ(controller->window(), nullptr);
    EXPECT_TRUE(owner->isWindowLoaded());
    EXPECT_NE(owner->label(), nullptr);
    // No willLoad or didLoad here: those hooks belong to the controller that does the loading, and
    // the owner only receives outlets and is woken.
    EXPECT_EQ(owner->journal, "awake(label set) ");
    // The window and the label. The label counts although it is also a subview, because it went
    // through nib.add too.
    EXPECT_EQ(ns::Nib::topLevelObjectsOfOwner(owner.get()).size(), 2u);
    // A controller that owns its nib goes through its load hooks.
    auto self = ns::make<NibOwner>("TestInspector");
    ASSERT_NE(self->window(), nullptr);
    EXPECT_EQ(self->journal, "willLoad awake(label set) didLoad ");
    EXPECT_EQ(self->window()->windowController(), self.get());

    // The same missing nib fails in two ways: loadNibNamed answers false, while window() on a
    // controller that names it throws.
    EXPECT_FALSE(ns::Nib::loadNibNamed("NoSuchNib", owner.get()));
    auto missing = ns::WindowController::withWindowNibName("NoSuchNib");
    EXPECT_THROW(missing->window(), ns::Exception);
    // By name, through the bundle class.
    auto answer = ns::Bundle::classObject()->performSelector(ns::SEL("loadNibNamed:owner:"),
                                                             ns::String::with("NoSuchNib").get(), owner.get());
    // The message answers with an object, so the bool has to be unboxed before it can be checked.
    EXPECT_FALSE(ns::fromObject<bool>(answer.get()));
}

namespace {

class InspectorController : public NibOwner {
    NS_OBJECT(InspectorController, NibOwner)
};
NS_DEFINE_CLASS(InspectorController)

class TestDocument : public ns::Document {
    NS_OBJECT(TestDocument, ns::Document)
    static void describeClass(ns::ClassBuilder<TestDocument>& b) {
        // The first selector is the one canCloseDocumentWithDelegate is given for its answer.
        // Registering saveDocument: is what makes the unsaved changes question offer Save;
        // DraftDocument leaves it out and is not offered it.
        b.method("document:shouldClose:contextInfo:", &TestDocument::shouldClose)
            .method("saveDocument:", &TestDocument::saveDocument);
    }
    void makeWindowControllers() override {
        // Made without a nib name, so the controller test hands it a window through setWindow
        // instead of loading one.
        auto controller = ns::make<InspectorController>();
        addWindowController(controller.get());
    }
    void shouldClose(ns::Document*, bool flag, ns::Object*) { answers += flag ? "yes " : "no "; }
    // Writes nothing; clearing the change count is enough for the document to count as saved.
    void saveDocument(ns::Object*) { updateChangeCount(ns::DocumentChangeType::Cleared); }
    std::string answers;
};
NS_DEFINE_CLASS(TestDocument)

} // namespace

TEST(DocumentTest, EditedStateFollowsTheUndoManagerAndGuardsClosing) {
    AppHarness harness;
    auto document = ns::make<TestDocument>();
    ns::UndoManager* undo = document->undoManager();
    auto target = ns::make<ns::Object>();
    // Each undo registers its redo, as real edits do.
    std::function<void()> toggle = [&] { undo->registerUndoWithTarget(target.get(), toggle); };
    // toggle captures itself by reference, so it has to stay in scope for as long as the undo
    // manager may run it.
    toggle();
    ns::RunLoop::mainRunLoop()->runUntilIdle(); // the turn's group closes
    EXPECT_TRUE(document->isDocumentEdited());
    // Undoing takes the change count back to where it started, so the document is unedited again;
    // the redo below moves it away once more.
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());

    // No handler: the user is asked, and Cancel keeps the document open.
    harness.thenUserPresses("Cancel");
    // The document is its own delegate, so the result comes back through shouldClose and lands in
    // answers.
    document->canCloseDocumentWithDelegate(document.get(), ns::SEL("document:shouldClose:contextInfo:"), nullptr);
    // Used up front to back by the handler, one for each close request. With the alert's Cancel
    // before them, the three requests answer no, no and yes.
    std::vector<ns::UnsavedChangesChoice> choices{ns::UnsavedChangesChoice::Cancel, ns::UnsavedChangesChoice::Save};
    // Once a handler is set it decides in place of the alert. It may run only as often as there
    // are choices, since front() needs a non-empty vector.
    ns::Document::setUnsavedChangesHandler([&](ns::Document*) {
        auto choice = choices.front();
        choices.erase(choices.begin());
        return choice;
    });
    document->canCloseDocumentWithDelegate(document.get(), ns::SEL("document:shouldClose:contextInfo:"), nullptr);
    document->canCloseDocumentWithDelegate(document.get(), ns::SEL("document:shouldClose:contextInfo:"), nullptr);
    EXPECT_EQ(document->answers, "no no yes ");
    // The Save choice went through saveDocument, which cleared the change count.
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST(DocumentTest, ControllerMakesShowsAndForgetsDocuments) {
    AppHarness harness;
    registerInspectorNib();
    ns::DocumentController* documents = ns::DocumentController::sharedDocumentController();
    documents->setDocumentClass(TestDocument::classObject());
    ns::Document* first = documents->openUntitledDocument(false);
    ASSERT_TRUE(first);
    ns::Document* second = documents->openUntitledDocument(false);
    EXPECT_EQ(first->displayName(), "Untitled");
    EXPECT_EQ(second->displayName(), "Untitled 2");
    auto window = harness.showWindow(ns::MakeRect(0, 0, 100, 100));
    // Ties the window to the first document through its controller, so making the window key makes
    // that document the current one.
    first->windowControllers().front()->setWindow(window.get());
    window->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(documents->currentDocument(), first);
    EXPECT_EQ(harness.app()->targetForAction(ns::SEL("newDocument:")), documents);

    // Closing its only window makes the controller forget the document; without this reference,
    // first could dangle in the last check.
    ns::Ref<ns::Document> keep(first);
    window->performClose(nullptr); // not closable: beeps, stays
    // close() does not ask as performClose does. The one document left in the list is the second,
    // whose window was not touched.
    window->close();
    EXPECT_EQ(documents->documents().size(), 1u);
    EXPECT_TRUE(first->windowControllers().empty());
}

namespace {

// A document that cannot save: the question must not offer what it cannot do.
class DraftDocument : public ns::Document {
    NS_OBJECT(DraftDocument, ns::Document)
};
NS_DEFINE_CLASS(DraftDocument)

class SavingDocument : public ns::Document {
    NS_OBJECT(SavingDocument, ns::Document)
    static void describeClass(ns::ClassBuilder<SavingDocument>& b) {
        b.method("saveDocument:", &SavingDocument::saveDocument);
    }
    void saveDocument(ns::Object*) {
        // The hook runs before the change count is cleared, and a document without a hook still
        // saves.
        if (onSave) onSave();
        updateChangeCount(ns::DocumentChangeType::Cleared);
    }
    std::function<void()> onSave;
};
NS_DEFINE_CLASS(SavingDocument)

std::vector<std::string> buttonTitles(ns::Window* window) {
    // Titles come out in subview order, which the tests compare with the order of the buttons.
    std::vector<std::string> titles;
    for (const auto& view : window->contentView()->subviews())
        if (auto* button = ns::dynamicCast<ns::Button>(view.get())) titles.push_back(button->title());
    return titles;
}

// Matches a part of a field's text, so callers must pass something specific enough not to occur in
// another message.
bool shows(ns::Window* window, const std::string& text) {
    for (const auto& view : window->contentView()->subviews())
        if (auto* field = ns::dynamicCast<ns::TextField>(view.get());
            field && field->stringValue().find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(DocumentTest, QuittingReviewsEachEditedDocumentFirst) {
    struct Case {
        const char* name;
        std::vector<bool> edited;   // per document, in opening order
        std::vector<std::string> presses; // the user's answers, one per question
        bool terminates;
        std::string saved; // the documents that saved, by display name
    } cases[] = {
        {"nothing edited: no question", {false, false}, {}, true, ""},
        {"cancel keeps the program and the edits", {true}, {"Cancel"}, false, ""},
        {"don't save quits without saving", {true}, {"Don't Save"}, true, ""},
        {"save saves, then quits", {true}, {"Save"}, true, "Untitled "},
        {"only the edited one is asked about", {false, true}, {"Save"}, true, "Untitled 2 "},
        {"a later cancel stops the quit", {true, true}, {"Don't Save", "Cancel"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness harness;
        ns::DocumentController* documents = ns::DocumentController::sharedDocumentController();
        documents->setDocumentClass(SavingDocument::classObject());
        std::vector<ns::Ref<ns::Document>> opened;
        for (bool edited : c.edited) {
            opened.emplace_back(documents->openUntitledDocument(false));
            if (edited) opened.back()->updateChangeCount(ns::DocumentChangeType::Done);
        }
        std::string saved;
        // The lambda holds the document by plain pointer: a Ref inside the document's own onSave
        // would be a cycle that keeps it alive.
        for (auto& document : opened)
            ns::dynamicCast<SavingDocument>(document.get())->onSave = [&saved, d = document.get()] {
                saved += d->displayName() + " ";
            };
        std::vector<std::string> asked;
        // The answers are queued here but run later, inside terminate(), so each lambda carries
        // its own copy of press.
        for (const std::string& press : c.presses)
            harness.thenUser([&, press](ns::Window* alert) {
                ASSERT_NE(alert, nullptr);
                // The curly quotes are part of the search: without the closing one, "Untitled"
                // would also be found in a question about "Untitled 2".
                for (auto& document : opened)
                    if (shows(alert, "\u201c" + document->displayName() + "\u201d"))
                        asked.push_back(document->displayName());
                harness.pressButton(alert, press);
            });

        harness.app()->terminate(nullptr);
        EXPECT_EQ(harness.app()->isTerminated(), c.terminates);
        EXPECT_EQ(saved, c.saved);
        // Together with the count of asked names, this shows that there were exactly as many
        // questions as answers and that each named one of the documents.
        EXPECT_EQ(harness.answersLeft(), 0u);
        EXPECT_EQ(asked.size(), c.presses.size());
        // Nothing is closed or forgotten by the review itself.
        EXPECT_EQ(documents->documents().size(), c.edited.size());
        // The next case starts with a fresh application and document controller.
        ns::resetProcessState();
    }
}

TEST(DocumentTest, TheQuestionOffersSaveOnlyToADocumentThatCanSave) {
    AppHarness harness;
    std::vector<std::string> titles;
    harness.thenUser([&](ns::Window* alert) {
        titles = buttonTitles(alert);
        EXPECT_TRUE(shows(alert, "Your changes will be lost if you don't save them."));
        harness.pressButton(alert, "Cancel");
    });
    auto draft = ns::make<DraftDocument>();
    draft->updateChangeCount(ns::DocumentChangeType::Done);
    // canClose() asks at once and returns the outcome, so titles is filled by the time it answers.
    EXPECT_FALSE(draft->canClose());
    // Return presses the first button: for a draft that is Cancel, never Don't Save.
    EXPECT_EQ(titles, (std::vector<std::string>{"Cancel", "Don't Save"}));

    harness.thenUser([&](ns::Window* alert) {
        titles = buttonTitles(alert);
        harness.postKey(alert, U'd', ns::CommandKeyMask); // Don't Save
    });
    auto saving = ns::make<TestDocument>();
    saving->updateChangeCount(ns::DocumentChangeType::Done);
    EXPECT_TRUE(saving->canClose());
    EXPECT_EQ(titles, (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
    // Don't Save lets the document close but does not clear its change count, because saveDocument
    // was not called.
    EXPECT_TRUE(saving->isDocumentEdited());
}
