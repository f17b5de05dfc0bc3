// The token formatter pane (the built plug-in), headless. The field-editor
// refresh over a 10,000-character text holding 200 tokens, all selected,
// beside scanning the token attribute of that text; and the date editor's
// revert with 300 common formats beside formatting their 300 samples.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Application.h"
#include "appkit/Matrix.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextStorage.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/Array.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ns;

namespace {

constexpr int tokenCount = 200, textLength = 10000, commonFormatCount = 300;

struct TokenScene {
    Ref<ZNRDocument> document;
    Ref<ZNRRectangle> box;
    Ref<ZNRMergeTokenTextView> fieldEditor;
    QVInspector* pane = nullptr;
    std::vector<Ref<DateFormatter>> formatters;

    TokenScene() {
        Application::sharedApplication();
        std::string error;
        Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + "/TokenFormatterInspectorPlugin.qvui");
        if (!bundle || !bundle->load(&error)) {
            std::fprintf(stderr, "cannot load the token formatter pane: %s\n", error.c_str());
            std::exit(1);
        }
        document = make<ZNRDocument>();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        // One group stays open for the changes the scene makes; nothing here is undone.
        document->undoManager()->setGroupsByEvent(false);
        document->undoManager()->beginUndoGrouping();

        // 200 tokens, each after a run of words, to 10,000 characters.
        Ref<MutableAttributedString> text = MutableAttributedString::with("");
        const std::string words(textLength / tokenCount - 1, 'w');
        for (int i = 0; i < tokenCount; ++i) {
            text->appendAttributedString(MutableAttributedString::with(words).get());
            Ref<ZNRMergeToken> token =
                ZNRMergeToken::mergeToken("Document", "field" + std::to_string(i), "NSCalendarDate");
            text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
        }
        box = make<ZNRRectangle>();
        box->setBounds(Rect{{0, 0}, {400, 400}});
        box->setAttributedString(text.get());
        document->pageAtIndex(0)->addGraphic(box.get());
        document->pageAtIndex(0)->addGraphicToSelection(box.get());
        fieldEditor = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {400, 400}});
        fieldEditor->textStorage()->setAttributedString(text.get());

        Class* editor = Class::named("QVDateFormatterEditor");
        for (int i = 0; editor && i < commonFormatCount; ++i)
            editor->performSelector(SEL("_addCommonFormat:"), String::with("%Y-%m-%d #" + std::to_string(i)).get());
        for (int i = 0; i < commonFormatCount; ++i)
            formatters.push_back(make<DateFormatter>("%Y-%m-%d #" + std::to_string(i), false));
    }

    QVInspector* attach() {
        QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
        manager->updateInspectorPanelFromDocument(document.get());
        QVInspectorPanel* panel = manager->inspectorPanel();
        std::vector<Ref<QVInspector>> listed = panel->inspectors();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i]->inspectorName() != "Token Formatter Inspector") continue;
            panel->modeMatrix()->selectCellAtRow(0, long(i));
            panel->chooseInspector(panel->modeMatrix());
            return panel->selectedInspector();
        }
        std::fprintf(stderr, "the token formatter pane is not offered\n");
        std::exit(1);
    }
};

TokenScene& scene() {
    static TokenScene* made = new TokenScene;
    return *made;
}

void BM_FieldEditorRefreshOverTheWholeText(benchmark::State& state) {
    TokenScene& s = scene();
    s.document->setCurrentFieldEditor(s.fieldEditor.get());
    s.document->setEditingGraphic(s.box.get());
    QVInspector* pane = s.attach();
    s.fieldEditor->setSelectedRange(Range{0, unsigned(s.fieldEditor->textStorage()->length())});
    for (auto _ : state) pane->performSelector(SEL("revertWithSelectedTokensInFieldEditor"));
    s.document->setEditingGraphic(nullptr);
}
BENCHMARK(BM_FieldEditorRefreshOverTheWholeText)->Unit(benchmark::kMicrosecond);

void BM_ScanningTheTokenAttribute(benchmark::State& state) {
    TokenScene& s = scene();
    TextStorage* storage = s.fieldEditor->textStorage();
    for (auto _ : state) {
        Ref<MutableArray> values = make<MutableArray>();
        KLTGetValuesAndLongestEffectiveRanges(storage, values.get(), nullptr, KLTMergeTokenAttributeName,
                                              Range{0, unsigned(storage->length())});
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_ScanningTheTokenAttribute)->Unit(benchmark::kMicrosecond);

void BM_DateEditorRevertWithCommonFormats(benchmark::State& state) {
    TokenScene& s = scene();
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Document", "date", "NSCalendarDate");
    token->setFormatter(make<DateFormatter>("%Y-%m-%d #299", false).get());
    s.box->setAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
    auto* pane = dynamicCast<QVInspectorWithEditors>(s.attach());
    QVInspectorSubEditor* editor = pane ? pane->currentEditor() : nullptr;
    if (!editor || editor->className() != "QVDateFormatterEditor") {
        std::fprintf(stderr, "no date editor\n");
        std::exit(1);
    }
    auto* table = dynamicCast<TableView>(editor->valueForKey("tableView").get());
    for (auto _ : state) {
        editor->revert();
        // Every row's cells, as drawing the whole table asks for them.
        for (int row = 0; row < commonFormatCount; ++row)
            for (const Ref<TableColumn>& column : table->tableColumns())
                benchmark::DoNotOptimize(table->objectValueForCell(column.get(), row));
    }
}
BENCHMARK(BM_DateEditorRevertWithCommonFormats)->Unit(benchmark::kMicrosecond);

void BM_FormattingTheCommonSamples(benchmark::State& state) {
    TokenScene& s = scene();
    for (auto _ : state) {
        Ref<CalendarDate> date = CalendarDate::calendarDate();
        for (const Ref<DateFormatter>& formatter : s.formatters)
            benchmark::DoNotOptimize(formatter->stringForObjectValue(date.get()));
    }
}
BENCHMARK(BM_FormattingTheCommonSamples)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
