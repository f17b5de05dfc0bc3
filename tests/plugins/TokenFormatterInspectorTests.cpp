// The token formatter pane and its date editor: which token it shows (the
// selected graphic's, or the one selected in the text being edited), the
// formatter classes it offers, the undo steps it names, the engine refusing a
// replacement; the date editor's timer period, samples, builder, common
// formats and refreshes.
#include "InspectorFixture.h"
#include "support/ScratchHome.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorWithEditors.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/Text.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "appkit/TextStorage.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/text/String.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/DistributedNotificationCenter.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/Array.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace ns;

namespace {

// Each call gives a new token with no formatter, so a test that wants one sets it before the text
// is built. The value class passed here, NSCalendarDate, is what the pop-up test depends on: it
// leaves "Date" enabled and "Number" disabled.
Ref<ZNRMergeToken> tokenFormatterDateToken() {
    return ZNRMergeToken::mergeToken("Document", "modificationDate", "NSCalendarDate", "Modification Date");
}
// Differs from the date token in key, value class and display name, so a test can tell from
// displayName() which of the two the box holds.
Ref<ZNRMergeToken> tokenFormatterTextToken() { return ZNRMergeToken::mergeToken("Document", "ownerName", "NSString", "Owner Name"); }

// Lays the text out as "On ", then each token followed by " and ". The first token therefore sits
// at character 3, an index the selection tests hard-code, and a second one at 9, since a token
// takes one character and " and " five. An empty list leaves just "On ".
Ref<MutableAttributedString> tokenFormatterText(std::initializer_list<Ref<ZNRMergeToken>> tokens) {
    Ref<MutableAttributedString> text = MutableAttributedString::with("On ");
    for (const Ref<ZNRMergeToken>& token : tokens) {
        text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
        text->appendAttributedString(MutableAttributedString::with(" and ").get());
    }
    return text;
}

// The temporary stream closes at the end of the statement, so the contents are written out before
// a caller asks the editor to read the file. An earlier file of that name is replaced. The folder
// must exist already, as a stream does not create directories.
void writeTokenFormatterFile(const std::string& path, const std::string& contents) {
    std::ofstream(path) << contents;
}

// The strings go in unescaped, so they must not contain characters such as & or < that mean
// something in XML.
std::string tokenFormatterPlist(std::initializer_list<const char*> strings) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const char* s : strings) out += std::string("<string>") + s + "</string>\n";
    return out + "</array>\n</plist>\n";
}

// Loads the bundle before the first test takes its checkpoint: what it adds to
// the formatter classes' tables while a test runs would be taken back after it.
class TokenFormatterBundle : public testing::Environment {
public:
    void SetUp() override {
        Bundle* bundle = Bundle::bundleWithPath(QUIVERA_TOKEN_FORMATTER_INSPECTOR_PLUGIN);
        std::string error;
        // With no bundle at all, load() is not called and the recorded failure has an empty
        // message. ADD_FAILURE does not leave the function, so the loop below still runs.
        if (!bundle || !bundle->load(&error)) ADD_FAILURE() << error;
        // Classes fill their tables on first use; a test that came first would have them taken back.
        for (const char* name : {"QVTokenFormatterInspector", "QVDateFormatterEditor", "NSDateFormatter",
                                 "NSFormatter", "NSPopUpButtonCell", "ns::Object"})
            if (Class* cls = Class::named(name)) cls->ensureInitialized();
    }
};

// The initializer registers the environment during static initialization, before the tests run.
// GoogleTest takes ownership of the object, so nothing here deletes it; the variable exists only
// to make the call happen.
[[maybe_unused]] testing::Environment* const tokenFormatterBundle =
    testing::AddGlobalTestEnvironment(new TokenFormatterBundle);

} // namespace

// Adds to the pane fixture a box that starts without tokens and the steps a user would take in the
// pane. GoogleTest builds a new fixture for each test, so text, formatters and undo history set up
// in one test do not reach the next. The box is the selected graphic until a test places another.
struct TokenFormatterPane : InspectorPaneFixture {
    ScratchHome home;
    Ref<ZNRRectangle> box;

    TokenFormatterPane() : InspectorPaneFixture({QUIVERA_TOKEN_FORMATTER_INSPECTOR_PLUGIN}) {
        box = place<ZNRRectangle>(Rect{{10, 10}, {200, 40}});
    }
    // The class is reached by name because its type is not included here; that is also why its
    // class methods are called below through performSelector with their names as strings.
    static Class* editorClass() { return Class::named("QVDateFormatterEditor"); }
    // Looks the token up in the box's current text on every call. Ask again after a choice, an
    // edit or an undo, because changing the formatter puts a replacement token in the text. The
    // index must be below the number of tokens.
    ZNRMergeToken* tokenInBox(std::size_t index = 0) const {
        return dynamicCast<ZNRMergeToken>(box->mergeTokens()->objectAtIndex(index));
    }
    PopUpButton* popUp(QVInspector* pane) const { return outlet<PopUpButton>(pane, "currentFormatterPopUp"); }
    // Chooses the pop-up item titled `title` as a click would.
    std::optional<std::string> chooseFormatter(QVInspector* pane, const std::string& title) {
        // Selecting an item from code does not send the pop-up's action, so the action is sent by
        // hand afterwards, to the pop-up's own target. The result is the name of the undo step
        // that was recorded, or nullopt if the choice changed nothing.
        return step([&] {
            popUp(pane)->selectItemWithTitle(title);
            harness.app()->sendAction(popUp(pane)->action(), popUp(pane)->target(), popUp(pane));
        });
    }
    // Gives null for a pane that does not host editors. The editor changes with the formatter and
    // the selection, so callers fetch it again instead of keeping it.
    QVInspectorSubEditor* editor(QVInspector* pane) const {
        auto* host = dynamicCast<QVInspectorWithEditors>(pane);
        return host ? host->currentEditor() : nullptr;
    }
    // Reads the value by key from the editor shown at the moment of the call. Null can mean no
    // editor, no value under that key or a value of another type; the timer tests use it to see
    // that no timer is there.
    template <class T>
    T* editorOutlet(QVInspector* pane, const std::string& key) const {
        QVInspectorSubEditor* shown = editor(pane);
        return shown ? dynamicCast<T>(shown->valueForKey(key).get()) : nullptr;
    }
    // The box's text with a date token carrying `format`, shown in the pane.
    QVInspector* showDateToken(const std::string& format) {
        // The order matters: the formatter goes on the token before the text is built, and the
        // text goes into the box before the pane is attached, so the pane opens directly on the
        // date editor.
        Ref<ZNRMergeToken> token = tokenFormatterDateToken();
        token->setFormatter(make<DateFormatter>(format, false).get());
        box->setAttributedString(tokenFormatterText({token}).get());
        return attach("Token Formatter Inspector");
    }
    static double timerInterval() {
        return fromObject<double>(editorClass()->performSelector("sampleTimerInterval").get());
    }
    static std::vector<std::string> commonFormats() {
        return fromObject<std::vector<std::string>>(editorClass()->performSelector("commonDateFormats").get());
    }
};

TEST_F(TokenFormatterPane, OfferedForAGraphicWithTokensOrTextBeingEditedWithTokens) {
    auto isOffered = [&] {
        std::vector<std::string> names = offered();
        return std::find(names.begin(), names.end(), "Token Formatter Inspector") != names.end();
    };
    // The box is selected but has no text with tokens yet.
    EXPECT_FALSE(isOffered());

    Ref<ZNRMergeTokenTextView> fieldEditor = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {200, 40}});
    // Only the text view gets a token while the box still has none, so the offer that follows can
    // come only from the text being edited.
    fieldEditor->textStorage()->setAttributedString(tokenFormatterText({tokenFormatterDateToken()}).get());
    document->setCurrentFieldEditor(fieldEditor.get());
    document->setEditingGraphic(box.get());
    EXPECT_TRUE(isOffered());
    // Ends the editing state, so that the next check depends on the box's own text alone.
    document->setEditingGraphic(nullptr);

    box->setAttributedString(tokenFormatterText({tokenFormatterDateToken()}).get());
    EXPECT_TRUE(isOffered());
    // The newly placed rectangle takes over the selection and has no tokens; the box still has its
    // token but no longer counts.
    place<ZNRRectangle>(Rect{{10, 100}, {20, 20}});
    EXPECT_FALSE(isOffered());
}

TEST_F(TokenFormatterPane, OffersConcreteFormatterClassesWithNoneFirstAndDisablesThoseOfOtherValues) {
    box->setAttributedString(tokenFormatterText({tokenFormatterDateToken()}).get());
    QVInspector* pane = attach("Token Formatter Inspector");
    ASSERT_NE(pane, nullptr);
    auto names = fromObject<std::vector<std::string>>(pane->valueForKey("formatterClassNames").get());
    ASSERT_FALSE(names.empty());
    // The leading space does the work: it sorts before letters and before the underscore, so an
    // ordinary string sort puts this entry first. It also keeps the entry clear of the check below
    // that no name starts with an underscore.
    EXPECT_EQ(names.front(), " _NoFormatter_ ");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& name : names) EXPECT_FALSE(name.starts_with("_")) << name;
    // The bundle's "IgnoredFormatters" names the dictionary-based base.
    EXPECT_EQ(std::count(names.begin(), names.end(), "KLTDictionaryBasedFormatter"), 0);

    PopUpButton* formatters = popUp(pane);
    EXPECT_EQ(formatters->itemAtIndex(0)->title(), "- None -");
    // The "None" item carries no object, which sets it apart from the items that stand for a
    // formatter class.
    EXPECT_EQ(formatters->itemAtIndex(0)->representedObject(), nullptr);
    EXPECT_EQ(formatters->titleOfSelectedItem(), "- None -");
    EXPECT_EQ(text(pane, "currentFormatterDescriptionField"), "Modification Date");
    EXPECT_EQ(editor(pane)->className(), "QVNoneFormatterEditor");

    // Validated before the pop-up opens: only formatters of dates (and of anything) stay on.
    NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification, formatters);
    // The notice posted above runs the validation without opening a menu. The token's value class
    // is a date, so "Number" goes off, while "- None -" stays on so that a formatter can always be
    // taken away.
    const std::pair<const char*, bool> cases[] = {{"- None -", true}, {"Date", true}, {"Number", false}};
    for (const auto& [title, on] : cases) {
        MenuItem* item = formatters->itemWithTitle(title);
        ASSERT_NE(item, nullptr) << title;
        EXPECT_EQ(item->isEnabled(), on) << title;
    }
}

TEST_F(TokenFormatterPane, ChoosingAFormatterReplacesTheTokenAndNamesTheStep) {
    box->setAttributedString(tokenFormatterText({tokenFormatterDateToken()}).get());
    QVInspector* pane = attach("Token Formatter Inspector");
    ASSERT_NE(pane, nullptr);

    // The verb in the step's name follows the change: from no formatter to Date is "add Date",
    // from Date to none is "remove Date", and a new format within the same class is "update Date"
    // in the tests further down.
    EXPECT_EQ(chooseFormatter(pane, "Date"), "add Date");
    ASSERT_TRUE(isa<DateFormatter>(tokenInBox()->formatter()));
    EXPECT_EQ(editor(pane)->className(), "QVDateFormatterEditor");
    EXPECT_EQ(chooseFormatter(pane, "Date"), std::nullopt);  // the same class: nothing

    EXPECT_EQ(chooseFormatter(pane, "- None -"), "remove Date");
    EXPECT_EQ(tokenInBox()->formatter(), nullptr);
    // Takes back only the removal, so the Date formatter added by the first choice is expected
    // again, not the bare token.
    document->undoManager()->undo();
    EXPECT_TRUE(isa<DateFormatter>(tokenInBox()->formatter()));
}

TEST_F(TokenFormatterPane, ARefusedReplacementShowsTheSheetAndKeepsTheToken) {
    box->setAttributedString(tokenFormatterText({tokenFormatterDateToken()}).get());
    QVInspector* pane = attach("Token Formatter Inspector");
    ASSERT_NE(pane, nullptr);
    // The text changes behind the pane's back: the token it holds is no longer there.
    box->setAttributedString(tokenFormatterText({tokenFormatterTextToken()}).get());
    std::string title, message;
    // The answer is set up before the choice, because the alert comes up while the pop-up's action
    // is being handled. The message is copied out here, while the alert is still showing.
    harness.thenUser([&](Window* alert) {
        title = alert ? alert->title() : "";
        message = AppHarness::fieldTextStartingWith(alert, "Failed");
        harness.pressButton(alert, "OK");
    });
    // A refusal records no undo step. The message names the token the pane still holds,
    // "Modification Date", while the box keeps "Owner Name" without a formatter.
    EXPECT_EQ(chooseFormatter(pane, "Date"), std::nullopt);
    EXPECT_EQ(message, "Failed to replace merge token formatter for merge token Modification Date");
    EXPECT_EQ(tokenInBox()->formatter(), nullptr);
    EXPECT_EQ(tokenInBox()->displayName(), "Owner Name");
}

TEST_F(TokenFormatterPane, FollowsTheSelectionInTheTextBeingEditedOnceATurn) {
    box->setAttributedString(tokenFormatterText({tokenFormatterDateToken(), tokenFormatterTextToken()}).get());
    Ref<ZNRMergeTokenTextView> fieldEditor = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {200, 40}});
    // The field editor starts with the same text as the box, so both tokens can be selected in it
    // at the same positions.
    fieldEditor->textStorage()->setAttributedString(box->attributedString());
    document->setCurrentFieldEditor(fieldEditor.get());
    document->setEditingGraphic(box.get());
    QVInspector* pane = attach("Token Formatter Inspector");
    ASSERT_NE(pane, nullptr);

    // For this text 15 characters: 3 for "On ", then twice one token and the five of " and ".
    const auto length = unsigned(fieldEditor->textStorage()->length());
    const unsigned first = 3;  // after "On "
    // One row for each number of tokens in the selection. {0, 2} covers "On" and no token, {3, 1}
    // exactly the date token, and the whole text both tokens. Only the single token gives a
    // description and an enabled pop-up.
    struct Case {
        Range selection;
        const char* editorClass;
        const char* description;
        bool popUpOn;
    } cases[] = {
        {Range{0, 2}, "QVNoneFormatterEditor", "", false},
        {Range{first, 1}, "QVNoneFormatterEditor", "Modification Date", true},
        {Range{0, length}, "QVMultipleFormatterEditor", "", false},
    };
    for (const Case& c : cases) {
        // A burst of changes within one turn leads to one refresh, on the next turn.
        fieldEditor->setSelectedRange(Range{0, 0});
        fieldEditor->setSelectedRange(c.selection);
        // The pane reacts on the next turn of the run loop; without this the checks would read
        // what the previous case left behind.
        harness.runUntilIdle();
        EXPECT_EQ(editor(pane)->className(), c.editorClass) << c.selection.location;
        EXPECT_EQ(this->text(pane, "currentFormatterDescriptionField"), c.description) << c.selection.location;
        EXPECT_EQ(enabled(pane, "currentFormatterPopUp"), c.popUpOn) << c.selection.location;
        // Holds for all three rows, since neither token has a formatter.
        EXPECT_EQ(popUp(pane)->titleOfSelectedItem(), "- None -");
    }
}

TEST_F(TokenFormatterPane, TypingAFormatUpdatesTheTokenAndTheSample) {
    QVInspector* pane = showDateToken("%Y");
    ASSERT_NE(pane, nullptr);
    auto* field = editorOutlet<TextField>(pane, "customFormatField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->stringValue(), "%Y");

    auto* radio = editorOutlet<Matrix>(pane, "sampleFormatRadio");
    // Tag 1 picks the fixed sample date, 2 January 2001 at 01:23:45, so the sample can be compared
    // with an exact string whatever the clock says. Selecting the cell does not send the action,
    // which is why the next line does.
    radio->selectCellWithTag(1);
    harness.app()->sendAction(radio->action(), radio->target(), radio);
    EXPECT_EQ(editorOutlet<Timer>(pane, "timer"), nullptr);  // a fixed date needs no refresh

    std::optional<std::string> undo = step([&] {
        field->setStringValue("%Y-%m-%d %H:%M:%S");
        harness.app()->sendAction(field->action(), field->target(), field);
    });
    EXPECT_EQ(undo, "update Date");
    auto* formatter = dynamicCast<DateFormatter>(tokenInBox()->formatter());
    ASSERT_NE(formatter, nullptr);
    EXPECT_EQ(formatter->dateFormat(), "%Y-%m-%d %H:%M:%S");
    // The fixed date run through the new format: %Y-%m-%d gives 2001-01-02 and %H:%M:%S gives
    // 01:23:45.
    EXPECT_EQ(editorOutlet<TextField>(pane, "sampleField")->stringValue(), "2001-01-02 01:23:45");
    // Undo puts the former format back, in the token and in the pane.
    document->undoManager()->undo();
    // The undo went through the document's undo manager, not the pane, so the panel is brought up
    // to date by hand before its field is read.
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_EQ(dynamicCast<DateFormatter>(tokenInBox()->formatter())->dateFormat(), "%Y");
    EXPECT_EQ(editorOutlet<TextField>(pane, "customFormatField")->stringValue(), "%Y");
    // The same format again is no step.
    EXPECT_EQ(step([&] {
        field->setStringValue("%Y");
        harness.app()->sendAction(field->action(), field->target(), field);
    }), std::nullopt);
}

TEST_F(TokenFormatterPane, TheTimerRunsWhileTheCurrentDateIsShownAndTheDateNoticeRefreshes) {
    QVInspector* pane = showDateToken("%H:%M:%S");
    ASSERT_NE(pane, nullptr);
    Timer* timer = editorOutlet<Timer>(pane, "timer");
    ASSERT_NE(timer, nullptr);
    // Five seconds is the period when the user default is absent, as the timer test at the end of
    // the date editor's tests also expects.
    EXPECT_EQ(timer->timeInterval(), 5.0);
    auto* sample = editorOutlet<TextField>(pane, "sampleField");
    const std::string before = sample->stringValue();

    // Three seconds is less than the timer's five, so a changed sample comes from the notice and
    // not from the timer. The format shows seconds, which makes so small a step visible.
    harness.clock().advance(3);
    DistributedNotificationCenter::defaultCenter()->postNotificationName("AppleTimePreferencesChangedNotification", "");
    EXPECT_NE(sample->stringValue(), before);

    // Detached, the editor hears nothing and its timer is gone.
    ZNRMergeToken* token = tokenInBox();
    // The editor is kept in a variable before it is detached, because editor(pane) would no longer
    // return it afterwards and its timer could not be read.
    QVInspectorSubEditor* dateEditor = editor(pane);
    auto* host = dynamicCast<QVInspectorWithEditors>(pane);
    host->setEditor(nullptr);
    EXPECT_EQ(dynamicCast<Timer>(dateEditor->valueForKey("timer").get()), nullptr);
    const std::string detached = sample->stringValue();
    harness.clock().advance(3);
    // The other notice name this time. The clock has moved on again, so an editor still listening
    // would have written a different sample.
    DistributedNotificationCenter::defaultCenter()->postNotificationName("AppleDatePreferencesChangedNotification", "");
    EXPECT_EQ(sample->stringValue(), detached);
    EXPECT_NE(token, nullptr);
}

TEST_F(TokenFormatterPane, TheBuilderInsertsWhileTypingAndAppendsAndAppliesOtherwise) {
    QVInspector* pane = showDateToken("%Y");
    ASSERT_NE(pane, nullptr);
    auto* radio = editorOutlet<Matrix>(pane, "sampleFormatRadio");
    // With the fixed sample date the examples in the builder's titles are known in advance: the
    // day of 2 January shows as "(02)".
    radio->selectCellWithTag(1);
    harness.app()->sendAction(radio->action(), radio->target(), radio);
    auto* builder = editorOutlet<PopUpButton>(pane, "customFormatBuilder");
    ASSERT_NE(builder, nullptr);
    NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification, builder);
    EXPECT_EQ(builder->itemAtIndex(0)->title(), "Custom Date Formats");
    MenuItem* day = nullptr;
    // Starts at 1 because item 0 is the pop-up's heading. The space after "%d" keeps out longer
    // formats that merely begin with it.
    for (long i = 1; i < builder->numberOfItems(); ++i)
        if (builder->itemAtIndex(i)->title().starts_with("%d ")) day = builder->itemAtIndex(i);
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->title().ends_with("(02)")) << day->title();

    // Not typing: appended and applied at once.
    std::optional<std::string> undo = step([&] { harness.app()->sendAction(day->action(), day->target(), day); });
    EXPECT_EQ(undo, "update Date");
    EXPECT_EQ(dynamicCast<DateFormatter>(tokenInBox()->formatter())->dateFormat(), "%Y%d");

    // Typing: inserted at the insertion point, applied only when the field is committed.
    auto* field = editorOutlet<TextField>(pane, "customFormatField");
    // The field is moved into a window shown by the harness because it needs one to become first
    // responder, and only then does it have a field editor with an insertion point.
    Ref<Window> window = harness.showWindow(Rect{{0, 0}, {300, 80}});
    window->contentView()->addSubview(field);
    ASSERT_TRUE(window->makeFirstResponder(field));
    auto* typing = dynamicCast<Text>(field->currentEditor());
    ASSERT_NE(typing, nullptr);
    typing->setSelectedRange(Range{2, 0});
    EXPECT_EQ(step([&] { harness.app()->sendAction(day->action(), day->target(), day); }), std::nullopt);
    EXPECT_EQ(typing->string(), "%Y%d%d");
    // The field editor now holds "%Y%d%d" but the token still has "%Y%d": while someone is typing,
    // the builder changes only the text in the field.
    EXPECT_EQ(dynamicCast<DateFormatter>(tokenInBox()->formatter())->dateFormat(), "%Y%d");
}

TEST_F(TokenFormatterPane, CommonFormatsListEachFormatOnceAndSkipAFileThatIsNoList) {
    const std::string folder = userApplicationSupportDirectory();
    std::filesystem::create_directories(folder);
    // Two kinds of duplicate at once: "%B %e, %Y" is already in the list without this file, as the
    // damaged-file cases below show, and the "(mine)" format appears twice within the file.
    writeTokenFormatterFile(folder + "/DateFormats.plist", tokenFormatterPlist({"%B %e, %Y", "%d %B %Y (mine)", "%d %B %Y (mine)"}));
    // Has the editor read the file again. commonDateFormats only hands back the list, so each
    // rewrite of the file needs this call before the list is checked.
    editorClass()->performSelector("getFormats");
    std::vector<std::string> formats = commonFormats();
    EXPECT_EQ(std::count(formats.begin(), formats.end(), "%B %e, %Y"), 1);
    EXPECT_EQ(std::count(formats.begin(), formats.end(), "%d %B %Y (mine)"), 1);
    EXPECT_NE(std::find(formats.begin(), formats.end(), "%d %B %Y (mine)"), formats.begin());  // the bundle's come first

    // Three ways to be no list of formats: a dictionary at the top, text that is no property list,
    // and an array whose element is a number.
    for (const char* damaged : {"<plist><dict><key>a</key><string>b</string></dict></plist>", "not a list at all ((",
                                "<plist><array><integer>3</integer></array></plist>"}) {
        writeTokenFormatterFile(folder + "/DateFormats.plist", damaged);
        // Created before the read, so that it catches what the read logs, and inside the loop, so
        // that a message from one damaged file cannot satisfy the check for the next.
        LogCapture log;
        editorClass()->performSelector("getFormats");
        EXPECT_TRUE(log.contains("DateFormats.plist")) << damaged;
        formats = commonFormats();
        EXPECT_NE(std::find(formats.begin(), formats.end(), "%B %e, %Y"), formats.end()) << damaged;
        // The user's format from the earlier good file is gone too, so the list is built afresh on
        // each read and not added to.
        EXPECT_EQ(std::count(formats.begin(), formats.end(), "%d %B %Y (mine)"), 0) << damaged;
    }

    // A changed document default joins the list once and the table shows it.
    QVInspector* pane = showDateToken("%Y");
    ASSERT_NE(pane, nullptr);
    auto* table = editorOutlet<TableView>(pane, "tableView");
    // Counted after the pane is shown and before the notices, so the same default posted twice
    // must add exactly one row.
    const int rows = table->numberOfRows();
    for (int i = 0; i < 2; ++i)
        NotificationCenter::defaultCenter()->postNotificationName("preferenceZNRMergeTokenDateFormatStringDidChange",
                                                                  String::with("%e/%m (default)").get());
    EXPECT_EQ(table->numberOfRows(), rows + 1);
}

TEST_F(TokenFormatterPane, AUsersLongListOfFormatsIsReadOnceThrough) {
    // Each format is checked against those already listed as it is added: a
    // list that long is read in one pass, not one pass per format.
    const std::string folder = userApplicationSupportDirectory();
    std::filesystem::create_directories(folder);
    // Comparing each new format with all earlier ones would take about five billion comparisons
    // for 100000 formats.
    const int distinct = 100000;
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (int i = 0; i < distinct; ++i) plist += "<string>%Y " + std::to_string(i) + "</string>\n";
    // Repeats the first format at the very end, as far as possible from its original, so the
    // duplicate is found only if the whole list is taken into account.
    plist += "<string>%Y 0</string>\n</array>\n</plist>\n";
    writeTokenFormatterFile(folder + "/DateFormats.plist", plist);
    editorClass()->performSelector("getFormats");
    std::vector<std::string> formats = commonFormats();
    EXPECT_EQ(std::count(formats.begin(), formats.end(), "%Y 0"), 1);
    EXPECT_EQ(std::count(formats.begin(), formats.end(), "%Y 99999"), 1);
    // A lower bound, because the bundle's own formats are in the list as well.
    EXPECT_GE(formats.size(), std::size_t(distinct));
}

TEST(DateFormatterEditorTimer, PeriodFollowsTheDefaultWithinItsLimits) {
    AppHarness harness;
    Bundle* bundle = Bundle::bundleWithPath(QUIVERA_TOKEN_FORMATTER_INSPECTOR_PLUGIN);
    ASSERT_TRUE(bundle && bundle->load(nullptr));
    Class* editor = Class::named("QVDateFormatterEditor");
    ASSERT_NE(editor, nullptr);
    // An absent default gives 5, and so do 0.5 and -3, which are replaced by 5 and not moved to
    // the nearest limit. 2 is taken as it is, and 0 and NaN are passed through.
    struct Case {
        std::optional<const char*> value;
        double expected;  // NaN: not a number, which starts no timer either
    } cases[] = {{std::nullopt, 5.0}, {"2", 2.0}, {"0.5", 5.0}, {"-3", 5.0}, {"0", 0.0}, {"nan", std::nan("")}};
    for (const Case& c : cases) {
        // Each case starts from a reset process state, so an interval worked out for the previous
        // value cannot carry over. The defaults object is fetched after the reset for the same
        // reason.
        resetProcessState();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        if (c.value) defaults->setObjectForKey(String::with(*c.value).get(), "QVDateFormatterEditorTimeInterval");
        else defaults->removeObjectForKey("QVDateFormatterEditorTimeInterval");
        const double interval = fromObject<double>(editor->performSelector("sampleTimerInterval").get());
        // NaN is not equal to itself, so EXPECT_EQ could not confirm it. Reading *c.value is fine
        // in this branch because the one row that expects NaN has a value.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(interval)) << *c.value;
        }
        else EXPECT_EQ(interval, c.expected) << c.value.value_or("absent");
    }
    UserDefaults::standardUserDefaults()->removeObjectForKey("QVDateFormatterEditorTimeInterval");
}

namespace {

// The field editor's delegate: answers the typing history it records in, as
// the document window does while a text is edited.
class TypingHistory : public Object {
    NS_OBJECT(TypingHistory, Object)
    static void describeClass(ClassBuilder<TypingHistory>& b) {
        // The text view asks its delegate by this selector for the undo manager to record in. The
        // pointer returned is borrowed, so the history object must outlive the editing.
        b.method("undoManagerForTextView:", +[](TypingHistory* self, Object*) { return self->undo.get(); });
    }

public:
    // Separate from the document's undo manager, and public so that the test can group, undo and
    // read step names on it directly.
    Ref<UndoManager> undo = make<UndoManager>();

protected:
    TypingHistory() = default;
};

} // namespace

NS_DEFINE_CLASS_UNLISTED(TypingHistory)

// A format changed while the box's text is being typed is a step of the
// typing history, named as the pane names it, and Undo there puts the old
// format back in the text being typed.
TEST_F(TokenFormatterPane, AFormatChangedWhileTheTextIsTypedIsANamedStepOfTheTyping) {
    Ref<ZNRMergeToken> token = tokenFormatterDateToken();
    token->setFormatter(make<DateFormatter>("%Y", false).get());
    box->setAttributedString(tokenFormatterText({token}).get());
    Ref<TypingHistory> history = make<TypingHistory>();
    Ref<ZNRMergeTokenTextView> fieldEditor = ZNRMergeTokenTextView::withFrame(Rect{{0, 0}, {200, 40}});
    // A text view records no undo steps unless this is on, and it finds the history through the
    // delegate set on the next line.
    fieldEditor->setAllowsUndo(true);
    fieldEditor->setDelegate(history.get());
    // The box enters editing and sets up the field editor before the document is told of either,
    // and the pane is attached last, so it opens on a text that is already being edited.
    box->beginEditingTextAtLocation({});
    box->configureFieldEditor(fieldEditor.get(), Size{1000, 1000});
    document->setCurrentFieldEditor(fieldEditor.get());
    document->setEditingGraphic(box.get());
    QVInspector* pane = attach("Token Formatter Inspector");
    ASSERT_NE(pane, nullptr);
    fieldEditor->setSelectedRange(Range{3, 1});  // the token, after "On "
    harness.runUntilIdle();
    QVInspectorSubEditor* shown = editor(pane);
    ASSERT_TRUE(shown && shown->className() == std::string("QVDateFormatterEditor"));

    Ref<DateFormatter> changed = make<DateFormatter>("%d.%m.%Y", false);
    // The message goes straight to the editor and not through a user event, so the group is opened
    // and closed by hand. A single undo() then takes back the whole change.
    history->undo->beginUndoGrouping();
    sendWithArguments(shown, "setFormatterTo:", {changed.get()});
    history->undo->endUndoGrouping();
    EXPECT_EQ(history->undo->undoActionName(), "update Date");
    // Reads the format from the text view and not from the box, at character 3 where the token
    // sits. The token is looked up on each call because changing the format replaces it. Without a
    // token or a date formatter the result is an empty string, which matches neither expected
    // format.
    auto typedFormat = [&] {
        auto* shownToken =
            dynamicCast<ZNRMergeToken>(fieldEditor->textStorage()->attributeAtIndex(KLTMergeTokenAttributeName, 3));
        auto* formatter = shownToken ? dynamicCast<DateFormatter>(shownToken->formatter()) : nullptr;
        return formatter ? formatter->dateFormat() : std::string();
    };
    EXPECT_EQ(typedFormat(), "%d.%m.%Y");
    history->undo->undo();
    EXPECT_EQ(typedFormat(), "%Y");
    // Closes the editing begun on the box above, so the box is not left in that state when the
    // fixture is taken down.
    box->endEditingText();
}
