// A table of 12 columns made for a report group once the user pressed OK in
// the token chooser: measuring the tokens' texts, sizing and centring the
// table, binding it, naming the step and showing its inspector and tokens;
// beside the engine's calls alone that make and place a table of the same
// columns at given widths, so the difference is the table making's own cost.
#include "QuiveraUIReporting/DragHandlers/ZNRDocument+ZNRMakeTable.h"


#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runloop/UndoManager.h"

#include "PageEditorScene.h"

#include <benchmark/benchmark.h>

using namespace ns;

namespace {

struct TableScene : PageEditorScene {
    Ref<KLTModel> model = make<KLTModel>();
    Ref<ZNRBaseReportGroup> group;
    std::vector<Ref<ZNRMergeToken>> tokens;

    TableScene() {
        Application::sharedApplication();
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = make<ZNRDocument>();
        document->undoManager()->disableUndoRegistration();
        Ref<KLTEntity> track = make<KLTEntity>();
        track->setName("Track");
        const char* classes[] = {ZNRValueClassNameString, ZNRValueClassNameNumber, ZNRValueClassNameDate};
        for (int i = 0; i < 12; ++i) {
            Ref<KLTAttribute> attribute = make<KLTAttribute>();
            attribute->setName("attribute" + std::to_string(i));
            attribute->setValueClassName(classes[i % 3]);
            track->addAttribute(attribute);
        }
        model->addEntity(track);
        group = ZNRBaseReportGroup::reportGroup("Tracks", "Track");
        group->setModel(model.get());
        group->setIsMaster(true);
        ZNRDocumentAddReportGroup(document.get(), group.get());
        tokens = group->standardMergeTokens();
        show({900, 1000}, 1);
    }
};

TableScene& tableScene() {
    static TableScene made;
    return made;
}

// Arg 1: the table making after OK. Arg 0: the engine's calls alone.
void BM_TwelveColumnTableAfterOK(benchmark::State& state) {
    TableScene& s = tableScene();
    ZNRPage* page = s.document->selectedPage();
    for (auto _ : state) {
        Ref<ZNRTable> table;
        if (state.range(0)) {
            table = Ref<ZNRTable>(ZNRDocumentMakeTableWithTokens(s.document.get(), {300, 600}, s.view, s.group.get(), s.tokens));
        } else {
            table = make<ZNRTable>();
            table->removeAllColumns();
            for (const auto& token : s.tokens)
                table->addColumn(ZNRTableColumn::tableColumnWithMergeTokenWidth(token.get(), 40).get());
            table->setRowSpacing(1);
            table->setHeaderHeight(14);
            table->setRowHeight(14);
            table->setBoundsSize({480, 500});
            table->setSelectedColumn(table->columnAtIndex(0));
            page->addGraphic(table.get());
            table->setOriginOnGrid({66, 100});
            table->sizeToGrid();
            table->setMergeDataSource(s.group.get());
            page->setSelectedGraphic(table.get());
        }
        if (!table || table->numberOfColumns() != 12) state.SkipWithError("no table of 12 columns");
        state.PauseTiming();
        page->removeGraphic(table.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwelveColumnTableAfterOK)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
