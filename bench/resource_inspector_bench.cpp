// The resource pane (the built plug-in), headless. The image editor's
// refresh with 1,000 image resources beside reading their names, states and
// thumbnails from the engine; and finding the editors of 50 resource classes
// beside asking each class for its editor's name.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/Application.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Browser.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Matrix.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ns;

namespace {

// The image count is also the row count that the revert benchmark expects in the browser.
constexpr int imageCount = 1000, resourceClassCount = 50;

// The scene the benchmarks share. It holds references to the document and the class list, but the
// editor is a plain pointer that this struct does not keep alive.
struct ResourceScene {
    Ref<ZNRDocument> document;
    QVInspectorSubEditor* editor = nullptr;
    Ref<MutableArray> resourceClasses = make<MutableArray>();

    // The order matters: the plug-in is loaded before the panel is asked for its inspectors, and
    // the document is filled before the panel is updated from it. A failure ends the process with
    // status 1, so no benchmark runs on a half-built scene.
    ResourceScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/ResourceInspectorPlugin.qvui");
        // The null test comes first, so a missing bundle is reported with an empty error text, and
        // a failed load with whatever text load() put there.
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the resource pane: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        document->undoManager()->setGroupsByEvent(false);
        // Registration is not turned on again, so adding the 1,000 images leaves no undo records
        // behind.
        document->undoManager()->disableUndoRegistration();

        // One 48 by 32 orange picture is drawn and encoded once, and its PNG data serves all the
        // images. The context has to be current while the fill colour is set and the rectangle
        // filled; it is cleared afterwards so later drawing does not land in it.
        Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(48, 32);
        GraphicsContext::setCurrentContext(context.get());
        Color::orangeColor()->setFill();
        RectFill(MakeRect(0, 0, 48, 32));
        Ref<Data> png = context->bitmapImageRep()->representationUsingType(PNGFileType);
        GraphicsContext::setCurrentContext(nullptr);
        for (int i = 0; i < imageCount; ++i) {
            // Names run from "picture 0.png" to "picture 999.png", so the rows differ in text
            // though the picture data is the same. Loading happens here, outside the timed loops.
            Ref<ZNRImageResource> image =
                ZNRImageResource::imageResourceWithData("picture " + std::to_string(i) + ".png", png.get());
            image->load();
            document->addResource(image.get());
        }
        // Every kind the program has, over and over, to 50 classes.
        std::vector<Class*> kinds = ZNRResource::resourceClasses();
        // The kinds repeat in order: with 8 kinds, entries 0, 8 and 16 would be the same class.
        // Editor discovery is therefore given duplicates whenever there are fewer than 50 kinds.
        for (int i = 0; i < resourceClassCount; ++i) resourceClasses->addObject(kinds[i % kinds.size()]);

        QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
        manager->updateInspectorPanelFromDocument(document.get());
        QVInspectorPanel* panel = manager->inspectorPanel();
        // The list is held by value, so choosing an inspector inside the loop cannot disturb the
        // iteration.
        std::vector<Ref<QVInspector>> listed = panel->inspectors();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // The inspector is found by name, and its position in the list serves as the column of
            // its cell in the mode matrix.
            if (listed[i]->inspectorName() != "Resource Inspector") continue;
            // The cell is selected first because chooseInspector receives the matrix as its
            // sender. If the chosen inspector has no editors, the cast fails and editor stays null
            // for the check below.
            panel->modeMatrix()->selectCellAtRow(0, long(i));
            panel->chooseInspector(panel->modeMatrix());
            if (auto* pane = dynamicCast<QVInspectorWithEditors>(panel->selectedInspector())) editor = pane->currentEditor();
        }
        // Confirms that the image editor is the one about to be measured; another editor's revert
        // would give a plausible but unrelated time.
        if (!editor || editor->className() != "QVImageResourceEditor") {
            std::fprintf(stderr, "no image editor in the resource pane\n");
            std::exit(1);
        }
    }
};

// Built on the first call and never deleted, so no teardown runs at exit. The benchmarks call it
// before their loops, which keeps the setup out of the timings.
ResourceScene& scene() {
    static ResourceScene* made = new ResourceScene;
    return *made;
}

void BM_ImageEditorRevertWith1000Images(benchmark::State& state) {
    ResourceScene& s = scene();
    auto* browser = dynamicCast<Browser>(s.editor->valueForKey("browser").get());
    for (auto _ : state) {
        s.editor->revert();
        // The text of every row, as drawing the whole column asks for it.
        Matrix* column = browser->matrixInColumn(0);
        // Asking each cell for its text brings any work put off until a row is needed into the
        // measured time.
        for (long row = 0; row < column->numberOfRows(); ++row)
            benchmark::DoNotOptimize(column->cellAtRow(row, 0)->stringValue());
    }
    // Checked after the loop, so a browser with missing rows is reported as an error instead of a
    // fast result.
    if (browser->matrixInColumn(0)->numberOfRows() != imageCount) state.SkipWithError("not every image is listed");
}
BENCHMARK(BM_ImageEditorRevertWith1000Images)->Unit(benchmark::kMicrosecond);

void BM_ReadingNamesStatesAndThumbnails(benchmark::State& state) {
    ResourceScene& s = scene();
    for (auto _ : state)
        for (const auto& resource : s.document->imageResources()) {
            // The unchecked cast relies on imageResources() listing nothing but image resources.
            auto* image = static_cast<ZNRImageResource*>(resource.get());
            benchmark::DoNotOptimize(image->resourceName());
            // The three flags fold into one value, and the tests stop at the first that decides
            // it: an image that is not loaded is not asked the other two.
            benchmark::DoNotOptimize(image->isLoaded() && !image->loadAttemptFailed() && image->isLocal());
            benchmark::DoNotOptimize(image->imageThumbnail());
        }
}
BENCHMARK(BM_ReadingNamesStatesAndThumbnails)->Unit(benchmark::kMicrosecond);

// The inspector class is looked up by name at run time, so scene() has to come first: it loads the
// plug-in.
void BM_EditorDiscoveryOver50ResourceClasses(benchmark::State& state) {
    ResourceScene& s = scene();
    Class* inspector = Class::named("QVResourceInspector");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            inspector->performSelector(SEL("resourceEditorsForResourceClasses:"), s.resourceClasses.get()));
}
BENCHMARK(BM_EditorDiscoveryOver50ResourceClasses)->Unit(benchmark::kMicrosecond);

// The reference for editor discovery: each iteration lists the resource classes once, then sends
// 50 selector calls, one for each entry in the scene's list.
void BM_EnumeratingTheResourceClasses(benchmark::State& state) {
    ResourceScene& s = scene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZNRResource::resourceClasses());
        for (Object* cls : *s.resourceClasses)
            benchmark::DoNotOptimize(cls->performSelector(SEL("resourceEditorClassName")));
    }
}
BENCHMARK(BM_EnumeratingTheResourceClasses)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
