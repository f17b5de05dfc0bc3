// The user-defined merge-token page, headless, each figure beside its
// reference in the same run: its refresh (revert:) over a document of 1,000
// items beside sorting the 1,000 names alone with the same numeric
// comparison; loading a 1,000-item file (read, checked and put into the
// document, as OK in the open panel does) beside reading the property list
// alone.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QVKFoundation/KLTStringAdditions.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Application.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ns;

namespace {

// Shared by the scene and the checks in the benchmarks. The scrambling in ItemsScene needs a count
// that has no factor in common with 7919.
constexpr int benchItemCount = 1000;

// The one setting the benchmarks share: a document with the items, a property list file of the
// same items, and the page showing them.
struct ItemsScene {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // Stays null when the manager has no such page; the benchmarks that use it then skip with an
    // error.
    QVMergeTokenSource* page = nullptr;
    std::vector<std::string> names;
    std::string file = temporaryDirectory() + "/UserMergeItems.plist";

    ItemsScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(QUIVERA_USER_DEFINED_TOKENS_PLUGIN);
        // A failed load is only reported, since the two reference benchmarks can run without the
        // page.
        if (!bundle || !bundle->load(&error)) std::fprintf(stderr, "cannot load the page: %s\n", error.c_str());
        document->addPage();
        document->undoManager()->setGroupsByEvent(false);
        // Keeps the repeated changes to the document from piling up as undo steps during the timed
        // loops.
        document->undoManager()->disableUndoRegistration();
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        Ref<MutableDictionary> saved = make<MutableDictionary>();
        // Added in a scrambled order, as a user adds them.
        for (int i = 0; i < benchItemCount; ++i) {
            // 7919 is prime and does not divide 1000, so the remainders run through 0 to 999
            // without a repeat: 0, 919, 838, 757 and so on. A repeated name would overwrite its
            // entry in the saved dictionary and leave the file short of 1,000 items.
            std::string name = format("Item %@", (i * 7919) % benchItemCount);
            names.push_back(name);
            Dictionary* item = document->newUserMergeItemForName(name, String::with("default").get());
            saved->setObjectForKey(item, name);
        }
        writePropertyListToFile(saved.get(), file, true);
        QVMergeTokenManager* manager = QVMergeTokenManager::sharedMergeTokenManager();
        manager->mergeTokenSources().clear();
        manager->discoverMergeTokenSources();
        manager->showMergeTokenPanel(nullptr);
        manager->updateMergeTokenPanelFromDocument(document.get());
        page = manager->mergeTokenSourceWithName("User Defined Tokens");
        if (page) {
            manager->selectMergeTokenSource(page);
            // Fills the page once, so the item count can be checked before the first timed
            // refresh.
            page->revert(nullptr);
        }
    }
};

// Built on the first call, by whichever benchmark runs first, and before its timed loop, so the
// setup is not in the figures.
ItemsScene& itemsScene() {
    static ItemsScene made;
    return made;
}

void BM_RevertOfThePageWith1000Items(benchmark::State& state) {
    ItemsScene& s = itemsScene();
    // Checks the count too, as refreshing a page with fewer items would give a figure that cannot
    // be set beside the sort.
    if (!s.page || s.page->numberOfMergeTokens() != benchItemCount) return state.SkipWithError("no page");
    for (auto _ : state) s.page->revert(nullptr);
}
BENCHMARK(BM_RevertOfThePageWith1000Items)->Unit(benchmark::kMillisecond);

void BM_SortingThe1000NamesAlone(benchmark::State& state) {
    ItemsScene& s = itemsScene();
    for (auto _ : state) {
        // A fresh copy in every pass, because the second pass would otherwise sort names already
        // in order. The copying is part of the time measured.
        std::vector<std::string> names = s.names;
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return KLTCompareNumeric(a, b) == ComparisonResult::Ascending; });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_SortingThe1000NamesAlone)->Unit(benchmark::kMillisecond);

void BM_LoadingA1000ItemFile(benchmark::State& state) {
    ItemsScene& s = itemsScene();
    if (!s.page) return state.SkipWithError("no page");
    for (auto _ : state) {
        // Called by selector, so the page's concrete class need not be known here. The reference
        // in items keeps the list alive while the plain pointer below is used.
        Ref<Object> items = s.page->performSelector(SEL("tokensWithContentsOfFile:"), String::with(s.file).get());
        auto* list = dynamicCast<Array>(items.get());
        if (!list || list->count() != benchItemCount) return state.SkipWithError("the file was refused");
        s.document->setUserMergeItems(list);
    }
}
BENCHMARK(BM_LoadingA1000ItemFile)->Unit(benchmark::kMillisecond);

void BM_ReadingThePropertyListAlone(benchmark::State& state) {
    ItemsScene& s = itemsScene();
    // The temporary reference lives to the end of the statement, so the list is still there when
    // its pointer is passed on, and is released within the timed pass.
    for (auto _ : state) benchmark::DoNotOptimize(propertyListWithContentsOfFile(s.file).get());
}
BENCHMARK(BM_ReadingThePropertyListAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
