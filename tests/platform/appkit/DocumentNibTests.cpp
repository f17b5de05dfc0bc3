// Nib loading, window controllers and documents.
#include "appkit/DocumentController.h"
#include "appkit/Nib.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/UndoManager.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

class NibOwner : public ns::WindowController {
    NS_OBJECT(NibOwner, ns::WindowController)
    static void describeClass(ns::ClassBuilder<NibOwner>& b) {
        b.method("awakeFromNib", &NibOwner::awakeFromNib);
    }
    NibOwner() = default;
    explicit NibOwner(std::string nib) : ns::WindowController(std::move(nib), nullptr) {}
    ns::View* label() const { return label_.get(); }
    void setLabel(ns::View* view) { label_ = view; }
    void awakeFromNib() { journal += std::string("awake(label ") + (label_ ? "set" : "unset") + ") "; }
    void windowWillLoad() override { journal += "willLoad "; }
    void windowDidLoad() override { journal += "didLoad "; }
    std::string journal;
    ns::Weak<ns::View> label_;
};
NS_DEFINE_CLASS(NibOwner)

void registerInspectorNib() {
    ns::Nib::registerNib("TestInspector", [](ns::NibBuilder& nib) {
        auto* window = nib.add(ns::Window::withContentRect(ns::MakeRect(0, 0, 200, 100), ns::TitledWindowMask));
        auto* label = nib.add(ns::make<ns::View>(ns::MakeRect(0, 0, 50, 20)));
        window->contentView()->addSubview(label);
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
    EXPECT_FALSE(controller->isWindowLoaded());
    // The owner here is another controller: the nib's window goes to its outlet.
    EXPECT_EQ(controller->window(), nullptr);
    EXPECT_TRUE(owner->isWindowLoaded());
    EXPECT_NE(owner->label(), nullptr);
    EXPECT_EQ(owner->journal, "awake(label set) ");
    EXPECT_EQ(ns::Nib::topLevelObjectsOfOwner(owner.get()).size(), 2u);
    // A controller that owns its nib goes through its load hooks.
    auto self = ns::make<NibOwner>("TestInspector");
    ASSERT_NE(self->window(), nullptr);
    EXPECT_EQ(self->journal, "willLoad awake(label set) didLoad ");
    EXPECT_EQ(self->window()->windowController(), self.get());

    EXPECT_FALSE(ns::Nib::loadNibNamed("NoSuchNib", owner.get()));
    auto missing = ns::WindowController::withWindowNibName("NoSuchNib");
    EXPECT_THROW(missing->window(), ns::Exception);
    // By name, through the bundle class.
    auto answer = ns::Bundle::classObject()->performSelector(ns::SEL("loadNibNamed:owner:"),
                                                             ns::String::with("NoSuchNib").get(), owner.get());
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
        b.method("document:shouldClose:contextInfo:", &TestDocument::shouldClose)
            .method("saveDocument:", &TestDocument::saveDocument);
    }
    void makeWindowControllers() override {
        auto controller = ns::make<InspectorController>();
        addWindowController(controller.get());
    }
    void shouldClose(ns::Document*, bool flag, ns::Object*) { answers += flag ? "yes " : "no "; }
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
    toggle();
    ns::RunLoop::mainRunLoop()->runUntilIdle(); // the turn's group closes
    EXPECT_TRUE(document->isDocumentEdited());
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());

    // Nobody to ask: an edited document stays open.
    document->canCloseDocumentWithDelegate(document.get(), ns::SEL("document:shouldClose:contextInfo:"), nullptr);
    std::vector<ns::UnsavedChangesChoice> choices{ns::UnsavedChangesChoice::Cancel, ns::UnsavedChangesChoice::Save};
    ns::Document::setUnsavedChangesHandler([&](ns::Document*) {
        auto choice = choices.front();
        choices.erase(choices.begin());
        return choice;
    });
    document->canCloseDocumentWithDelegate(document.get(), ns::SEL("document:shouldClose:contextInfo:"), nullptr);
    document->canCloseDocumentWithDelegate(document.get(), ns::SEL("document:shouldClose:contextInfo:"), nullptr);
    EXPECT_EQ(document->answers, "no no yes ");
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
    first->windowControllers().front()->setWindow(window.get());
    window->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(documents->currentDocument(), first);
    EXPECT_EQ(harness.app()->targetForAction(ns::SEL("newDocument:")), documents);

    ns::Ref<ns::Document> keep(first);
    window->performClose(nullptr); // not closable: beeps, stays
    window->close();
    EXPECT_EQ(documents->documents().size(), 1u);
    EXPECT_TRUE(first->windowControllers().empty());
}
