/*
 * Edits a date formatter through its format string, which can come from a text field, a row in a
 * table of common formats or a menu of format codes. These ways lead to changeFormatTo, which
 * makes a new formatter, hands it to setFormatterTo and refreshes the sample; revert goes the
 * other way and fills the controls from the current formatter. The common formats, their
 * formatters and the timer period live in one process-wide record shared between editors. While
 * attached, an editor listens for changed settings and, when the sample shows the current moment,
 * runs a repeating timer.
 */
#include "QVDateFormatterEditor.h"

#include "Formatter+ZNREditor.h"
#include "QVTokenFormatterInspectorPlugin.h"

#include "QVKFoundation/QVKFolders.h"
#include "QVKPreferences/KLTPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "appkit/ButtonCell.h"
#include "appkit/ClipView.h"
#include "appkit/Font.h"
#include "appkit/Menu.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/Scroller.h"
#include "appkit/Text.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/DistributedNotificationCenter.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>

using namespace ns;

NS_DEFINE_CLASS(QVDateFormatterEditor)

namespace {

// The user default for the seconds between two refreshes of the sample, read as text by
// sampleTimerInterval.
constexpr const char* dateFormatterEditorTimeIntervalKey = "QVDateFormatterEditorTimeInterval";
constexpr double dateFormatterEditorDefaultInterval = 5.0;

// Distributed notices cross process borders, so they can reach an open editor when settings change
// elsewhere. startObserving and stopObserving both walk this array, so a name added here is
// registered and removed alike.
const char* const dateFormatterEditorSystemNotices[] = {"AppleDatePreferencesChangedNotification",
                                                        "AppleTimePreferencesChangedNotification"};

// A document-default preference, the notice of its change and its handler.
struct DateFormatterEditorPreference {
    // The name under which getFormats asks the preference manager for the value.
    const char* name;
    // A notice inside this process; addPreferenceValue takes its object as the new value.
    const char* notice;
    // Turned into a selector at run time, so it must match a method registered in describeClass,
    // colon included.
    const char* handler;
};
const DateFormatterEditorPreference dateFormatterEditorPreferences[] = {
    {"ZNRMergeTokenDateFormatString", "preferenceZNRMergeTokenDateFormatStringDidChange",
     "preferenceZNRMergeTokenDateFormatStringDidChange:"},
    {"ZNRMergeTokenTimeFormatString", "preferenceZNRMergeTokenTimeFormatStringDidChange",
     "preferenceZNRMergeTokenTimeFormatStringDidChange:"},
    {"ZNRMergeTokenTimeDateFormatString", "preferenceZNRMergeTokenTimeDateFormatStringDidChange",
     "preferenceZNRMergeTokenTimeDateFormatStringDidChange:"},
};

// Every domain's folders, as the application-support lookup takes them.
constexpr unsigned dateFormatterEditorAllDomains = 0xffff;

// The two lists run in parallel: the formatter at index i was made from the string at index i, and
// table rows use the same index. Add through addCommonFormat, which keeps them in step with each
// other and with the set.
struct SharedDateFormats {
    std::vector<std::string> formats;
    std::vector<Ref<DateFormatter>> formatters;
    // The formats above, looked up when one is added: a user's file may list a great many.
    std::unordered_set<std::string> known;
    // Tells lists that were not built yet from lists that were built and came out empty, which
    // should not be built again on each call.
    bool built = false;
    // 0: not read yet.
    double interval = 0;
};

// The record is on the heap and stays at one address, so references to its lists stay bound to it.
// The reset hook is registered once, on the first call, and empties the record in place; built is
// then false and the next accessor call reads the sources again.
SharedDateFormats& sharedDateFormats() {
    static SharedDateFormats* shared = [] {
        auto* made = new SharedDateFormats;
        addProcessReset([made] { *made = SharedDateFormats{}; });
        return made;
    }();
    return *shared;
}

Ref<DateFormatter> dateFormatterWithFormat(const std::string& format) {
    return make<DateFormatter>(format, false);
}

Ref<Array> commonDateFormatsAnswer() { return Array::withStrings(QVDateFormatterEditor::commonDateFormats()); }

} // namespace

// Notices and the timer call their handlers by selector, so a handler renamed here must also be
// renamed in the SEL strings and in the preference table above.
void QVDateFormatterEditor::describeClass(ClassBuilder<QVDateFormatterEditor>& b) {
    NS_METHODS(b, sampleCalendarDate, updateSampleFieldWithFormatter, updateSampleField, revertTableView, setFormat,
               changeFormatTo, setSampleType, formatterBuilderTitle, dateFormatComponents,
               customFormatBuilderWillPopUp, insertCustomFormatCode, startObserving, stopObserving,
               observeDateFormatChanged, preferenceZNRMergeTokenDateFormatStringDidChange,
               preferenceZNRMergeTokenTimeFormatStringDidChange, preferenceZNRMergeTokenTimeDateFormatStringDidChange,
               timerFired, tableViewSelectionDidChange, numberOfRowsInTableView, timer, isObserving)
        .method("revertTableViewWithFormat:", &QVDateFormatterEditor::revertTableViewWithFormat)
        .method("addPullDownItemWithFormat:description:toolTip:", &QVDateFormatterEditor::addPullDownItemWithFormat)
        .method("tableView:objectValueForTableColumn:row:", &QVDateFormatterEditor::tableViewObjectValue)
        .classMethod("commonDateFormats", &commonDateFormatsAnswer)
        NS_MEMBERS(commonDateFormatters, getFormats)
        .classMethod("_addCommonFormatsFromFile:", &QVDateFormatterEditor::addCommonFormatsFromFile)
        .classMethod("_addCommonFormat:", &QVDateFormatterEditor::addCommonFormat)
        NS_MEMBERS(fixedSampleDate, sampleTimerInterval)
        NS_PROPERTIES((sampleFormatRadio, setSampleFormatRadio),
                      (customFormatBuilder, setCustomFormatBuilder),
                      (customFormatField, setCustomFormatField), (sampleField, setSampleField),
                      (scrollView, setScrollView), (tableView, setTableView));
}

// The notification centres and the timer know this editor as their target, so they must let go
// before it is gone. If a detach has already stopped them, the call returns at once.
QVDateFormatterEditor::~QVDateFormatterEditor() {
    stopObserving();
}

// ---- The shared lists

const std::vector<std::string>& QVDateFormatterEditor::commonDateFormats() {
    if (!sharedDateFormats().built) getFormats();
    return sharedDateFormats().formats;
}

const std::vector<Ref<DateFormatter>>& QVDateFormatterEditor::commonDateFormatters() {
    if (!sharedDateFormats().built) getFormats();
    return sharedDateFormats().formatters;
}

// The order of the sources sets the order of the rows: addCommonFormat drops repeats, so a format
// found in several sources keeps the place of its first appearance. The lists are emptied first,
// so a format added earlier stays only if a source read here still holds it.
void QVDateFormatterEditor::getFormats() {
    SharedDateFormats& shared = sharedDateFormats();
    shared.formats.clear();
    shared.formatters.clear();
    shared.known.clear();
    shared.formats.reserve(20);
    shared.formatters.reserve(20);
    // Set before the sources are read, so an exception that escapes from below leaves a partial
    // list in use instead of a new build on each later call.
    shared.built = true;
    addCommonFormatsFromFile(QVTokenFormatterResourcePath("DateFormats", "plist"));
    const std::vector<std::string> folders = QVKApplicationSupportDirectoriesInDomains(dateFormatterEditorAllDomains);
    // The folders are walked backwards: given A, B and C, the formats of C are added first and
    // those of A last.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        addCommonFormatsFromFile(*folder + "/DateFormats.plist");
    KLTPreferenceManager* preferences = KLTPreferenceManager::sharedPreferenceManager();
    // A preference that is not found, or whose value is not a string, adds nothing.
    for (const DateFormatterEditorPreference& preference : dateFormatterEditorPreferences)
        if (KLTPreference* found = preferences->preferenceNamed(preference.name))
            if (auto* value = dynamicCast<String>(found->object().get())) addCommonFormat(value->string());
}

void QVDateFormatterEditor::addCommonFormatsFromFile(const std::string& path) {
    if (path.empty() || !FileManager::defaultManager()->fileExistsAtPath(path)) return;
    Ref<Object> contents;
    try {
        contents = propertyListWithContentsOfFile(path);
    } catch (const Exception& e) {
        Log("Skipping date formats file %@: %@", path, e.reason());
        return;
    }
    auto* list = dynamicCast<Array>(contents.get());
    // The whole list is checked before anything is added, so one entry of another type rejects the
    // file and no part of it reaches the table. If the contents are not a list, the flag starts
    // false and the loop does not touch the null pointer. An empty list passes and adds nothing.
    bool onlyStrings = list != nullptr;
    for (std::size_t i = 0; onlyStrings && i < list->count(); ++i) onlyStrings = ns::isa<String>(list->objectAtIndex(i));
    if (!onlyStrings) {
        Log("Skipping date formats file %@: it is not a list of date formats", path);
        return;
    }
    for (std::size_t i = 0; i < list->count(); ++i) addCommonFormat(dynamicCast<String>(list->objectAtIndex(i))->string());
}

void QVDateFormatterEditor::addCommonFormat(const std::string& format) {
    SharedDateFormats& shared = sharedDateFormats();
    // insert reports whether the string was new, so one call both tests and records it. Formats
    // are compared as exact text: "%d/%m" and "%d-%m" are two entries even if a reader would take
    // them for the same date.
    if (!shared.known.insert(format).second) return;
    shared.formats.push_back(format);
    shared.formatters.push_back(dateFormatterWithFormat(format));
}

Ref<CalendarDate> QVDateFormatterEditor::fixedSampleDate() {
    return CalendarDate::dateWithYear(2001, 1, 2, 1, 23, 45, nullptr);
}

double QVDateFormatterEditor::sampleTimerInterval() {
    // A reference into the shared record, so the assignments below also fill the cache. Because 0
    // doubles as the mark for a period not read yet, a stored 0 sends the next call back to the
    // defaults.
    double& stored = sharedDateFormats().interval;
    if (stored != 0) return stored;
    std::optional<std::string> text = UserDefaults::standardUserDefaults()->stringForKey(dateFormatterEditorTimeIntervalKey);
    if (!text) return stored = dateFormatterEditorDefaultInterval;
    // strtof gives 0 for text that does not start with a number, so such text means no timer, just
    // as "0" does. "2.5" is kept as 2.5, while "0.5" and "-3" fall through to the last line and
    // become 5. A NaN is kept, and startObserving then makes no timer because its test for a
    // period above 0 fails.
    stored = std::strtof(text->c_str(), nullptr);
    if (stored == 0 || stored >= 1.0 || std::isnan(stored)) return stored;
    return stored = dateFormatterEditorDefaultInterval;
}

// ---- Wiring and showing

void QVDateFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    if (scrollView_) {
        for (Scroller* scroller : {scrollView_->verticalScroller(), scrollView_->horizontalScroller()})
            if (scroller) scroller->setControlSize(ControlSize::Small);
        if (ClipView* clip = scrollView_->contentView()) clip->setCopiesOnScroll(false);
    }
    if (tableView_) {
        tableView_->setDelegate(this);
        tableView_->setDataSource(this);
    }
    if (customFormatField_) {
        setTargetAction(customFormatField_.get(), this, NS_ACTION(QVDateFormatterEditor::setFormat));
        customFormatField_->setDelegate(this);
    }
    setTargetAction(sampleFormatRadio_.get(), this, NS_ACTION(QVDateFormatterEditor::setSampleType));
    if (customFormatBuilder_) {
        customFormatBuilder_->popUpCell()->setTitle(formatterBuilderTitle());
        setTargetAction(customFormatBuilder_.get(), this, NS_ACTION(QVDateFormatterEditor::insertCustomFormatCode));
        // With automatic enabling the menu would set the state of its items itself and could undo
        // the disabled state that addPullDownItemWithFormat gives to blank lines.
        customFormatBuilder_->setAutoenablesItems(false);
        // The items are made when the menu opens and not here, so their samples follow the moment
        // and the sample type chosen by then.
        NotificationCenter::defaultCenter()->addObserver(this, SEL("customFormatBuilderWillPopUp:"),
                                                         NSPopUpButtonWillPopUpNotification, customFormatBuilder_.get());
    }
}

// Null both when there is no formatter and when it is of another class, so callers treat the two
// cases alike.
DateFormatter* QVDateFormatterEditor::dateFormatter() const { return dynamicCast<DateFormatter>(formatter()); }

// Text typed in the field but not yet applied is replaced by the formatter's own format, so a
// settings notice or a change of sample type, which both end here, drops it.
void QVDateFormatterEditor::revert() {
    DateFormatter* current = dateFormatter();
    if (!current) {
        if (customFormatField_) customFormatField_->setStringValue("????");
        if (sampleField_) sampleField_->setStringValue("");
        if (tableView_) tableView_->deselectAll(nullptr);
        return;
    }
    if (customFormatField_) customFormatField_->setStringValue(current->dateFormat());
    updateSampleFieldWithFormatter(current);
    revertTableView();
}

// A radio that is missing or has no selected cell counts as the current moment. startObserving
// makes the same choice for the timer, so the two tests must agree.
Ref<CalendarDate> QVDateFormatterEditor::sampleCalendarDate() const {
    Cell* chosen = sampleFormatRadio_ ? sampleFormatRadio_->selectedCell() : nullptr;
    return chosen && chosen->tag() == 1 ? fixedSampleDate() : CalendarDate::calendarDate();
}

void QVDateFormatterEditor::updateSampleFieldWithFormatter(Formatter* formatter) {
    if (!sampleField_) return;
    // The cell needs the formatter before updateSampleField sets the date, since the field turns
    // the date into text through it.
    sampleField_->cell()->setFormatter(formatter);
    updateSampleField();
}

void QVDateFormatterEditor::updateSampleField() {
    if (sampleField_) sampleField_->setObjectValue(sampleCalendarDate().get());
}

void QVDateFormatterEditor::revertTableView() {
    DateFormatter* current = dateFormatter();
    revertTableViewWithFormat(current ? current->dateFormat() : std::string());
}

void QVDateFormatterEditor::revertTableViewWithFormat(const std::string& format) {
    if (!tableView_) return;
    // Reloading comes first because the shared list may have grown since the table last counted
    // its rows, and the row found below could otherwise lie past the end it knows.
    tableView_->reloadData();
    const std::vector<std::string>& formats = commonDateFormats();
    for (std::size_t row = 0; !format.empty() && row < formats.size(); ++row)
        if (formats[row] == format) {
            tableView_->selectRow(int(row), false);
            tableView_->scrollRowToVisible(int(row));
            return;
        }
    tableView_->deselectAll(nullptr);
}

// ---- Editing the format

void QVDateFormatterEditor::setFormat(Object*) {
    if (customFormatField_) changeFormatTo(customFormatField_->stringValue());
}

void QVDateFormatterEditor::changeFormatTo(const std::string& format) {
    Ref<DateFormatter> changed = dateFormatterWithFormat(format);
    // An equal format stops here without touching the formatter. This also ends a possible circle:
    // revert selects a row, and a selection notice leads through tableViewSelectionDidChange and
    // setFormat back to this method with the format already in use.
    if (QVDateFormatterIsEqualToDateFormatter(dateFormatter(), changed.get())) return;
    setFormatterTo(changed.get());
    updateSampleFieldWithFormatter(changed.get());
}

// Whether a timer runs is decided in startObserving, which does nothing while observing is on, so
// a new choice needs a full stop and start. Changing to the fixed date (tag 1) drops the timer;
// changing back to tag 0 makes a new one if the period is above 0.
void QVDateFormatterEditor::setSampleType(Object*) {
    stopObserving();
    startObserving();
    revert();
}

// ---- The builder

std::string QVDateFormatterEditor::formatterBuilderTitle() {
    if (!formatterBuilderTitle_) formatterBuilderTitle_ = QVTokenFormatterString("Custom Date Formats", "DateFormatterEditor");
    return *formatterBuilderTitle_;
}

// Read on first use and kept by this editor. A missing or damaged file, or one that is not a list,
// leaves an empty array that is kept as well, so the file is not tried again and a failure is
// logged once per editor.
Array* QVDateFormatterEditor::dateFormatComponents() {
    if (!dateFormatComponents_) {
        std::string path = QVTokenFormatterResourcePath("DateFormatComponents", "plist");
        try {
            if (!path.empty()) dateFormatComponents_ = Ref<Array>(dynamicCast<Array>(propertyListWithContentsOfFile(path).get()));
        } catch (const Exception& e) {
            Log("Skipping date format components %@: %@", path, e.reason());
        }
        if (!dateFormatComponents_) dateFormatComponents_ = make<Array>();
    }
    return dateFormatComponents_.get();
}

void QVDateFormatterEditor::customFormatBuilderWillPopUp(Notification*) {
    if (!customFormatBuilder_) return;
    // Items go straight into the menu with no test for repeats, so without this step each opening
    // would add the whole list once more.
    customFormatBuilder_->removeAllItems();
    customFormatBuilder_->popUpCell()->setTitle(formatterBuilderTitle());
    Array* components = dateFormatComponents();
    for (std::size_t i = 0; i < components->count(); ++i) {
        auto* entry = dynamicCast<Dictionary>(components->objectAtIndex(i));
        // Missing keys, values that are not strings and entries that are not dictionaries come out
        // as empty text. An empty token makes a blank line, so a malformed entry shows as a gap
        // and the rest of the menu is still built.
        auto text = [entry](const char* key) {
            auto* value = entry ? dynamicCast<String>(entry->objectForKey(key)) : nullptr;
            return value ? value->string() : std::string();
        };
        addPullDownItemWithFormat(text("token"), text("description"), text("toolTip"));
    }
}

void QVDateFormatterEditor::addPullDownItemWithFormat(const std::string& token, const std::string& description,
                                                      const std::string& toolTip) {
    // Added to the menu itself: a pop-up's own adding keeps one item per title, and blank lines share theirs.
    Menu* menu = customFormatBuilder_ ? customFormatBuilder_->menu() : nullptr;
    if (!menu) return;
    if (token.empty()) {
        Ref<MenuItem> blank = MenuItem::itemWithTitle("");
        blank->setEnabled(false);
        menu->addItem(blank.get());
        return;
    }
    std::string title;
    // Only a token that starts with a percent sign gets a sample. With the fixed date, "%Y"
    // described as "Year" becomes "%Y Year (2001)", while "/" described as "Slash" becomes "/
    // Slash".
    if (token.starts_with("%")) {
        std::string sample = dateFormatterWithFormat(token)->stringForObjectValue(sampleCalendarDate().get()).value_or("");
        title = format("%@ %@ (%@)", token, description, sample);
    } else {
        title = format("%@ %@", token, description);
    }
    Ref<MenuItem> item = MenuItem::itemWithTitle(title, NS_ACTION(QVDateFormatterEditor::insertCustomFormatCode).selector());
    // The title holds more than the token, so the bare token travels with the item for
    // insertCustomFormatCode to read back.
    item->setRepresentedObject(String::with(token).get());
    item->setTarget(this);
    if (!toolTip.empty()) item->setToolTip(toolTip);
    menu->addItem(item.get());
}

void QVDateFormatterEditor::insertCustomFormatCode(Object* sender) {
    auto* item = dynamicCast<MenuItem>(sender);
    auto* token = item ? dynamicCast<String>(item->representedObject()) : nullptr;
    // The pull-down itself is wired to this action too, but only a menu item carries a token, so a
    // call with the button as sender ends here.
    if (!token || !customFormatField_) return;
    Window* window = customFormatField_->window();
    auto* fieldEditor = dynamicCast<Text>(customFormatField_->currentEditor());
    // A window shares one field editor among its text fields, so its delegate must be this field
    // before its text is changed. While the user is typing, the code replaces the selection or
    // goes in at the caret, and the formatter stays as it is until the field sends its action to
    // setFormat.
    if (window && fieldEditor && window->firstResponder() == fieldEditor && fieldEditor->delegate() == customFormatField_.get()) {
        fieldEditor->replaceCharactersInRange(fieldEditor->selectedRange(), token->string());
        return;
    }
    // The field is not being edited, so the code goes at the end and takes effect at once: "%d/"
    // and "%m" become "%d/%m".
    std::string appended = customFormatField_->stringValue() + token->string();
    customFormatField_->setStringValue(appended);
    changeFormatTo(appended);
}

// ---- Observing

void QVDateFormatterEditor::didAttach() {
    QVFormatterEditor::didAttach();
    startObserving();
}

void QVDateFormatterEditor::inspectorDidAttach() {
    QVFormatterEditor::inspectorDidAttach();
    startObserving();
}

// Observing ends before the base class detaches, so no notice or timer tick is handled by an
// editor that is already partly detached.
void QVDateFormatterEditor::willDetach() {
    stopObserving();
    QVFormatterEditor::willDetach();
}

void QVDateFormatterEditor::inspectorWillDetach() {
    stopObserving();
    QVFormatterEditor::inspectorWillDetach();
}

void QVDateFormatterEditor::startObserving() {
    if (isObserving_) return;
    isObserving_ = true;
    DistributedNotificationCenter* session = DistributedNotificationCenter::defaultCenter();
    for (const char* notice : dateFormatterEditorSystemNotices)
        session->addObserver(this, SEL("observeDateFormatChanged:"), notice, "");
    NotificationCenter* center = NotificationCenter::defaultCenter();
    for (const DateFormatterEditorPreference& preference : dateFormatterEditorPreferences)
        center->addObserver(this, SEL(preference.handler), preference.notice, nullptr);
    // The fixed date does not change by itself, so it gets no timer; the notices above are still
    // observed, because they can change the format or the list.
    Cell* chosen = sampleFormatRadio_ ? sampleFormatRadio_->selectedCell() : nullptr;
    const double interval = sampleTimerInterval();
    if ((!chosen || chosen->tag() == 0) && interval > 0) {
        timer_ = Timer::scheduledTimer(interval, this, SEL("timerFired:"), nullptr, true);
        // It only refreshes what is shown, so no wait should run on for it.
        timer_->setRefreshesDisplayOnly(true);
    }
}

void QVDateFormatterEditor::stopObserving() {
    if (!isObserving_) return;
    isObserving_ = false;
    DistributedNotificationCenter* session = DistributedNotificationCenter::defaultCenter();
    // Names and objects must be the same as those given in startObserving, or the registrations
    // would stay behind.
    for (const char* notice : dateFormatterEditorSystemNotices) session->removeObserver(this, notice, "");
    NotificationCenter* center = NotificationCenter::defaultCenter();
    for (const DateFormatterEditorPreference& preference : dateFormatterEditorPreferences)
        center->removeObserver(this, preference.notice, nullptr);
    // The run loop keeps a scheduled repeating timer alive, so dropping the reference alone would
    // not stop it from firing.
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void QVDateFormatterEditor::observeDateFormatChanged(Notification*) { revert(); }

// The earlier value of the preference stays in the list, since nothing here takes a format out.
// The table is reloaded and its row selected again even when the format was already known or the
// object is not a string.
void QVDateFormatterEditor::addPreferenceValue(Notification* notification) {
    if (auto* value = notification ? dynamicCast<String>(notification->object()) : nullptr)
        addCommonFormat(value->string());
    revertTableView();
}

void QVDateFormatterEditor::preferenceZNRMergeTokenDateFormatStringDidChange(Notification* notification) {
    addPreferenceValue(notification);
}
void QVDateFormatterEditor::preferenceZNRMergeTokenTimeFormatStringDidChange(Notification* notification) {
    addPreferenceValue(notification);
}
void QVDateFormatterEditor::preferenceZNRMergeTokenTimeDateFormatStringDidChange(Notification* notification) {
    addPreferenceValue(notification);
}

// The samples in the table are worked out on request in tableViewObjectValue, so a redraw renews
// them without a reload and leaves the selection alone.
void QVDateFormatterEditor::timerFired(Timer*) {
    if (tableView_) tableView_->setNeedsDisplay(true);
    updateSampleField();
}

// ---- The table of common formats

void QVDateFormatterEditor::tableViewSelectionDidChange(Notification*) {
    if (!tableView_ || !customFormatField_) return;
    const int row = tableView_->selectedRow();
    const std::vector<std::string>& formats = commonDateFormats();
    // With no row selected the index is below 0, and the field and the formatter keep the format
    // they have.
    if (row < 0 || std::size_t(row) >= formats.size()) return;
    customFormatField_->setStringValue(formats[std::size_t(row)]);
    setFormat(customFormatField_.get());
}

int QVDateFormatterEditor::numberOfRowsInTableView(TableView*) { return int(commonDateFormats().size()); }

Ref<Object> QVDateFormatterEditor::tableViewObjectValue(TableView*, TableColumn* column, int row) {
    const std::vector<std::string>& formats = commonDateFormats();
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    // The call above has built both lists if needed, and they have equal length, so this one range
    // check also covers the formatter used for the sample.
    if (!identifier || row < 0 || std::size_t(row) >= formats.size()) return String::with("");
    if (identifier->string() == "format") return String::with(formats[std::size_t(row)]);
    if (identifier->string() == "sample")
        return String::with(
            commonDateFormatters()[std::size_t(row)]->stringForObjectValue(sampleCalendarDate().get()).value_or(""));
    return String::with("");
}
