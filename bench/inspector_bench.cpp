// The inspector panel, headless, with 40 inspectors registered. A selection
// change that changes the set of valid inspectors, from the engine's
// notification to the panel redrawn, beside a bare redraw of the same panel;
// and a change of the document's contents that keeps the set (the attached
// inspector is only reverted), beside that inspector's own revert.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Application.h"
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <benchmark/benchmark.h>

using namespace ns;

// Valid with a selection or without one, as told; its revert fills two fields.
class BenchInspector : public QVInspector {
    NS_OBJECT(BenchInspector, QVInspector)
    static void describeClass(ClassBuilder<BenchInspector>&) {}

    // These three are filled in after the object is made, so that has to happen before the manager
    // gets the inspector and can ask for them.
    std::string name;
    float order = 0;
    bool wantsSelection = false;

    std::string inspectorName() const override { return name; }
    float displayOrder() const override { return order; }
    bool isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                  const QVInspectorSelection& selection) override {
        // Valid when exactly one of the two holds. With nothing selected, an inspector that wants
        // a selection gives true != true, so it is invalid, and one that does not want it gives
        // true != false, so it is valid.
        return selection.empty() != wantsSelection;
    }
    void revert(Object*) override {
        const QVInspectorSelection& selection = currentSelection();
        // Only the first selected graphic counts. With no selection the size is zero, so both
        // fields are still written and the revert costs about the same.
        Size size = selection.empty() ? Size{} : selection.front()->bounds().size;
        width_->setStringValue(stringFromScaledMeasurement(size.width));
        height_->setStringValue(stringFromScaledMeasurement(size.height));
    }

protected:
    BenchInspector() {
        Ref<Window> window = Window::withContentRect(Rect{{0, 0}, {240, 160}}, TitledWindowMask);
        // The window is held by reference, so closing it must not release it once more.
        window->setReleasedWhenClosed(false);
        Ref<View> pane = make<View>(Rect{{0, 0}, {240, 160}});
        width_ = make<TextField>(Rect{{20, 110}, {100, 22}});
        height_ = make<TextField>(Rect{{20, 70}, {100, 22}});
        pane->addSubview(width_.get());
        pane->addSubview(height_.get());
        window->contentView()->addSubview(pane.get());
        setWindow(window.get());
    }

private:
    // Held here so that revert can write to the fields directly, without searching the pane for
    // them.
    Ref<TextField> width_, height_;
};
NS_DEFINE_CLASS_UNLISTED(BenchInspector)

namespace {

constexpr int inspectorCount = 40;

struct Scene {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRGraphic> rectangle = make<ZNRRectangle>();
    QVInspectorManager* manager = nullptr;
    QVInspectorPanel* panel = nullptr;
    std::vector<Ref<BenchInspector>> inspectors;

    Scene() {
        Application::sharedApplication();
        rectangle->setBounds(Rect{{10, 10}, {100, 50}});
        page()->addGraphic(rectangle.get());
        manager = QVInspectorManager::sharedInspectorManager();
        // A separate copy of the list, because removing inspectors changes the manager's own while
        // the loop runs.
        std::vector<Ref<QVInspector>> found = manager->inspectors();
        for (const auto& inspector : found) manager->removeInspector(inspector.get());
        for (int i = 0; i < inspectorCount; ++i) {
            Ref<BenchInspector> inspector = make<BenchInspector>();
            inspector->name = format("Bench Inspector %@", i);
            // Orders run from 0 to 6 and repeat, so inspectors tie: numbers 0, 7, 14, 21, 28 and
            // 35 all have order 0. Sorting therefore has to deal with equal keys.
            inspector->order = static_cast<float>(i % 7);
            // Even numbers want a selection and odd ones want none, 20 of each. Selecting the
            // rectangle or clearing it thus swaps the whole valid set for the other half.
            inspector->wantsSelection = i % 2 == 0;
            manager->addInspector(inspector.get());
            inspectors.push_back(inspector);
        }
        manager->showInspectorPanel(nullptr);
        // The panel is shown, given the document and drawn once here, so that no timed step has to
        // pay for the first drawing.
        manager->updateInspectorPanelFromDocument(document.get());
        panel = manager->inspectorPanel();
        panel->displayIfNeeded();
    }
    ZNRPage* page() const { return document->pageAtIndex(0); }
};

Scene& scene() {
    // Shared by all the benchmarks, so each one has to leave the page without a selection, as it
    // found it.
    static Scene made;
    return made;
}

void BM_SelectionChangeThatChangesTheSet(benchmark::State& state) {
    Scene& s = scene();
    bool selected = false;
    for (auto _ : state) {
        // The first turn selects and the second deselects, so each turn changes the set and none
        // repeats the state before it.
        selected = !selected;
        if (selected)
            s.page()->addGraphicToSelection(s.rectangle.get());
        else
            s.page()->deselectAllGraphics();
        // Draws at once what the change has marked, since no event loop is turning to do it later.
        s.panel->displayIfNeeded();
    }
    // An odd number of turns ends with the rectangle selected. Without this, the next run's first
    // turn would select it again and change nothing.
    s.page()->deselectAllGraphics();
}
BENCHMARK(BM_SelectionChangeThatChangesTheSet)->Unit(benchmark::kMillisecond);

void BM_BareRedrawOfThePanel(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // Without this mark nothing would be due for drawing, and the next call would return with
        // no work done.
        s.panel->contentView()->setNeedsDisplay(true);
        s.panel->displayIfNeeded();
    }
}
BENCHMARK(BM_BareRedrawOfThePanel)->Unit(benchmark::kMillisecond);

void BM_ChangeCountThatKeepsTheSet(benchmark::State& state) {
    Scene& s = scene();
    // The notification is posted by hand while the document stays as it is. The selection stays
    // empty too, so the same 20 inspectors remain valid.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    for (auto _ : state)
        center->postNotificationName(ZNRDocumentDidUpdateChangeCountNotification, s.document.get());
}
BENCHMARK(BM_ChangeCountThatKeepsTheSet)->Unit(benchmark::kMicrosecond);

void BM_TheAttachedInspectorsOwnRevert(benchmark::State& state) {
    Scene& s = scene();
    // Taken once, before the loop. Nothing is selected, so its revert writes the text of a zero
    // size into both fields.
    QVInspector* attached = s.panel->selectedInspector();
    for (auto _ : state) attached->revert(nullptr);
}
BENCHMARK(BM_TheAttachedInspectorsOwnRevert)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
