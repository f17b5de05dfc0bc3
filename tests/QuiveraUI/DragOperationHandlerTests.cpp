// The drop-handler base and the manager: the base's defaults, what its
// targeting finds under the pointer, its highlights and activation
// bookkeeping, its file tests, and how the manager finds the handlers.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRShape.h"

#include "appkit/Event.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

using namespace ns;

namespace {

// Read by the constructor of FailingDropHandler, so the handler fails only while this is true. A
// test raises it just around the call that makes the manager.
bool failingHandlerFails = false;
// Shared by the whole file rather than kept per handler, so a test must set it to zero before it
// counts.
int interiorAnnotations = 0;

// A plug-in handler whose start fails.
class FailingDropHandler : public QVDragOperationHandler {
    NS_OBJECT(FailingDropHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<FailingDropHandler>&) {}

protected:
    // The exception leaves the constructor, so no handler object comes of the attempt and the
    // caller has to deal with the failure.
    FailingDropHandler() {
        if (failingHandlerFails) raise(NSInvalidArgumentException, "no licence for this handler");
    }
};

// One loaded only after the manager was made.
class LateLoadedDropHandler : public QVDragOperationHandler {
    NS_OBJECT(LateLoadedDropHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<LateLoadedDropHandler>&) {}

protected:
    LateLoadedDropHandler() = default;
};

// Counts the interior highlights it is told of.
class AnnotatingDropHandler : public QVDragOperationHandler {
    NS_OBJECT(AnnotatingDropHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<AnnotatingDropHandler>&) {}
    // Only counts and does not call the base.
    void annotateHighlightForGraphic(ZNRGraphic*, ZNRPageView*) override { ++interiorAnnotations; }

protected:
    AnnotatingDropHandler() = default;
};

} // namespace

// FailingDropHandler is listed, so a manager tries to make one. The other two are unlisted: tests
// make them directly, or register the class themselves when they choose.
NS_DEFINE_CLASS(FailingDropHandler)
NS_DEFINE_CLASS_UNLISTED(LateLoadedDropHandler)
NS_DEFINE_CLASS_UNLISTED(AnnotatingDropHandler)

namespace {

using Graphics = ZNRGraphicList;

// The null arguments show that the defaults answer without needing a drag, a document or an editor
// view.
TEST(DragOperationHandler, TheBaseTakesNothingAndSortsLast) {
    Ref<QVDragOperationHandler> base = make<QVDragOperationHandler>();
    EXPECT_EQ(base->name(), "Default drag handler");
    // Handlers are asked in ascending order of this number, so one that keeps the default comes
    // after handlers such as X with 10 or A and B with 20.
    EXPECT_EQ(base->priority(), 1000000u);
    EXPECT_TRUE(base->pasteboardTypes().empty());
    EXPECT_TRUE(base->targetsGraphics());
    EXPECT_TRUE(base->isValidDuringGraphicEditing());
    // Both messages share a signature, so one loop covers them through member pointers. The flag
    // starts as true because only then does a false afterwards prove that the handler wrote it.
    for (auto ask : {&QVDragOperationHandler::draggingEnteredExclusive, &QVDragOperationHandler::draggingUpdatedExclusive}) {
        bool exclusive = true;
        EXPECT_EQ((base.get()->*ask)(nullptr, nullptr, nullptr, {0, 0}, &exclusive), DragOperationNone);
        EXPECT_FALSE(exclusive);
    }
    EXPECT_FALSE(base->prepareForDragOperation(nullptr, nullptr, nullptr));
    EXPECT_FALSE(base->performDragOperation(nullptr, nullptr, nullptr));
    EXPECT_THROW(base->infoWindowAnnotationString(), Exception);
    // This class overrides neither name nor priority, so the two compare as equal although their
    // classes differ.
    Ref<QVDragOperationHandler> late = make<LateLoadedDropHandler>();
    EXPECT_EQ(base->compare(late.get()), 0);
    EXPECT_EQ(QVDragOperationHandler::classObject()->version(), 1);
    EXPECT_EQ(QVDragOperationManager::classObject()->version(), 1);
}

TEST(DragOperationHandler, DroppedFilesAreTestedByTheirExtensions) {
    Ref<QVDragOperationHandler> base = make<QVDragOperationHandler>();
    struct Case {
        std::vector<std::string> files;
        bool images, text;
    } cases[] = {
        {{"/a/photo.png", "/a/scan.TIFF", "/b/c.jpeg"}, true, false},
        {{"/a/letter.rtf", "/a/notes.txt"}, false, true},
        {{"/a/photo.png", "/a/letter.rtf"}, false, false},
        {{"/a/no-extension"}, false, false},
        {{}, false, false},
    };
    // All files of a list must match: photo.png with letter.rtf is neither images nor text. An
    // empty list answers false to both questions, and scan.TIFF shows that the case of an
    // extension does not matter.
    for (const Case& c : cases) {
        EXPECT_EQ(base->filenamesAreImageFileTypes(c.files), c.images) << testing::PrintToString(c.files);
        EXPECT_EQ(base->filenamesAreRichTextFileTypes(c.files), c.text) << testing::PrintToString(c.files);
    }
}

// A rectangle and a group (no shape) selected and a rectangle not, on page 0.
struct TargetingFixture : DropHandlerFixture {
    Ref<QVDragOperationHandler> handler = make<QVDragOperationHandler>();
    Ref<ZNRGraphic> rectangle = add(0, {{100, 100}, {80, 80}});
    Ref<ZNRGraphic> loose = add(0, {{300, 100}, {80, 80}});
    Ref<ZNRGraphic> group;

    TargetingFixture() {
        // The inner rectangle reaches the page only through its group. It covers 300 to 380 both
        // ways, clear of the two rectangles above it on the page.
        Ref<ZNRGraphic> inner = make<ZNRRectangle>();
        inner->setBounds({{300, 300}, {80, 80}});
        group = Ref<ZNRGraphic>(ZNRGraphicGroup::groupWithGraphics({inner}).get());
        page(0)->addGraphic(group.get());
        view(0)->setSelectedGraphics({rectangle, group});
    }
    // The made-up event names the window, so it is dropped here, before the base fixture's members
    // go.
    ~TargetingFixture() override { harness.app()->setCurrentEvent(nullptr); }
    // The handler takes the modifier keys from the application's current event, so replacing that
    // event is enough and no drag has to run.
    void holdCommand(bool held) {
        harness.app()->setCurrentEvent(
            Event::mouseEvent(EventType::LeftMouseDragged, {0, 0}, held ? CommandKeyMask : 0, window.get(), 1).get());
    }
};

TEST_F(TargetingFixture, TargetsAreTheSelectionUnderThePointerElseTheGraphicThereAndNothingWithCommand) {
    // Each of the first three points is the middle of its graphic, for example 140 in 100 to 180.
    // The last lies outside all of them.
    const Point overRectangle{140, 140}, overLoose{340, 140}, overGroup{340, 340}, empty{500, 600};
    Class* shape = ZNRShape::classObject();
    // Over a selected graphic the whole selection is the target. targetGraphicsOfClass tests the
    // class only on the graphic under the pointer, so over the rectangle the group comes along,
    // while targetShapesAtLocation leaves the group out.
    Graphics selection{rectangle, group};
    EXPECT_EQ(handler->targetGraphicAtLocation(overRectangle, view(0)), rectangle.get());
    EXPECT_EQ(handler->targetGraphicAtLocation(overLoose, view(0)), loose.get());
    EXPECT_EQ(handler->targetGraphicAtLocation(empty, view(0)), nullptr);
    // The cases hold functions, not results, so the same table can be run a second time with
    // Command held.
    struct Case {
        const char* name;
        std::function<Graphics()> target;
        Graphics expected;
    } cases[] = {
        {"all over a selected graphic", [&] { return handler->targetGraphicsAtLocation(overRectangle, view(0)); },
         selection},
        {"all over an unselected one", [&] { return handler->targetGraphicsAtLocation(overLoose, view(0)); },
         Graphics{loose}},
        {"all over nothing", [&] { return handler->targetGraphicsAtLocation(empty, view(0)); }, Graphics{}},
        {"shapes class over a selected shape",
         [&] { return handler->targetGraphicsOfClass(shape, overRectangle, view(0)); }, selection},
        {"shapes class over the selected group",
         [&] { return handler->targetGraphicsOfClass(shape, overGroup, view(0)); }, Graphics{}},
        {"no class", [&] { return handler->targetGraphicsOfClass(nullptr, overRectangle, view(0)); }, Graphics{}},
        {"shapes", [&] { return handler->targetShapesAtLocation(overRectangle, view(0)); }, Graphics{rectangle}},
        {"shapes over the group", [&] { return handler->targetShapesAtLocation(overGroup, view(0)); }, Graphics{}},
        {"text graphics", [&] { return handler->targetTextGraphicsAtLocation(overRectangle, view(0)); },
         Graphics{rectangle}},
        {"user type", [&] { return handler->targetGraphicsOfType(ZNRGraphicTypeUser, overLoose, view(0)); },
         Graphics{loose}},
        {"grid type", [&] { return handler->targetGraphicsOfType(ZNRGraphicTypeGrid, overLoose, view(0)); },
         Graphics{}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.target(), c.expected) << c.name;

    holdCommand(true);
    EXPECT_FALSE(handler->canTargetGraphics());
    EXPECT_EQ(handler->targetGraphicAtLocation(overRectangle, view(0)), nullptr);
    for (const Case& c : cases) EXPECT_EQ(c.target(), Graphics{}) << c.name << " with Command";
    // Letting go restores targeting, so the handler keeps no memory of the key.
    holdCommand(false);
    EXPECT_TRUE(handler->canTargetGraphics());
}

// Both moves go to the same point and differ only in the modifier, so the changed answer can come
// from nothing else. The handler is asked inside the script, while the drag's modifiers are in
// force.
TEST_F(TargetingFixture, CommandHeldDuringADragKeepsTheGraphicsOutOfReach) {
    std::vector<bool> canTarget;
    drag([&](DragSession* session) {
        moveTo(session, 0, {140, 140});
        canTarget.push_back(handler->canTargetGraphics());
        moveTo(session, 0, {140, 140}, CommandKeyMask);
        canTarget.push_back(handler->canTargetGraphics());
        session->cancel();
    });
    EXPECT_EQ(canTarget, (std::vector<bool>{true, false}));
}

TEST_F(TargetingFixture, HighlightsFollowTheLatestTargetsOnlyWhileActive) {
    // Reads the graphics themselves, in the fixed order rectangle, group, loose, whatever order
    // the handler was given.
    auto lit = [&] {
        Graphics graphics;
        for (const auto& g : {rectangle, group, loose})
            if (g->isHighlighted()) graphics.push_back(g);
        return graphics;
    };
    // Before activateInPageView an update must light nothing.
    handler->updateHighlightWithGraphics({rectangle}, view(0));
    EXPECT_EQ(lit(), Graphics{}) << "inactive";

    handler->activateInPageView(view(0));
    handler->updateHighlightWithGraphics({rectangle, group}, view(0));
    EXPECT_EQ(lit(), (Graphics{rectangle, group}));
    handler->updateHighlightWithGraphics({loose, group}, view(0));
    EXPECT_EQ(lit(), (Graphics{group, loose}));
    // The handler's own list has group first although loose was passed first: group was lit in the
    // round before, rectangle drops out and loose joins.
    EXPECT_EQ(handler->highlightedGraphics(), (Graphics{group, loose}));
    handler->updateHighlightWithGraphic(nullptr, view(0));
    EXPECT_EQ(lit(), Graphics{});

    // The interior highlight goes to the page view's key graphic, so that has to be set before
    // updateHighlight is called.
    view(0)->setKeyGraphic(group.get());
    handler->updateHighlightWithGraphic(rectangle.get(), view(0));
    handler->updateHighlight(true, view(0));
    EXPECT_TRUE(group->highlightsInterior());
    EXPECT_EQ(handler->highlightedPageView(), view(0));
    LogCapture logged;
    handler->deactivateInPageView(view(0));
    // The first call clears the highlights and the noted page view in silence. The second finds
    // the handler inactive and only logs, hence exactly one message.
    handler->deactivateInPageView(view(0));
    EXPECT_EQ(lit(), Graphics{});
    EXPECT_FALSE(group->highlightsInterior());
    EXPECT_EQ(handler->highlightedPageView(), nullptr);
    ASSERT_EQ(logged.messages().size(), 1u);
    EXPECT_NE(logged.messages()[0].find(" not active"), std::string::npos) << logged.messages()[0];
}

TEST_F(TargetingFixture, AnInteriorHighlightIsMadeOncePerPageView) {
    Ref<QVDragOperationHandler> annotating = make<AnnotatingDropHandler>();
    interiorAnnotations = 0;
    // At the top of the page there is nothing to light, but the page view is noted.
    annotating->updateHighlight(true, view(0));
    EXPECT_EQ(annotating->highlightedPageView(), view(0));
    // Switched off before the key graphic is set, so that the next request starts from an unlit
    // page view.
    annotating->updateHighlight(false, view(0));
    view(0)->setKeyGraphic(group.get());
    annotating->updateHighlightWithinKeyGraphic(true, true, view(0));
    annotating->updateHighlight(true, view(0));
    // Three calls above ask for the highlight, yet only two annotations result, so asking again
    // does not by itself annotate again.
    EXPECT_EQ(interiorAnnotations, 2);
    EXPECT_TRUE(group->highlightsInterior());
    annotating->removeHighlightsInPageView(view(0));
    EXPECT_FALSE(group->highlightsInterior());
    EXPECT_EQ(annotating->highlightedPageView(), nullptr);
}

TEST_F(TargetingFixture, AnInspectorThatNobodyRegisteredIsNotAskedFor) {
    handler->setInspectorToSelect("Shape Content Inspector");
    LogCapture logged;
    handler->selectInspectorIfNeeded();
    EXPECT_EQ(handler->inspectorToSelect(), "");
    // Moves the clock on and runs the loop, so that anything the selection put off is done before
    // the log is checked.
    harness.clock().advance(0.1);
    EXPECT_NO_THROW(harness.runUntilIdle());
    EXPECT_FALSE(logged.contains("Can't find"));
}

TEST(DragOperationManager, AHandlerThatFailsToStartIsSkippedAndOneLoadedLaterIsNeverUsed) {
    AppHarness harness;
    failingHandlerFails = true;
    LogCapture logged;
    // The handlers are made inside this call, so the failure flag and the log capture must both be
    // in place before it.
    QVDragOperationManager* manager = QVDragOperationManager::dragOperationManager();
    failingHandlerFails = false;
    EXPECT_TRUE(logged.contains("***** Exception no licence for this handler while initializing FailingDropHandler"));
    const auto& handlers = manager->dragOperationHandlers();
    // Matches the exact class, so an instance of a subclass does not count. The list is held by
    // reference, so the same lambda sees it as it stands later.
    auto has = [&](Class* cls) {
        return std::any_of(handlers.begin(), handlers.end(), [&](const auto& h) { return h->isMemberOfClass(cls); });
    };
    EXPECT_FALSE(has(FailingDropHandler::classObject()));
    EXPECT_TRUE(has(Class::named("TestDropHandlerX")));
    // Compares priorities only, so A and B, both 20, may stand in either order.
    EXPECT_TRUE(std::is_sorted(handlers.begin(), handlers.end(),
                               [](const auto& a, const auto& b) { return a->priority() < b->priority(); }));

    // Registering the class changes neither the shared manager nor its list, which was filled when
    // the manager was made.
    registerClass<LateLoadedDropHandler>();
    EXPECT_EQ(QVDragOperationManager::dragOperationManager(), manager);
    EXPECT_FALSE(has(LateLoadedDropHandler::classObject()));
}

} // namespace
