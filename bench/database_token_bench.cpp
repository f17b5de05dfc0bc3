// The report design framework's token pages, headless, each figure beside
// its reference in the same run: the database page's column of an entity of
// 300 properties filled (rows, tokens and key paths made afresh, as the
// browser asks) and sized to its widest row, beside the same matrix filled
// with plain browser cells of the same titles and sized the same way; a
// palette update's revert: of the database page and of the report-state page
// when nothing changed, beside the document check every page makes on its
// revert:.
#include "QuiveraUIReporting/QVDatabaseMergeTokenSource.h"
#include "QuiveraUIReporting/QVReportGroupStateMergeTokenSource.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTModel.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Application.h"
#include "appkit/BrowserCell.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace ns;

namespace {

// The sum of the four kinds made in wideModel: 250 + 25 + 20 + 5. The bounds there are written as
// plain numbers, so a change here has to be carried into them.
constexpr int wideEntityProperties = 300;

// 250 attributes of four value classes, 25 derived attributes, 20 to-one
// and 5 to-many relationships, named in a scrambled order.
Ref<KLTModel> wideModel() {
    Ref<KLTModel> model = make<KLTModel>();
    Ref<KLTEntity> wide = make<KLTEntity>(), other = make<KLTEntity>();
    wide->setName("Wide");
    other->setName("Other");
    const char* classes[] = {ZNRValueClassNameString, ZNRValueClassNameDecimalNumber, ZNRValueClassNameDate,
                             ZNRValueClassNameNumber};
    for (int i = 0; i < wideEntityProperties; ++i) {
        // 7919 shares no factor with 300, so the products' remainders take each value from 0 to
        // 299 once: i = 1, 2, 3 give 119, 238, 57. The names come out scrambled yet without
        // duplicates. A count that is a multiple of 7919 would break this.
        int n = (i * 7919) % wideEntityProperties;
        std::string name = format("property%@", n);
        if (i < 275) {
            // Both arms of the choice need one type, so the derived attribute is wrapped in a Ref
            // to its base class.
            Ref<KLTAttribute> attribute =
                i < 250 ? make<KLTAttribute>() : Ref<KLTAttribute>(make<KLTDerivedAttribute>().get());
            attribute->setName(name);
            attribute->setValueClassName(classes[i % 4]);
            wide->addAttribute(attribute);
        } else {
            Ref<KLTRelationship> relationship = make<KLTRelationship>();
            relationship->setName(name);
            relationship->setDestinationEntityName("Other");
            // Indices 275 to 294 become to-one relationships, 295 to 299 to-many.
            relationship->setToMany(i >= 295);
            wide->addRelationship(relationship);
        }
    }
    model->addEntity(wide);
    // Has no properties of its own; it is there so that the destination named by the 25
    // relationships exists in the model.
    model->addEntity(other);
    return model;
}

// Puts the wide model in place of the one the page would otherwise find. The source owns it
// through the Ref, so the plain pointer from model() is good for as long as the source lives.
class BenchDatabaseSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(BenchDatabaseSource, QVDatabaseMergeTokenSource)
    static void describeClass(ClassBuilder<BenchDatabaseSource>&) {}
    Ref<KLTModel> benchModel = wideModel();
    KLTModel* model() override { return benchModel.get(); }

protected:
    BenchDatabaseSource() = default;
};

} // namespace

// The unnamed namespace is closed around this line and opened again after it, so the definition is
// made at file scope.
NS_DEFINE_CLASS_UNLISTED(BenchDatabaseSource)

namespace {

// The document and the two pages under test, brought to a settled state by the constructor. Its
// order matters: the application exists before any window is asked for, and the document has its
// page and report group before the pages first revert.
struct DatabaseScene {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<BenchDatabaseSource> database = make<BenchDatabaseSource>();
    Ref<QVReportGroupStateMergeTokenSource> state = make<QVReportGroupStateMergeTokenSource>();

    DatabaseScene() {
        Application::sharedApplication();
        document->addPage();
        document->setSelectedPage(document->pageAtIndex(0));
        // The second argument has to match the name given to the entity in wideModel, which ties
        // the group to the 300 properties.
        Ref<ZNRInMemoryReportGroup> group = ZNRInMemoryReportGroup::reportGroup("Wide Things", "Wide");
        group->setIsMaster(true);
        ZNRDocumentAddReportGroup(document.get(), group.get());
        QVMergeTokenManager::sharedMergeTokenManager()->validMergeTokenSourcesForDocument(document.get());
        database->window();
        state->window();
        // The first revert of each page is spent here, so that the reverts timed later find
        // nothing changed.
        database->revert(nullptr);
        state->revert(nullptr);
    }
};

// One scene for the whole run, made by the first benchmark that asks, before its timed loop. Later
// benchmarks get it as the earlier ones left it, so a benchmark that changed the document would
// alter the figures after it.
DatabaseScene& databaseScene() {
    static DatabaseScene made;
    return made;
}

void BM_DatabaseColumnOf300PropertiesFilledAndSized(benchmark::State& state) {
    DatabaseScene& s = databaseScene();
    QVMergeTokenBrowser* browser = s.database->browser();
    for (auto _ : state) {
        // Loading the column again in each pass makes the rows afresh; the width is then asked of
        // those new rows.
        browser->loadColumnZero();
        benchmark::DoNotOptimize(s.database->browserSizeToFitWidthOfColumn(browser, 0));
    }
    state.counters["rows"] = static_cast<double>(browser->matrixInColumn(0)->numberOfRows());
}
BENCHMARK(BM_DatabaseColumnOf300PropertiesFilledAndSized)->Unit(benchmark::kMillisecond);

void BM_TheSameMatrixOfPlainCells(benchmark::State& state) {
    DatabaseScene& s = databaseScene();
    Matrix* shown = s.database->browser()->matrixInColumn(0);
    std::vector<std::string> titles;
    // The titles are copied out before the loop, so that reading them from the database page's
    // cells is not timed.
    for (long row = 0; row < shown->numberOfRows(); ++row) titles.push_back(shown->cellAtRow(row, 0)->stringValue());
    Ref<Matrix> matrix = make<Matrix>(Rect{{0, 0}, {200, 100}});
    // The cast in the loop relies on this: the matrix makes its cells of the class set here.
    matrix->setCellClass(BrowserCell::classObject());
    for (auto _ : state) {
        // Down to no rows and up again, so that each pass goes through the setting up of the full
        // column and not just a change of titles.
        matrix->renewRows(0, 1);
        matrix->renewRows(static_cast<long>(titles.size()), 1);
        for (std::size_t row = 0; row < titles.size(); ++row) {
            auto* cell = dynamicCast<BrowserCell>(matrix->cellAtRow(static_cast<long>(row), 0));
            cell->setStringValue(titles[row]);
            cell->setLeaf(true);
            cell->setEnabled(true);
        }
        matrix->sizeToCells();
        // The widest cell decides: widths of 80, 120 and 95 give 120. An empty matrix would give
        // 0.
        float widest = 0;
        for (long row = 0; row < matrix->numberOfRows(); ++row)
            widest = std::max(widest, matrix->cellAtRow(row, 0)->cellSize().width);
        benchmark::DoNotOptimize(widest);
    }
}
BENCHMARK(BM_TheSameMatrixOfPlainCells)->Unit(benchmark::kMillisecond);

void BM_UnchangedRevertOfTheDatabasePage(benchmark::State& state) {
    DatabaseScene& s = databaseScene();
    // The scene has already reverted this page once and nothing touches the document between
    // passes, so this times the path for no change.
    for (auto _ : state) s.database->revert(nullptr);
}
BENCHMARK(BM_UnchangedRevertOfTheDatabasePage)->Unit(benchmark::kMicrosecond);

void BM_UnchangedRevertOfTheReportGroupTokensPage(benchmark::State& state) {
    DatabaseScene& s = databaseScene();
    for (auto _ : state) s.state->revert(nullptr);
}
BENCHMARK(BM_UnchangedRevertOfTheReportGroupTokensPage)->Unit(benchmark::kMicrosecond);

void BM_TheDocumentCheckOfEveryPage(benchmark::State& state) {
    DatabaseScene& s = databaseScene();
    // Asked of the report-state page; the figure is the part of the two reverts above that goes
    // into checking the document.
    for (auto _ : state) benchmark::DoNotOptimize(s.state->updateLastDocument());
}
BENCHMARK(BM_TheDocumentCheckOfEveryPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
