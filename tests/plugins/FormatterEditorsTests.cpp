// The number formatter editor and the further formatter editors hosted by the
// token formatter pane: one table drives every editor's revert, edit and
// named undo step; then each editor's own rules (refused formats, the red
// switch, common formats, enabling by style, dictionary order, directives
// while typing, limit counts, samples, the number-preferences notice).
#include "InspectorFixture.h"
#include "support/ScratchHome.h"

#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"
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
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"
#include "appkit/AttributeNames.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableView.h"
#include "appkit/Text.h"
#include "appkit/TextField.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/DistributedNotificationCenter.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/NumberFormatter.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace ns;

namespace {

// Exercises the formatter editors as a user does: a formatter is put on a merge token in a text
// box, the pane opens an editor for it, and a control of that editor is changed and its action
// sent. The fixture's helpers find controls by key and return the name of the resulting undo step,
// or nothing when no step was made. Checks then go back to the token, because an edit hands it
// another formatter object. Registered tables and the common number formats are shared by class,
// so tests set them up before showing the editor that reads them.
void writeFormatterEditorsFile(const std::string& path, const std::string& contents) { std::ofstream(path) << contents; }

// A number-formats file of `entries`, each the inner part of a dictionary.
std::string numberFormatsPlist(std::initializer_list<const char*> entries) {
    // The entries go in as they are, without escaping, so each has to be well-formed key and value
    // markup already.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const char* entry : entries) out += std::string("<dict>") + entry + "</dict>\n";
    return out + "</array>\n</plist>\n";
}

// Builds a table for the dictionary-based formatters from pairs of value and text: {"DE",
// "Germany"} stores "Germany" under the key "DE". A null name leaves the name key out altogether,
// which is how a test gets an unnamed table.
Ref<Dictionary> formatterEditorsTable(const char* name, std::initializer_list<std::pair<const char*, const char*>> values) {
    Ref<MutableDictionary> table = make<MutableDictionary>();
    if (name) table->setObjectForKey(String::with(name).get(), KLTDictionaryBasedFormatterNameKey);
    Ref<MutableDictionary> strings = make<MutableDictionary>();
    for (const auto& [value, text] : values) strings->setObjectForKey(String::with(text).get(), value);
    table->setObjectForKey(strings.get(), KLTDictionaryBasedFormatterValuesKey);
    // These two texts are in every table made here; the enumeration editor is later expected to
    // show "(none)" in its nil field.
    table->setObjectForKey(String::with("(none)").get(), KLTDictionaryBasedFormatterStringForNilKey);
    table->setObjectForKey(String::with("? %@").get(), KLTDictionaryBasedFormatterFormatForUnknownKey);
    return table;
}

} // namespace

struct FormatterEditors : InspectorPaneFixture {
    ScratchHome home;
    Ref<ZNRRectangle> box;
    // Numbers the tokens made by show: the first is pageCount1, the next pageCount2, so no two
    // texts compare equal.
    int shown_ = 0;

    FormatterEditors() : InspectorPaneFixture({QUIVERA_TOKEN_FORMATTER_INSPECTOR_PLUGIN}) {
        box = place<ZNRRectangle>(Rect{{10, 10}, {200, 40}});
    }
    // Looks in the box at every call instead of keeping a pointer, so a check made after an edit
    // reads what the box holds then. The box must already contain a token, so show comes first.
    ZNRMergeToken* token() const { return dynamicCast<ZNRMergeToken>(box->mergeTokens()->objectAtIndex(0)); }
    template <class F>
    F* tokenFormatter() const {
        // Gives null when the token's formatter is of another class.
        return dynamicCast<F>(token()->formatter());
    }
    // The box holding the page-count token with `formatter`, shown in the pane; its editor.
    QVInspectorSubEditor* show(Formatter* formatter) {
        // A token of its own each time: the box keeps a text equal to the one it holds.
        Ref<ZNRMergeToken> pageCount =
            ZNRMergeToken::mergeToken("Document", "pageCount" + std::to_string(++shown_), "NSNumber", "Page Count");
        // The formatter is on the token before the text is built and placed, so the pane finds it
        // there when it is attached.
        pageCount->setFormatter(formatter);
        Ref<MutableAttributedString> text = MutableAttributedString::with("Pages: ");
        text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(pageCount.get()).get());
        // Placing the text is a step of its own with its result dropped, which keeps this
        // preparation apart from the edit a test goes on to measure.
        step([&] { box->setAttributedString(text.get()); });
        auto* host = dynamicCast<QVInspectorWithEditors>(attach("Token Formatter Inspector"));
        // Null when the pane is not a host of editors or hosts none at the moment; callers assert
        // on it before using the parts.
        return host ? host->currentEditor() : nullptr;
    }
    // Asks the selected inspector afresh, so parts looked up after an edit belong to the editor
    // shown at that time.
    QVInspectorSubEditor* editor() const {
        auto* host = dynamicCast<QVInspectorWithEditors>(manager->inspectorPanel()->selectedInspector());
        return host ? host->currentEditor() : nullptr;
    }
    template <class T>
    T* part(const std::string& key) const {
        // Finds a control through key-value access, so the editors' own headers are not needed. A
        // missing editor, an unknown part and a part of the wrong type all end in null with a
        // recorded failure. That failure does not stop the test, so callers must still handle
        // null.
        QVInspectorSubEditor* shown = editor();
        T* found = shown ? dynamicCast<T>(shown->valueForKey(key).get()) : nullptr;
        if (!found) ADD_FAILURE() << "the editor has no " << key;
        return found;
    }
    // Setting a value or a selection from code does not report it. This delivers the control's own
    // action to its own target, which is what makes the editor take up the change.
    void send(Control* control) { harness.app()->sendAction(control->action(), control->target(), control); }
    // An empty answer normally means that the edit made no undo step. It is also the answer for a
    // missing field, but then part has already recorded a failure.
    std::optional<std::string> typeInto(const std::string& key, const std::string& typed) {
        auto* field = part<TextField>(key);
        if (!field) return std::nullopt;
        return step([&] {
            field->setStringValue(typed);
            send(field);
        });
    }
    std::optional<std::string> clickOn(const std::string& key) {
        auto* button = part<Button>(key);
        if (!button) return std::nullopt;
        // performClick changes the button's state and sends the action itself, so no call to send
        // follows.
        return step([&] { button->performClick(nullptr); });
    }
    // A matrix's cell or a pop-up's item by its tag.
    std::optional<std::string> chooseTag(const std::string& key, long tag) {
        // Fetched as a Control because the key may name a matrix or a pop-up; whichever cast below
        // succeeds selects the tag, and the action is sent once for both.
        auto* control = part<Control>(key);
        if (!control) return std::nullopt;
        return step([&] {
            if (auto* matrix = dynamicCast<Matrix>(control)) matrix->selectCellWithTag(tag);
            if (auto* popUp = dynamicCast<PopUpButton>(control)) popUp->selectItemWithTag(tag);
            send(control);
        });
    }
    std::optional<std::string> chooseTitle(const std::string& key, const std::string& title) {
        auto* popUp = part<PopUpButton>(key);
        if (!popUp) return std::nullopt;
        // Announces that the menu is about to open, as a real click would, so a listener can bring
        // the items up to date before a title is looked up. It is posted outside the step, which
        // then covers the choice alone.
        NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification, popUp);
        return step([&] {
            popUp->selectItemWithTitle(title);
            send(popUp);
        });
    }
    bool partEnabled(const std::string& key) const {
        // A missing control counts as disabled, and part reports it as a failure, so an expected
        // false cannot hide it.
        auto* control = part<Control>(key);
        return control && control->isEnabled();
    }
    Ref<Object> cellValue(TableView* table, const char* column, int row) const {
        return table->objectValueForCell(table->tableColumnWithIdentifier(String::with(column).get()), row);
    }
    std::string shown(const std::string& key) const {
        // A missing field reads as an empty string; where a test expects "", the failure recorded
        // by part still tells the two apart.
        auto* field = part<TextField>(key);
        return field ? field->stringValue() : std::string();
    }
    // The undo name is built from the formatter class's display name: NumberFormatter gives
    // "update Number" and KLTURLFormatter "update URL".
    static std::string updateOf(Class* cls) { return "update " + KLTFormatterDisplayName(cls); }
    // The editor class is reached by its runtime name, and its class methods by selector, because
    // no header declaring it is included here.
    static Class* numberEditorClass() { return Class::named("QVNumberFormatterEditor"); }
    // The common number formats afresh, from the bundle and the temporary home.
    static std::vector<Ref<NumberFormatter>> rebuildCommonFormats() {
        // Building comes before asking: the list belongs to the class, and without this call a
        // file written by the test would not be read again.
        numberEditorClass()->performSelector("buildCommonFormatters");
        Ref<Object> answer = numberEditorClass()->performSelector("commonFormatters");
        auto* list = dynamicCast<Array>(answer.get());
        std::vector<Ref<NumberFormatter>> formatters;
        // An answer that is not an array leaves the result empty instead of crashing, and the
        // callers' size checks then fail.
        for (std::size_t i = 0; list && i < list->count(); ++i)
            formatters.push_back(Ref<NumberFormatter>(dynamicCast<NumberFormatter>(list->objectAtIndex(i))));
        return formatters;
    }
};

TEST_F(FormatterEditors, EveryEditorRevertsAndHandsEachEditOnAsOneNamedStep) {
    // Both tables must be registered before the loop: the enumeration case looks its table up by
    // name while making the formatter, and the pop-ups are asked for these titles.
    KLTEnumerationFormatter::registerEnumerationDictionary(formatterEditorsTable("Editor Shades", {{"1", "light"}}).get());
    KLTKeyValueFormatter::registerLookupDictionary(formatterEditorsTable("Editor Countries", {{"DE", "Germany"}}).get());
    enum Kind { Type, Click, Tag, Title };
    // One row describes a whole round: make builds the formatter when its turn comes, the reverted
    // pair says what the editor shows first, kind picks the helper, and holds inspects the
    // formatter that ends up on the token.
    struct Case {
        std::function<Ref<Formatter>()> make;
        const char* editorClass;
        const char* revertedField;  // with the text it shows after the revert; none: nullptr
        const char* revertedText;
        Kind kind;
        const char* control;
        const char* input;  // typed text or chosen title; tags below
        long tag;
        std::function<bool(Formatter*)> holds;
    };
    // Typed and title rows use input and leave tag at 0, while tag rows do the reverse. For the
    // Roman numerals tag 0 is a real choice, lower case. The enumeration row chooses the table its
    // formatter already uses, and even that is expected to make a named step.
    const Case cases[] = {
        {[] { return make<NumberFormatter>(); }, "QVNumberFormatterEditor", "positiveField", "#,##0.##", Type,
         "positiveField", "0.0", 0, [](Formatter* f) { return dynamicCast<NumberFormatter>(f)->positiveFormat() == "0.0"; }},
        {[] { return make<KLTAttributedStringFormatter>(); }, "QVAttributedStringFormatterEditor", "stringForNilField", "",
         Click, "setColourSwitch", "", 0, [](Formatter* f) { return dynamicCast<KLTAttributedStringFormatter>(f)->setColour(); }},
        {[] { return make<KLTStringCaseFormatter>(); }, "QVStringCaseFormatterEditor", nullptr, nullptr, Tag, "radioMatrix",
         "", KLTStringCaseFormatter::KLTUppercase,
         [](Formatter* f) { return dynamicCast<KLTStringCaseFormatter>(f)->caseType() == KLTStringCaseFormatter::KLTUppercase; }},
        {[] { return make<KLTRomanNumeralFormatter>(); }, "QVRomanNumeralFormatterEditor", nullptr, nullptr, Tag, "caseRadio",
         "", 0, [](Formatter* f) { return !dynamicCast<KLTRomanNumeralFormatter>(f)->isUppercase(); }},
        {[] { return make<KLTArrayFormatter>(); }, "QVArrayFormatterEditor", "lastMemberSeparatorField", " and ", Type,
         "memberSeparatorField", "; ", 0, [](Formatter* f) { return dynamicCast<KLTArrayFormatter>(f)->memberSeparator() == "; "; }},
        {[] { return make<KLTNumberToWordsFormatter>(); }, "QVNumberToWordsFormatterEditor", "negativeField", "minus %@", Tag,
         "wordFormatStylePopUp", "", 3, [](Formatter* f) { return dynamicCast<KLTNumberToWordsFormatter>(f)->wordFormatStyle() == 3; }},
        {[] { return make<KLTNumberToWordsFormatter>(); }, "QVNumberToWordsFormatterEditor", nullptr, nullptr, Type,
         "positiveField", "(%@)", 0, [](Formatter* f) { return dynamicCast<KLTNumberToWordsFormatter>(f)->positiveFormat() == "(%@)"; }},
        {[] { return make<KLTURLFormatter>(); }, "QVURLFormatterEditor", "urlFormatStringTextField", "%a", Type,
         "stringForNilTextField", "no site", 0, [](Formatter* f) { return dynamicCast<KLTURLFormatter>(f)->stringForNil() == "no site"; }},
        {[] { return make<KLTTimeIntervalFormatter>(); }, "QVTimeIntervalFormatterEditor", "formatTextField", "%H:%m:%s", Type,
         "formatTextField", "%M min", 0, [](Formatter* f) { return dynamicCast<KLTTimeIntervalFormatter>(f)->format() == "%M min"; }},
        {[] { return make<KLTTimeIntervalHoursFormatter>(); }, "QVTimeIntervalHoursFormatterEditor", "stringForZeroTextField", "",
         Type, "stringForNilTextField", "n/a", 0,
         [](Formatter* f) { return dynamicCast<KLTTimeIntervalHoursFormatter>(f)->stringForNil() == "n/a"; }},
        {[] { return dynamicCast<Formatter>(make<KLTEnumerationFormatter>()->initWithEnumerationDictionaryName("Editor Shades")); },
         "QVEnumerationFormatterEditor", "stringForNilField", "(none)", Title, "popUp", "Editor Shades", 0,
         [](Formatter* f) { return dynamicCast<KLTEnumerationFormatter>(f)->dictionaryName() == "Editor Shades"; }},
        {[] { return make<KLTKeyValueFormatter>(); }, "QVKeyValueFormatterEditor", nullptr, nullptr, Title, "popUp",
         "Editor Countries", 0, [](Formatter* f) { return dynamicCast<KLTKeyValueFormatter>(f)->dictionaryName() == "Editor Countries"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editorClass) + " " + c.control);
        Ref<Formatter> original = c.make();
        // The enumeration row can produce null, since it casts the result of an initializer that
        // takes a table name.
        ASSERT_NE(original, nullptr);
        QVInspectorSubEditor* shownEditor = show(original.get());
        ASSERT_NE(shownEditor, nullptr);
        EXPECT_EQ(shownEditor->className(), c.editorClass);
        // Looked at before any edit, so the text can come only from the editor reading the
        // formatter it was given.
        if (c.revertedField) {
            EXPECT_EQ(shown(c.revertedField), c.revertedText);
        }
        std::optional<std::string> undo;
        switch (c.kind) {
        case Type: undo = typeInto(c.control, c.input); break;
        case Click: undo = clickOn(c.control); break;
        case Tag: undo = chooseTag(c.control, c.tag); break;
        case Title: undo = chooseTitle(c.control, c.input); break;
        }
        // The undo name is optional, so this fails for a wrong name and also when the edit made no
        // step at all.
        EXPECT_EQ(undo, updateOf(original->isa()));
        ASSERT_NE(token()->formatter(), nullptr);
        // The class must survive the edit: a number formatter may be replaced by another number
        // formatter but not by one of a different kind.
        EXPECT_EQ(token()->formatter()->isa(), original->isa());
        EXPECT_NE(token()->formatter(), original.get());  // a copy, or a new formatter
        EXPECT_TRUE(c.holds(token()->formatter()));
        // The editor shows what the token now holds.
        EXPECT_EQ(editor()->valueForKey("formatter").get(), token()->formatter());
    }
}

// The editors whose fields sit in a matrix answer it by name; it holds the
// named fields, top first, and the editor is its delegate and so every field's.
TEST_F(FormatterEditors, FieldMatricesHoldTheEditorsFieldsWithTheEditorAsDelegate) {
    // The fields are listed from top to bottom, and their number is also the number of rows the
    // matrix must report.
    const struct {
        std::function<Ref<Formatter>()> make;
        const char* matrix;
        std::vector<const char*> fields;
    } cases[] = {
        {[] { return make<NumberFormatter>(); }, "fieldMatrix", {"positiveField", "negativeField", "zeroField", "nilField"}},
        {[] { return make<KLTTimeIntervalFormatter>(); }, "textFieldMatrix",
         {"formatTextField", "stringForZeroTextField", "stringForNilTextField"}},
        {[] { return make<KLTTimeIntervalHoursFormatter>(); }, "textFieldMatrix",
         {"stringForZeroTextField", "stringForNilTextField"}},
    };
    for (const auto& c : cases) {
        Ref<Formatter> formatter = c.make();
        QVInspectorSubEditor* shownEditor = show(formatter.get());
        ASSERT_NE(shownEditor, nullptr);
        SCOPED_TRACE(shownEditor->className());
        // Taken as a plain view and questioned by key, so the test does not depend on the matrix's
        // concrete class.
        auto* matrix = part<View>(c.matrix);
        ASSERT_NE(matrix, nullptr);
        EXPECT_EQ(matrix->valueForKey("delegate").get(), shownEditor);
        Ref<Object> rows = matrix->valueForKey("numberOfRows");
        EXPECT_EQ(fromObject<long>(rows.get()), static_cast<long>(c.fields.size()));
        for (std::size_t row = 0; row < c.fields.size(); ++row) {
            auto* field = part<TextField>(c.fields[row]);
            ASSERT_NE(field, nullptr);
            // The matrix has to be the direct parent; a field nested one view deeper would fail
            // here.
            EXPECT_EQ(field->superview(), matrix) << c.fields[row];
            // The field must answer to the editor itself, not to the matrix, for the editor to
            // hear about typing in it.
            EXPECT_EQ(field->delegate(), shownEditor) << c.fields[row];
        }
    }
}

TEST_F(FormatterEditors, NumberEditorRefusesAFormatItCannotUseWithABeep) {
    Ref<NumberFormatter> original = make<NumberFormatter>();
    // A single format serves both signs: the negative sample is the positive one with a minus,
    // 12,345.68 and -12,345.68.
    original->setFormat("#,##0.00");
    ASSERT_NE(show(original.get()), nullptr);
    EXPECT_EQ(shown("positiveSampleField"), "12,345.68");
    EXPECT_EQ(shown("negativeSampleField"), "-12,345.68");
    // The first has two decimal points, the second a bare letter between digit places.
    for (const char* refused : {"0.0.0", "#x#"}) {
        // The count keeps growing through the test, so each attempt is measured against its own
        // starting value.
        const int before = beeps();
        EXPECT_EQ(typeInto("positiveField", refused), std::nullopt) << refused;
        EXPECT_EQ(beeps(), before + 1) << refused;
        // A refused format must not reach the token, not even in part, so the format set at the
        // start is still there after both attempts.
        EXPECT_EQ(tokenFormatter<NumberFormatter>()->positiveFormat(), "#,##0.00") << refused;
    }
    // Shows that the editor still accepts good input after two refusals; the parentheses take the
    // place of the minus sign in the sample.
    EXPECT_EQ(typeInto("negativeField", "(#,##0.00)"), "update Number");
    EXPECT_EQ(shown("negativeSampleField"), "(12,345.68)");
}

TEST_F(FormatterEditors, NumberEditorShowsARedNegativeFormatPlainAndTheRedSwitchRemovesOnlyTheColour) {
    Ref<NumberFormatter> original = make<NumberFormatter>();
    original->setPositiveFormat("#,##0.00");
    // The colour prefix belongs to the format string, but the field is expected to show "#,##0.00"
    // without it, the red being told by the switch.
    original->setNegativeFormat("[Red]#,##0.00");
    // The font stands beside the colour on purpose: if the switch threw away the whole dictionary
    // instead of the colour entry, the check for the font would catch it.
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Color::redColor().get(), NSForegroundColorAttributeName);
    attributes->setObjectForKey(Font::systemFontOfSize(9).get(), NSFontAttributeName);
    original->setTextAttributesForNegativeValues(attributes.get());
    ASSERT_NE(show(original.get()), nullptr);
    EXPECT_EQ(shown("negativeField"), "#,##0.00");
    auto* red = part<Button>("negativeInRedSwitch");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->state(), OnState);

    EXPECT_EQ(clickOn("negativeInRedSwitch"), "update Number");
    // Fetched again after the click, because the edit puts another formatter on the token and the
    // attributes have to be read from that one.
    Dictionary* kept = tokenFormatter<NumberFormatter>()->textAttributesForNegativeValues();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->objectForKey(NSForegroundColorAttributeName), nullptr);
    EXPECT_NE(kept->objectForKey(NSFontAttributeName), nullptr);
    // The button found at the start is used throughout, so the editor must refresh it in place
    // after each edit.
    EXPECT_EQ(red->state(), OffState);
    EXPECT_EQ(clickOn("negativeInRedSwitch"), "update Number");
    EXPECT_EQ(red->state(), OnState);
    EXPECT_TRUE(tokenFormatter<NumberFormatter>()->textAttributesForNegativeValues()->objectForKey(NSForegroundColorAttributeName)->isEqual(
        Color::redColor().get()));
}

TEST_F(FormatterEditors, NumberEditorSelectsTheLaterOfEqualCommonFormatsAndAnEqualRowIsNoStep) {
    // The folder is asked for while the scratch home is in force, and it may not exist there yet,
    // hence the call that creates it.
    const std::string folder = userApplicationSupportDirectory();
    std::filesystem::create_directories(folder);
    const char* mine = "<key>positiveFormat</key><string>0.0 'mine'</string><key>negativeFormat</key><string>-0.0 'mine'</string>"
                       "<key>hasThousandSeparators</key><integer>0</integer>";
    // The same entry written twice gives two formats that compare equal, which is the case the
    // selection rule is about.
    writeFormatterEditorsFile(folder + "/NumberFormats.plist", numberFormatsPlist({mine, mine}));
    std::vector<Ref<NumberFormatter>> formats = rebuildCommonFormats();
    ASSERT_GE(formats.size(), 2u);
    // The user's formats follow the bundle's, so the twins are the last two. In a list of ten,
    // later is 9 and the rows compared are 8 and 9.
    const int later = int(formats.size()) - 1;
    EXPECT_EQ(formats[std::size_t(later)]->positiveFormat(), "0.0 'mine'");
    EXPECT_EQ(formats[std::size_t(later) - 1]->positiveFormat(), "0.0 'mine'");

    // Starts from the first format of the list, so that choosing one of the twins is a real
    // change.
    ASSERT_NE(show(formats.front().get()), nullptr);
    auto* table = part<TableView>("tableView");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfRows(), int(formats.size()));
    // Choosing a row puts a copy of its formatter on the token.
    EXPECT_EQ(step([&] { table->selectRow(later - 1, false); }), "update Number");
    EXPECT_EQ(tokenFormatter<NumberFormatter>()->positiveFormat(), "0.0 'mine'");
    // Row later - 1 was chosen, yet the selection ends on later: after the edit the table selects
    // the row matching the token's formatter, and of equal rows the last one wins.
    EXPECT_EQ(table->selectedRow(), later);
    // A row equal to the current formatter: nothing.
    EXPECT_EQ(step([&] { table->selectRow(later - 1, false); }), std::nullopt);
    // The columns perform the operations they are named after.
    const std::pair<const char*, const char*> columns[] = {{"positiveFormat", "0.0 'mine'"}, {"sampleStringForFormat", "1234.6 'mine'"}};
    // The sample 1234.6 has one decimal and no thousands separator, as the entry asks for.
    for (const auto& [column, expected] : columns)
        EXPECT_EQ(cellValue(table, column, later)->description(), expected);

    // Three depths of damage: text that is no property list, a list whose member is not a
    // dictionary, and a proper dictionary whose format cannot be used.
    for (const char* damaged : {"not a plist ((", "<plist><array><string>0.0</string></array></plist>",
                                "<plist><array><dict><key>positiveFormat</key><string>0.0.0</string></dict></array></plist>"}) {
        writeFormatterEditorsFile(folder + "/NumberFormats.plist", damaged);
        // Has to exist before the rebuild, since the message is expected while the file is being
        // read.
        LogCapture log;
        formats = rebuildCommonFormats();
        EXPECT_TRUE(log.contains("NumberFormats.plist")) << damaged;
        EXPECT_FALSE(formats.empty()) << damaged;  // the bundle's stay
        // The twins from the earlier build must be gone, so a failed read may not leave the
        // previous list standing.
        for (const Ref<NumberFormatter>& format : formats) EXPECT_NE(format->positiveFormat(), "0.0 'mine'");
    }
}

TEST_F(FormatterEditors, NumberEditorRefreshesOnTheNumberNoticeOnlyWhileAttached) {
    Ref<NumberFormatter> original = make<NumberFormatter>();
    original->setFormat("#,##0.00");
    QVInspectorSubEditor* numberEditor = show(original.get());
    ASSERT_NE(numberEditor, nullptr);
    // Attached twice over (the editor and the pane), observed once.
    numberEditor->inspectorDidAttach();
    EXPECT_TRUE(fromObject<bool>(numberEditor->valueForKey("isObserving").get()));
    // Both fields are kept as pointers, because part goes through the hosted editor and would find
    // nothing once that editor is taken away below.
    auto* positive = part<TextField>("positiveField");
    auto* sample = part<TextField>("positiveSampleField");
    ASSERT_TRUE(positive && sample);
    // What shows is stale until the notice comes.
    positive->setStringValue("stale");
    sample->setStringValue("stale");
    // The fields are read straight after this call, with no run loop turn between, so the notice
    // has to arrive during the post.
    DistributedNotificationCenter::defaultCenter()->postNotificationName("AppleNumberPreferencesChangedNotification", "");
    // The format comes back as well as the sample, so the notice makes the editor read its
    // formatter anew instead of only redrawing the sample.
    EXPECT_EQ(positive->stringValue(), "#,##0.00");
    EXPECT_EQ(sample->stringValue(), "12,345.68");

    // A single removal must end the observing although attaching was reported twice; a second
    // registration left over would overwrite "stale" below.
    dynamicCast<QVInspectorWithEditors>(manager->inspectorPanel()->selectedInspector())->setEditor(nullptr);
    EXPECT_FALSE(fromObject<bool>(numberEditor->valueForKey("isObserving").get()));
    positive->setStringValue("stale");
    DistributedNotificationCenter::defaultCenter()->postNotificationName("AppleNumberPreferencesChangedNotification", "");
    EXPECT_EQ(positive->stringValue(), "stale");
}

TEST_F(FormatterEditors, NumberToWordsStylesEnableTheCasesTheyUse) {
    Ref<KLTNumberToWordsFormatter> original = make<KLTNumberToWordsFormatter>();
    // The two letter cases differ from each other, so a pop-up showing the other one's value would
    // be noticed.
    original->setCurrencyLetterCase(KLTNumberToWordsFormatter::KLTUpperLetterCase);
    original->setOtherLetterCase(KLTNumberToWordsFormatter::KLTCapitalizedLetterCase);
    ASSERT_NE(show(original.get()), nullptr);
    EXPECT_EQ(part<PopUpButton>("wordFormatStylePopUp")->numberOfItems(), 6);
    // A pop-up that a style leaves out is expected to be disabled and to show tag 0, whatever the
    // formatter stores for it.
    struct Case {
        long style;
        bool customOn, currencyOn, otherOn;
        long currencyTag, otherTag;
    } cases[] = {
        {5, true, false, false, 0, 0},
        {3, false, true, true, KLTNumberToWordsFormatter::KLTUpperLetterCase, KLTNumberToWordsFormatter::KLTCapitalizedLetterCase},
        {1, false, false, true, 0, KLTNumberToWordsFormatter::KLTCapitalizedLetterCase},
    };
    // The order matters: style 5 switches both case pop-ups off and shows 0, then style 3 must
    // bring the stored cases back, and style 1 drops the currency case again.
    for (const Case& c : cases) {
        EXPECT_EQ(chooseTag("wordFormatStylePopUp", c.style), "update " + KLTFormatterDisplayName(original->isa())) << c.style;
        EXPECT_EQ(partEnabled("customField"), c.customOn) << c.style;
        EXPECT_TRUE(partEnabled("digitCasePopup")) << c.style;
        EXPECT_EQ(partEnabled("currencyCasePopup"), c.currencyOn) << c.style;
        EXPECT_EQ(partEnabled("otherCasePopup"), c.otherOn) << c.style;
        EXPECT_EQ(part<PopUpButton>("currencyCasePopup")->selectedItem()->tag(), c.currencyTag) << c.style;
        EXPECT_EQ(part<PopUpButton>("otherCasePopup")->selectedItem()->tag(), c.otherTag) << c.style;
        // The expected text is computed by the token's formatter from 12345.67, so the check
        // follows the chosen style and does not depend on any wording.
        EXPECT_EQ(shown("sampleField"), tokenFormatter<KLTNumberToWordsFormatter>()
                                             ->stringForObjectValue(DecimalNumber::decimalNumberWithString("12345.67").get())
                                             .value_or("(none)"))
            << c.style;
    }
    // The stored letter cases stay, even while a style leaves them out.
    EXPECT_EQ(tokenFormatter<KLTNumberToWordsFormatter>()->currencyLetterCase(), KLTNumberToWordsFormatter::KLTUpperLetterCase);
}

TEST_F(FormatterEditors, DictionaryEditorsListTheirValuesInTheirOrderAndNameAnUnnamedTableUnknown) {
    struct Case {
        Ref<KLTDictionaryBasedFormatter> formatter;
        const char* unknown;
        // Two orders for the same keys: by character code "B" (66) comes before "a" (97), while
        // without regard to case "a" comes before "B".
        std::vector<std::string> order;
    } cases[] = {
        {make<KLTEnumerationFormatter>(), "Unknown enumeration", {"B", "a"}},
        {make<KLTKeyValueFormatter>(), "Unknown key/value", {"a", "B"}},
    };
    for (Case& c : cases) {
        // The null name makes the table unnamed, though its values are complete and still have to
        // be listed.
        c.formatter->setDictionary(formatterEditorsTable(nullptr, {{"a", "apple"}, {"B", "Berry"}}).get());
        QVInspectorSubEditor* shownEditor = show(c.formatter.get());
        ASSERT_NE(shownEditor, nullptr);
        EXPECT_EQ(part<PopUpButton>("popUp")->titleOfSelectedItem(), c.unknown);
        // The table itself has "(none)" and "? %@" for these two fields, but without a name the
        // editor shows the unknown text in their place.
        EXPECT_EQ(shown("stringForNilField"), c.unknown);
        EXPECT_EQ(shown("formatForUnknownField"), c.unknown);
        auto* table = part<TableView>("tableView");
        ASSERT_EQ(table->numberOfRows(), 2);
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(cellValue(table, "value", row)->description(), c.order[std::size_t(row)]);
            // The text must move with its value: a row showing "a" has to show "apple" in either
            // order.
            EXPECT_EQ(cellValue(table, "string", row)->description(), c.order[std::size_t(row)] == "a" ? "apple" : "Berry");
        }
    }
    // A name with no table makes no formatter and changes nothing.
    EXPECT_EQ(step([&] {
        // Works on the editor left by the last case. The title is set directly on the cell,
        // because there is no item of this name to select.
        auto* popUp = part<PopUpButton>("popUp");
        popUp->popUpCell()->setTitle("No Such Table");
        send(popUp);
    }), std::nullopt);
}

TEST_F(FormatterEditors, DictionaryEditorsOfferTheBundlesTablesAndKeepATableOfTheSameNameRegisteredBefore) {
    // Registered before the editors exist: the bundle's table of this name does not replace it.
    KLTKeyValueFormatter::registerLookupDictionary(formatterEditorsTable("Countries", {{"XX", "Nowhere"}}).get());
    // The value is of the type the table is keyed by: a number for the enumeration, a string for
    // the key/value tables.
    struct Case {
        Ref<Formatter> formatter;
        const char* table;
        Ref<Object> value;
        const char* shown;
    } cases[] = {
        {make<KLTEnumerationFormatter>(), "Weekdays", Number::withInt(2), "Monday"},
        {make<KLTKeyValueFormatter>(), "Currencies", String::with("EUR"), "euro"},
        {make<KLTKeyValueFormatter>(), "Countries", String::with("XX"), "Nowhere"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(show(c.formatter.get()), nullptr) << c.table;
        EXPECT_TRUE(chooseTitle("popUp", c.table).has_value()) << c.table;
        // Cast to the common base class, as the cases use two different formatters.
        auto* chosen = tokenFormatter<KLTDictionaryBasedFormatter>();
        ASSERT_NE(chosen, nullptr) << c.table;
        EXPECT_EQ(chosen->dictionaryName(), c.table);
        // "XX" is known from the table registered at the top of the test, so reading "Nowhere"
        // proves that this table is the one in use. In the weekday table 2 is Monday.
        EXPECT_EQ(chosen->stringForObjectValue(c.value.get()), c.shown);
    }
}

TEST_F(FormatterEditors, URLDirectiveIsInsertedWhileTypingAndAppendedAndAppliedOtherwise) {
    Ref<KLTURLFormatter> original = make<KLTURLFormatter>();
    original->setUrlFormatString("%h");
    ASSERT_NE(show(original.get()), nullptr);
    EXPECT_EQ(shown("appearanceSampleTextField"), "www.example.com");
    auto* directives = part<PopUpButton>("directivePopUpButton");
    ASSERT_NE(directives, nullptr);
    EXPECT_EQ(directives->itemAtIndex(0)->title(), "Add format directive");
    // If the pop-up could take the focus, clicking it would end the typing in the format field,
    // and there would be no caret left to insert at.
    EXPECT_FALSE(directives->acceptsFirstResponder());
    MenuItem* port = nullptr;
    // Starts at 1 because item 0 is the heading. The tab in the prefix makes the match cover the
    // whole directive and not just its beginning.
    for (long i = 1; i < directives->numberOfItems(); ++i)
        if (directives->itemAtIndex(i)->title().starts_with("%p\t")) port = directives->itemAtIndex(i);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->title(), "%p\tport");
    // Examples of formats beside what each makes of the sample URL.
    auto* examples = part<TableView>("examplesTableView");
    ASSERT_NE(examples, nullptr);
    ASSERT_GE(examples->numberOfRows(), 2);
    // Columns are found by identifier, so their order in the table may change without touching
    // this test.
    const long formatColumn = examples->columnWithIdentifier(String::with("format").get());
    const long shownColumn = examples->columnWithIdentifier(String::with("example").get());
    EXPECT_EQ(examples->preparedCellAtColumnRow(formatColumn, 1)->stringValue() + " " +
                  examples->preparedCellAtColumnRow(shownColumn, 1)->stringValue(),
              "%h www.example.com");

    EXPECT_EQ(step([&] { harness.app()->sendAction(port->action(), port->target(), port); }), "update URL");
    EXPECT_EQ(tokenFormatter<KLTURLFormatter>()->urlFormatString(), "%h%p");
    EXPECT_EQ(shown("appearanceSampleTextField"), "www.example.com80");

    auto* field = part<TextField>("urlFormatStringTextField");
    // A field needs a window to be edited. Adding it to this one takes it out of the pane, while
    // its tie to the editor has to stay intact for the insertion below.
    Ref<Window> window = harness.showWindow(Rect{{0, 0}, {300, 80}});
    window->contentView()->addSubview(field);
    ASSERT_TRUE(window->makeFirstResponder(field));
    auto* typing = dynamicCast<Text>(field->currentEditor());
    ASSERT_NE(typing, nullptr);
    // An empty range after "%h" places the caret without selecting anything, so the insertion
    // replaces no text and "%h%p" becomes "%h%p%p".
    typing->setSelectedRange(Range{2, 0});
    // During typing the directive is just more typed text: no undo step is made, and the token
    // keeps "%h%p".
    EXPECT_EQ(step([&] { harness.app()->sendAction(port->action(), port->target(), port); }), std::nullopt);
    EXPECT_EQ(typing->string(), "%h%p%p");
    EXPECT_EQ(tokenFormatter<KLTURLFormatter>()->urlFormatString(), "%h%p");
}

TEST_F(FormatterEditors, ATimeIntervalFormatThatRaisesIsNotAppliedWithoutABeep) {
    Ref<KLTTimeIntervalFormatter> original = make<KLTTimeIntervalFormatter>();
    ASSERT_NE(show(original.get()), nullptr);
    EXPECT_EQ(shown("sampleTextField"), "1:23:45");
    // Taken before the refused edit; the count must not move, in contrast to the number editor,
    // which beeps for a format it cannot use.
    const int before = beeps();
    // The valid "%H" in front does not save the format: one directive that raises is enough to
    // leave the token as it was.
    EXPECT_EQ(typeInto("formatTextField", "%H %Q"), std::nullopt);
    EXPECT_EQ(beeps(), before);
    EXPECT_EQ(tokenFormatter<KLTTimeIntervalFormatter>()->format(), "%H:%m:%s");
    // The sample keeps its own formatter, whatever the token's format.
    EXPECT_EQ(typeInto("formatTextField", "%M min"), "update " + KLTFormatterDisplayName(original->isa()));
    // The new format would show minutes, but the sample still reads 1:23:45, so it is not made
    // with the token's formatter.
    EXPECT_EQ(shown("sampleTextField"), "1:23:45");
}

TEST_F(FormatterEditors, ArrayLimitCountTakesTheFieldsIntegerValue) {
    Ref<KLTArrayFormatter> original = make<KLTArrayFormatter>();
    ASSERT_NE(show(original.get()), nullptr);
    // Text without a leading number counts as 0. Placed between 3 and 12, it has to replace a
    // value already set, so a default of zero cannot pass for it.
    const std::pair<const char*, long long> cases[] = {{"3", 3}, {"abc", 0}, {"12", 12}};
    for (const auto& [typed, count] : cases) {
        typeInto("limitCountField", typed);
        EXPECT_EQ(tokenFormatter<KLTArrayFormatter>()->limitCount(), count) << typed;
        // The field is rewritten from the formatter after the edit, so "abc" turns into "0".
        EXPECT_EQ(shown("limitCountField"), std::to_string(count)) << typed;
    }
}

TEST_F(FormatterEditors, SamplesOfTheFixedFormatters) {
    Ref<KLTMemorySizeFormatter> memory = make<KLTMemorySizeFormatter>();
    ASSERT_NE(show(memory.get()), nullptr);
    // The real memory of the machine running the test, which is why the expected text is computed
    // and not written out.
    const std::uint64_t bytes = KLTMemorySizeFormatter::physicalMemorySize();
    // More than 1,048,576 bytes, which rules out a zero from a failed query, or a size counted in
    // megabytes.
    EXPECT_GT(bytes, std::uint64_t(1) << 20);
    EXPECT_EQ(shown("sampleTextField"), KLTMemorySizeFormatter::stringForByteCount(bytes));
    // The class must offer the same number as its sample value, which ties the text in the editor
    // to the size read above.
    EXPECT_EQ(fromObject<std::uint64_t>(KLTMemorySizeFormatter::classObject()->performSelector("sampleObjectValue").get()), bytes);

    Ref<KLTTimeIntervalHoursFormatter> hours = make<KLTTimeIntervalHoursFormatter>();
    ASSERT_NE(show(hours.get()), nullptr);
    EXPECT_EQ(shown("sampleTextField"), "1:23:45");

    Ref<KLTRomanNumeralFormatter> roman = make<KLTRomanNumeralFormatter>();
    // Set before showing, so the sample has to follow this formatter's own case setting.
    roman->setUppercase(false);
    ASSERT_NE(show(roman.get()), nullptr);
    // The number is asked of the class instead of being assumed, and the expected numeral is then
    // made from it in lower case.
    const auto day = fromObject<long long>(KLTRomanNumeralFormatter::classObject()->performSelector("sampleObjectValue").get());
    EXPECT_EQ(shown("sampleTextField"), KLTRomanNumeralFormatter::numeral(day, false));
    // The Roman formatter has no sample text of its own, so the editor's sample has to come from
    // the sample value.
    EXPECT_FALSE(roman->respondsToSelector(SEL("sampleStringForFormat")));
    EXPECT_EQ(KLTURLFormatter::classObject()->performSelector("sampleObjectValue")->description(),
              "http://www.example.com:80/URLFormatter/Example.html#anchor");
}
