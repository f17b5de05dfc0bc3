// The token formatter pane (the built plug-in), headless. The field-editor
// refresh over a 10,000-character text holding 200 tokens, all selected,
// beside scanning the token attribute of that text; the date editor's revert
// with 300 common formats beside formatting their 300 samples; the number
// editor's revert with 200 common formats beside comparing the current
// formatter with the 200; and each further editor's revert beside one
// formatting by its formatter.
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

#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/NumberFormatter.h"
#include "foundation/values/URL.h"

#include "InspectorPane.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ns;

namespace {

// Times refreshes of the pane beside the bare work each one contains, over one document whose
// single rectangle stays selected. The first call of scene() loads the plug-in, builds the
// 200-token text and registers the common date formats, and later calls share that scene.
// Benchmarks that need a certain editor put a token with a matching formatter into the rectangle,
// attach the pane and check the editor's class before timing revert(). The field editor keeps the
// long text throughout, while the rectangle's text is replaced. A failed load or an unexpected
// editor ends the process with status 1, so no figure is printed for the wrong work.
constexpr int tokenCount = 200, textLength = 10000, commonFormatCount = 300, commonNumberFormatCount = 200;

// Shared by the benchmarks and changed by them: the box's text and the document's editing state
// are whatever the last one left, so each benchmark sets up what it depends on before its timed
// loop.
struct TokenScene {
    Ref<ZNRDocument> document;
    Ref<ZNRRectangle> box;
    Ref<ZNRMergeTokenTextView> fieldEditor;
    QVInspector* pane = nullptr;
    std::vector<Ref<DateFormatter>> formatters;

    TokenScene() {
        Application::sharedApplication();
        std::string error;
        // The bundle has to be loaded before the editor classes are looked up by name further
        // down. A null bundle skips the load, and the message then ends with an empty reason.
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
        // With grouping by event off, no group opens by itself, so this one is opened by hand
        // before the box is filled and added.
        document->undoManager()->beginUndoGrouping();

        // 200 tokens, each after a run of words, to 10,000 characters.
        Ref<MutableAttributedString> text = MutableAttributedString::with("");
        // 10,000 / 200 - 1 = 49 letters, which leaves one character of each 50 for the token: 200
        // * (49 + 1) = 10,000.
        const std::string words(textLength / tokenCount - 1, 'w');
        for (int i = 0; i < tokenCount; ++i) {
            text->appendAttributedString(MutableAttributedString::with(words).get());
            // The names run from field0 to field199, so no two tokens in the text are alike, and
            // the letters between them keep their attribute ranges apart.
            Ref<ZNRMergeToken> token =
                ZNRMergeToken::mergeToken("Document", "field" + std::to_string(i), "NSCalendarDate");
            text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
        }
        box = make<ZNRRectangle>();
        box->setBounds(Rect{{0, 0}, {400, 400}});
        box->setAttributedString(text.get());
        document->pageAtIndex(0)->addGraphic(box.get());
        // The box stays selected from here on. showFormatter() relies on that: it changes only the
        // box's text and then expects the pane to show the editor for it.
        document->pageAtIndex(0)->addGraphicToSelection(box.get());
        fieldEditor = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {400, 400}});
        // Set once and not replaced later in the run, so both field-editor benchmarks work on the
        // full text even after showFormatter() has given the box a single token.
        fieldEditor->textStorage()->setAttributedString(text.get());

        Class* editor = Class::named("QVDateFormatterEditor");
        // The suffixes #0 to #299 make each format different. If the class is not found the loop
        // does nothing, and the date benchmark's own check of the editor follows later.
        for (int i = 0; editor && i < commonFormatCount; ++i)
            editor->performSelector(SEL("_addCommonFormat:"), String::with("%Y-%m-%d #" + std::to_string(i)).get());
        // The same 300 patterns in the same order, kept as formatters so that the plain formatting
        // benchmark does the work of the samples without the pane.
        for (int i = 0; i < commonFormatCount; ++i)
            formatters.push_back(make<DateFormatter>("%Y-%m-%d #" + std::to_string(i), false));
    }

    // The box holding one number token with `formatter`; the editor the pane shows for it.
    QVInspectorSubEditor* showFormatter(Formatter* formatter, const char* expectedEditor) {
        // A token of its own each time: the box keeps a text equal to the one it holds.
        static int shown = 0;
        // The counter gives pageCount1, pageCount2 and so on across all callers, so even the same
        // formatter shown twice comes with a text that differs from the last.
        Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Document", "pageCount" + std::to_string(++shown), "NSNumber");
        token->setFormatter(formatter);
        box->setAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
        // Attached only after the new text is in the box, so that the pane is chosen for the token
        // just made.
        auto* pane = dynamicCast<QVInspectorWithEditors>(attach());
        QVInspectorSubEditor* editor = pane ? pane->currentEditor() : nullptr;
        // Without this check a pane showing some other editor would still be timed, and its figure
        // would be taken for that of the expected one.
        if (!editor || editor->className() != expectedEditor) {
            std::fprintf(stderr, "no %s\n", expectedEditor);
            std::exit(1);
        }
        return editor;
    }

    // Asks for the pane anew on each call, so callers get the one for the document's present
    // state. They cast the result to the class they need.
    QVInspector* attach() {
        return chooseInspectorPane(document.get(), "Token Formatter Inspector");
    }
};

// Built inside the first benchmark that asks for it, before that benchmark's timed loop. It is
// allocated and not deleted, so its destructor does not run among the other static objects at
// exit.
TokenScene& scene() {
    static TokenScene* made = new TokenScene;
    return *made;
}

// The field editor and the editing graphic are set before the pane is attached, and the selection
// is made after it; only the refresh itself is timed.
void BM_FieldEditorRefreshOverTheWholeText(benchmark::State& state) {
    TokenScene& s = scene();
    s.document->setCurrentFieldEditor(s.fieldEditor.get());
    s.document->setEditingGraphic(s.box.get());
    QVInspector* pane = s.attach();
    // From 0 over the full length, so each refresh has all 200 tokens to go through.
    s.fieldEditor->setSelectedRange(Range{0, unsigned(s.fieldEditor->textStorage()->length())});
    for (auto _ : state) pane->performSelector(SEL("revertWithSelectedTokensInFieldEditor"));
    // Ends the editing state, so that later benchmarks, which go by the selected box, do not find
    // it still being edited.
    s.document->setEditingGraphic(nullptr);
}
BENCHMARK(BM_FieldEditorRefreshOverTheWholeText)->Unit(benchmark::kMicrosecond);

// The baseline for the field-editor refresh: the same storage and the same range, with no pane
// involved.
void BM_ScanningTheTokenAttribute(benchmark::State& state) {
    TokenScene& s = scene();
    TextStorage* storage = s.fieldEditor->textStorage();
    for (auto _ : state) {
        // A new array for each pass, so that the values do not pile up from one pass to the next.
        // Its creation is part of the time.
        Ref<MutableArray> values = make<MutableArray>();
        KLTGetValuesAndLongestEffectiveRanges(storage, values.get(), nullptr, KLTMergeTokenAttributeName,
                                              Range{0, unsigned(storage->length())});
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_ScanningTheTokenAttribute)->Unit(benchmark::kMicrosecond);

// Does the steps of showFormatter() itself, because the token here has to be of class
// NSCalendarDate, where that method makes NSNumber tokens.
void BM_DateEditorRevertWithCommonFormats(benchmark::State& state) {
    TokenScene& s = scene();
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Document", "date", "NSCalendarDate");
    // Equal to the last of the 300 common formats, whose suffixes end at #299.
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

// The baseline for the date editor: 300 formattings of one date. The date is made once per pass,
// so its cost is spread over all 300.
void BM_FormattingTheCommonSamples(benchmark::State& state) {
    TokenScene& s = scene();
    for (auto _ : state) {
        Ref<CalendarDate> date = CalendarDate::calendarDate();
        for (const Ref<DateFormatter>& formatter : s.formatters)
            benchmark::DoNotOptimize(formatter->stringForObjectValue(date.get()));
    }
}
BENCHMARK(BM_FormattingTheCommonSamples)->Unit(benchmark::kMicrosecond);

// 200 common number formats, each different; the current formatter is equal
// to the first, so that the search from the last walks them all.
std::vector<Ref<NumberFormatter>>& commonNumberFormatters() {
    // The static runs the lambda once, however often the benchmarks are called. Running it again
    // would hand the editor class the same 200 formats a second time.
    static auto* made = [] {
        auto* list = new std::vector<Ref<NumberFormatter>>;
        // The process id keeps two runs at the same time from writing over each other's file.
        const std::string path = "/tmp/token_formatter_bench_" + std::to_string(::getpid()) + "_NumberFormats.plist";
        std::ofstream file(path);
        file << "<plist version=\"1.0\"><array>";
        // Two letters number the formats: 0 gives " aa", 27 gives " bb" and 199 gives " hr" (199 /
        // 26 = 7, 199 % 26 = 17). That holds for up to 26 * 26 = 676 formats; beyond it the first
        // character is no longer a letter.
        for (int i = 0; i < commonNumberFormatCount; ++i) {
            // Letters only: a digit or "#" would belong to the format's digits.
            const std::string suffix = std::string(" ") + char('a' + i / 26) + char('a' + i % 26);
            file << "<dict><key>positiveFormat</key><string>#,##0.00" << suffix << "</string><key>negativeFormat</key>"
                 << "<string>-#,##0.00" << suffix << "</string><key>hasThousandSeparators</key><string>1</string></dict>";
            // Built with the same positive and negative formats as the entry just written, so the
            // list returned runs parallel to the file.
            Ref<NumberFormatter> formatter = make<NumberFormatter>();
            formatter->setPositiveFormat("#,##0.00" + suffix);
            formatter->setNegativeFormat("-#,##0.00" + suffix);
            list->push_back(formatter);
        }
        file << "</array></plist>";
        // Closed before the path is handed on, as text still in the stream's buffer would be
        // absent from the file when it is read.
        file.close();
        Class* editor = Class::named("QVNumberFormatterEditor");
        // The bundle's own formats first, then these.
        editor->performSelector("commonFormatters");
        editor->performSelector(SEL("_addCommonFormatsFromFile:"), String::with(path).get());
        std::remove(path.c_str());
        return list;
    }();
    return *made;
}

void BM_NumberEditorRevertWithCommonFormats(benchmark::State& state) {
    // Comes before commonNumberFormatters(), which looks up the editor class by name and so needs
    // the plug-in that the scene loads.
    TokenScene& s = scene();
    // A copy, so the current formatter is equal to the first common one without being the same
    // object.
    Ref<NumberFormatter> current = dynamicCast<NumberFormatter>(commonNumberFormatters().front()->copy());
    QVInspectorSubEditor* editor = s.showFormatter(current.get(), "QVNumberFormatterEditor");
    for (auto _ : state) editor->revert();
}
BENCHMARK(BM_NumberEditorRevertWithCommonFormats)->Unit(benchmark::kMicrosecond);

// The baseline for the number editor: 200 comparisons, from the last formatter to the first, so
// the equal one comes at the very end.
void BM_ComparingTheCurrentNumberFormatterWithTheCommonOnes(benchmark::State& state) {
    std::vector<Ref<NumberFormatter>>& formatters = commonNumberFormatters();
    Ref<NumberFormatter> current = dynamicCast<NumberFormatter>(formatters.front()->copy());
    const SEL equal("isEqualToNumberFormatter:");
    for (auto _ : state)
        for (auto it = formatters.rbegin(); it != formatters.rend(); ++it)
            benchmark::DoNotOptimize((*it)->performSelector(equal, current.get()));
}
BENCHMARK(BM_ComparingTheCurrentNumberFormatterWithTheCommonOnes)->Unit(benchmark::kMicrosecond);

// Each further editor with a formatter of its class and a value that formatter shows.
struct FurtherEditor {
    // The class name showFormatter() checks for; it is also the label in the results.
    const char* editor;
    // A function rather than a ready object, so that the formatter is made when its benchmark
    // runs, and anew for each run, not when the table is built.
    std::function<Ref<Formatter>()> formatter;
    // Called only by the formatting benchmark; the revert benchmark has no use for a value.
    std::function<Ref<Object>()> value;
};

// The position of a row is the argument of both benchmarks below. A new row needs the upper end of
// both ranges raised, or it is not run.
const std::vector<FurtherEditor>& furtherEditors() {
    static const std::vector<FurtherEditor> editors = {
        {"QVAttributedStringFormatterEditor", [] { return make<KLTAttributedStringFormatter>(); },
         [] { return String::with("Sample text"); }},
        {"QVEnumerationFormatterEditor",
         [] {
             // Keys "0" to "19", so the number 7 that this row formats has an entry, "shade 7".
             Ref<MutableDictionary> values = make<MutableDictionary>();
             for (int i = 0; i < 20; ++i) values->setObjectForKey(String::with("shade " + std::to_string(i)).get(), std::to_string(i));
             Ref<MutableDictionary> table = make<MutableDictionary>();
             table->setObjectForKey(String::with("Bench Shades").get(), KLTDictionaryBasedFormatterNameKey);
             table->setObjectForKey(values.get(), KLTDictionaryBasedFormatterValuesKey);
             // Must come before the formatter is made, which is given only the name "Bench
             // Shades". The function runs again for each run of a benchmark, so the same name is
             // registered repeatedly with equal contents.
             KLTEnumerationFormatter::registerEnumerationDictionary(table.get());
             return dynamicCast<Formatter>(make<KLTEnumerationFormatter>()->initWithEnumerationDictionaryName("Bench Shades"));
         },
         [] { return Number::withInt(7); }},
        {"QVKeyValueFormatterEditor",
         [] {
             // Keys "C0" to "C19"; the row's value "C7" stands for "Country 7".
             Ref<MutableDictionary> values = make<MutableDictionary>();
             for (int i = 0; i < 20; ++i) values->setObjectForKey(String::with("Country " + std::to_string(i)).get(), "C" + std::to_string(i));
             Ref<MutableDictionary> table = make<MutableDictionary>();
             table->setObjectForKey(String::with("Bench Countries").get(), KLTDictionaryBasedFormatterNameKey);
             table->setObjectForKey(values.get(), KLTDictionaryBasedFormatterValuesKey);
             // Registered first for the same reason as the enumeration above: the formatter is
             // given the table's name, not the table.
             KLTKeyValueFormatter::registerLookupDictionary(table.get());
             return dynamicCast<Formatter>(make<KLTKeyValueFormatter>()->initWithLookupDictionaryName("Bench Countries"));
         },
         [] { return String::with("C7"); }},
        {"QVStringCaseFormatterEditor", [] { return make<KLTStringCaseFormatter>(); }, [] { return String::with("Sample text"); }},
        {"QVRomanNumeralFormatterEditor", [] { return make<KLTRomanNumeralFormatter>(); }, [] { return Number::withInt(16); }},
        {"QVArrayFormatterEditor", [] { return make<KLTArrayFormatter>(); },
         [] { return Array::withStrings({"red", "green", "blue"}); }},
        {"QVNumberToWordsFormatterEditor", [] { return make<KLTNumberToWordsFormatter>(); },
         [] { return Number::withDouble(12345.67); }},
        {"QVURLFormatterEditor", [] { return make<KLTURLFormatter>(); },
         [] { return URL::URLWithString("http://www.example.com:80/URLFormatter/Example.html#anchor"); }},
        {"QVTimeIntervalFormatterEditor", [] { return make<KLTTimeIntervalFormatter>(); }, [] { return Number::withDouble(5025); }},
        {"QVTimeIntervalHoursFormatterEditor", [] { return make<KLTTimeIntervalHoursFormatter>(); },
         [] { return Number::withDouble(5025); }},
        {"QVMemorySizeFormatterEditor", [] { return make<KLTMemorySizeFormatter>(); },
         [] { return Number::withUnsigned(KLTMemorySizeFormatter::physicalMemorySize()); }},
    };
    return editors;
}

// The benchmark library may call this several times with growing iteration counts. Each call makes
// a new formatter and shows it through a new token, outside the timed loop.
void BM_FurtherEditorRevert(benchmark::State& state) {
    const FurtherEditor& row = furtherEditors()[std::size_t(state.range(0))];
    state.SetLabel(row.editor);
    Ref<Formatter> formatter = row.formatter();
    QVInspectorSubEditor* editor = scene().showFormatter(formatter.get(), row.editor);
    for (auto _ : state) editor->revert();
}
// Both ends are included, so 0 to 10 covers the 11 rows of the table.
BENCHMARK(BM_FurtherEditorRevert)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

// The baseline for the revert of the same row: one formatting per pass, with formatter and value
// made beforehand. It does not touch the scene.
void BM_FurtherEditorFormattingOnce(benchmark::State& state) {
    const FurtherEditor& row = furtherEditors()[std::size_t(state.range(0))];
    state.SetLabel(row.editor);
    Ref<Formatter> formatter = row.formatter();
    Ref<Object> value = row.value();
    for (auto _ : state) benchmark::DoNotOptimize(formatter->stringForObjectValue(value.get()));
}
// The same range as for the reverts, so the two results for a row carry the same argument and
// label and can be read side by side.
BENCHMARK(BM_FurtherEditorFormattingOnce)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
