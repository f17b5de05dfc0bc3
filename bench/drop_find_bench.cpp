// Drops onto a page of 10,000 graphics and find across it.
//
// Drag updates: one update of a drag resting on a graphic (every loaded drop
// handler asked in priority order, then the hover hit test, which runs on
// every update once the drag has rested a second), beside the engine's bare
// hit test at that point. The handlers are the program's own; the fixture
// handlers below (which target the graphics under the pointer and highlight
// them, as the built-in ones do) are added for the run that names them.
//
// Image drops: 20 image files dropped on an empty part of the page (picture
// rectangles made, placed and selected) beside decoding the same 20 files.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+Dragging.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+ImageDragging.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Clock.h"

#include "PageEditorScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace ns;

namespace {

const char* const benchDropType = "QVBenchDropType";
bool fixtureHandlersTakePart = false;

// A handler that takes the bench's type onto the graphics under the
// pointer, lighting them, as the built-in colour and image handlers do.
class BenchTargetingHandler : public QVDragOperationHandler {
    NS_OBJECT(BenchTargetingHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<BenchTargetingHandler>&) {}
    unsigned priority() const override { return 150; }
    DragOperation draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView,
                                  Point location) override {
        if (!fixtureHandlersTakePart) return DragOperationNone;
        if (info->draggingPasteboard()->availableTypeFromArray(pasteboardTypes()).empty()) return DragOperationNone;
        ZNRGraphicList targets = targetGraphicsAtLocation(location, pageView);
        updateHighlightWithGraphics(targets, pageView);
        return targets.empty() ? DragOperationNone : DragOperationCopy;
    }

protected:
    BenchTargetingHandler() { addPasteboardType(benchDropType); }
};

// One that declines the bench's drags after looking at the pasteboard.
class BenchDecliningHandler : public QVDragOperationHandler {
    NS_OBJECT(BenchDecliningHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<BenchDecliningHandler>&) {}
    unsigned priority() const override { return 140; }
    DragOperation draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView*, Point) override {
        if (!fixtureHandlersTakePart) return DragOperationNone;
        info->draggingPasteboard()->availableTypeFromArray(pasteboardTypes());
        return DragOperationNone;
    }

protected:
    BenchDecliningHandler() { addPasteboardType(NSTIFFPboardType); }
};

} // namespace

NS_DEFINE_CLASS(BenchTargetingHandler)
NS_DEFINE_CLASS(BenchDecliningHandler)

namespace {

// A page of 10,000 rectangles in a grid, shown by a page editor in a window.
struct DropScene : PageEditorScene {

    DropScene() {
        makeDocument({3000, 3000});
        for (int g = 0; g < 10000; ++g) {
            auto graphic = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
            graphic->setBounds({{float(g % 100) * 28 + 4, float(g / 100) * 27 + 4}, {20, 18}});
            graphic->setStyles({dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance())});
            page->addGraphic(graphic.get());
        }
        show({1600, 1600}, 0.5f);
    }
};

DropScene& dropScene() {
    static DropScene scene;
    return scene;
}

// A point on the 5,050th graphic, in page coordinates.
constexpr Point restingPoint{50 * 28 + 10, 50 * 27 + 10};

// Runs `measure` inside a drag (of what `fill` puts on the pasteboard) resting on the resting point for
// more than a second, so every update runs the hover hit test too.
void duringRestingDrag(const std::function<void(Pasteboard*)>& fill, const std::function<void(DragSession*)>& measure) {
    DropScene& s = dropScene();
    auto clock = std::make_shared<ManualClock>(1000);
    std::shared_ptr<Clock> previous = Clock::setCurrent(clock);
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    fill(pasteboard);
    DragSession::setDriver([&](DragSession* session) {
        session->moveTo(s.window.get(), s.view->convertPointToView(restingPoint, nullptr));
        session->rest(0);
        clock->advance(2);
        session->rest(0);
        measure(session);
        session->cancel();
    });
    s.window->dragImage(make<Image>(Size{16, 16}).get(), {0, 0}, {0, 0}, nullptr, pasteboard, nullptr, false);
    DragSession::setDriver(nullptr);
    Clock::setCurrent(previous);
}

void dragUpdate(benchmark::State& state, const std::function<void(Pasteboard*)>& fill, bool fixtures) {
    fixtureHandlersTakePart = fixtures;
    duringRestingDrag(fill, [&](DragSession* session) {
        for (auto _ : state) session->rest(0);
    });
    fixtureHandlersTakePart = false;
    state.counters["handlers"] = double(QVDragOperationManager::dragOperationManager()->dragOperationHandlers().size());
}

void BM_DragUpdateWithFixtureHandlers(benchmark::State& state) {
    dragUpdate(
        state,
        [](Pasteboard* pasteboard) {
            pasteboard->declareTypes({benchDropType}, nullptr);
            pasteboard->setString("bench", benchDropType);
        },
        true);
}
BENCHMARK(BM_DragUpdateWithFixtureHandlers)->Unit(benchmark::kMicrosecond);

// A colour dragged over the page: what the program's own handlers do with it.
void BM_DragUpdateWithProgramHandlers(benchmark::State& state) {
    dragUpdate(
        state,
        [](Pasteboard* pasteboard) {
            pasteboard->declareTypes({}, nullptr);
            ColorWriteToPasteboard(Color::redColor().get(), pasteboard);
        },
        false);
}
BENCHMARK(BM_DragUpdateWithProgramHandlers)->Unit(benchmark::kMicrosecond);

void BM_EngineHitTestReference(benchmark::State& state) {
    DropScene& s = dropScene();
    for (auto _ : state) benchmark::DoNotOptimize(s.view->graphicAtLocation(restingPoint));
}
BENCHMARK(BM_EngineHitTestReference)->Unit(benchmark::kMicrosecond);

// What targeting and the hover each ask of the engine at that point.
void BM_EngineTwoHitTestsReference(benchmark::State& state) {
    DropScene& s = dropScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.view->selectableGraphicAtLocation(restingPoint));
        benchmark::DoNotOptimize(s.view->graphicAtLocation(restingPoint));
    }
}
BENCHMARK(BM_EngineTwoHitTestsReference)->Unit(benchmark::kMicrosecond);

// ---- image drops

// 20 PNG files of 800 x 600 pixels in a fresh folder.
struct ImageFiles {
    std::string folder;
    std::vector<std::string> paths;

    ImageFiles() {
        folder = (std::filesystem::temp_directory_path() / ("drop_find_bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 20; ++i) {
            auto bitmap = make<BitmapImageRep>(800, 600, 8, 4, true, false, NSCalibratedRGBColorSpace, 800 * 4, 32);
            std::uint8_t* pixels = bitmap->bitmapData();
            for (int p = 0; p < 800 * 600 * 4; ++p) pixels[p] = static_cast<std::uint8_t>((p * 7 + i * 13) % 251);
            Ref<Data> png = bitmap->representationUsingType(PNGFileType);
            std::string path = folder + "/picture-" + std::to_string(i) + ".png";
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->bytes()), png->length());
            paths.push_back(path);
        }
    }
    ~ImageFiles() { std::filesystem::remove_all(folder); }
};

ImageFiles& imageFiles() {
    static ImageFiles files;
    return files;
}

void BM_DropTwentyImageFiles(benchmark::State& state) {
    DropScene& s = dropScene();
    const auto& paths = imageFiles().paths;
    for (auto _ : state) {
        ZNRPageEditorViewDepositDraggedImageFilenames(s.view, paths, {2900, 100});
        state.PauseTiming();
        for (const auto& graphic : ZNRGraphicList(s.view->selectedGraphics())) s.view->removeGraphic(graphic.get());
        for (const auto& resource : s.document->imageResources())
            s.document->removeResourceOfType(resource->name(), ZNRImageResource::resourceTypeKeyName());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropTwentyImageFiles)->Unit(benchmark::kMillisecond);

void BM_DecodeTwentyImageFilesReference(benchmark::State& state) {
    const auto& paths = imageFiles().paths;
    for (auto _ : state)
        for (const auto& path : paths) {
            Ref<ZNRImageResource> resource = ZNRImageResource::imageResourceWithFilename(path, true);
            benchmark::DoNotOptimize(resource->image());
        }
}
BENCHMARK(BM_DecodeTwentyImageFilesReference)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
