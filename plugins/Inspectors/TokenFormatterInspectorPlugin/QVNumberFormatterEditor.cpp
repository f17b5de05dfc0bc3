#include "QVNumberFormatterEditor.h"

#include "NumberFormatter+ZNREditor.h"
#include "QVTokenFormatterInspectorPlugin.h"

#include "QVKFoundation/QVKFolders.h"
#include "appkit/Application.h"
#include "appkit/Cell.h"
#include "appkit/Scroller.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/files/FileManager.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/DistributedNotificationCenter.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Geometry.h"
#include "foundation/values/Number.h"

using namespace ns;

NS_DEFINE_CLASS(QVNumberFormatterEditor)

namespace {

constexpr const char* numberPreferencesNotice = "AppleNumberPreferencesChangedNotification";
// Every domain's folders, as the application-support lookup takes them.
constexpr unsigned numberFormatterEditorAllDomains = 0xffff;
// Shown as it is and negated, so both halves of a format can be seen. Five whole digits let a
// thousands separator appear. The nearest float is 12345.6787109375.
constexpr float numberEditorSample = 12345.6789f;

// The flag keeps "not read yet" apart from "read, but no formats found"; testing for an empty list
// would read the files again on each request.
struct SharedNumberFormats {
    std::vector<Ref<NumberFormatter>> formatters;
    bool built = false;
};

// Made on first use and kept for the life of the process. A process reset empties the same object
// in place, so the next request for the formats reads the files again.
SharedNumberFormats& sharedNumberFormats() {
    static SharedNumberFormats* shared = [] {
        auto* made = new SharedNumberFormats;
        addProcessReset([made] { *made = SharedNumberFormats{}; });
        return made;
    }();
    return *shared;
}

// Checks only the types of the keys it knows. A missing key is fine, so an empty dictionary
// passes, and an unknown key is ignored. A numeric positiveFormat fails, while negativeInRed may
// be a string or a number.
bool isFormatDictionary(Object* entry) {
    auto* dictionary = dynamicCast<Dictionary>(entry);
    if (!dictionary) return false;
    for (const char* key : {"positiveFormat", "negativeFormat", "stringForZero"})
        if (Object* value = dictionary->objectForKey(key); value && !isa<String>(value)) return false;
    for (const char* key : {"negativeInRed", "hasThousandSeparators", "localizesFormat"})
        if (Object* value = dictionary->objectForKey(key); value && !isa<String>(value) && !isa<Number>(value)) return false;
    return true;
}

Ref<Array> commonFormattersAnswer() { return Array::with(QVNumberFormatterEditor::commonFormatters()); }

} // namespace

void QVNumberFormatterEditor::describeClass(ClassBuilder<QVNumberFormatterEditor>& b) {
    NS_METHODS(b, updateFromFormatter, testFormatter, setPositiveFormat, setNegativeFormat, setStringForZero,
               setStringForNil, setHasThousandSeparators, setLocalizesFormat, setNegativeInRed,
               observeNumberFormatChanged, isObserving, tableViewSelectionDidChange, numberOfRowsInTableView)
        .method("tableView:objectValueForTableColumn:row:", &QVNumberFormatterEditor::tableViewObjectValue)
        .classMethod("commonFormatters", &commonFormattersAnswer)
        .classMethod("buildCommonFormatters", &QVNumberFormatterEditor::buildCommonFormatters)
        .classMethod("_addCommonFormatsFromFile:", &QVNumberFormatterEditor::addCommonFormatsFromFile)
        NS_PROPERTIES((scrollView, setScrollView), (tableView, setTableView), (fieldMatrix, setFieldMatrix),
                      (positiveField, setPositiveField), (negativeField, setNegativeField),
                      (zeroField, setZeroField), (nilField, setNilField),
                      (thousandsSwitch, setThousandsSwitch),
                      (localizesFormatSwitch, setLocalizesFormatSwitch),
                      (negativeInRedSwitch, setNegativeInRedSwitch),
                      (positiveSampleField, setPositiveSampleField),
                      (negativeSampleField, setNegativeSampleField));
}

// Ends the observation here too, in case the editor goes away without being detached, so the
// notification center keeps no registration for it.
QVNumberFormatterEditor::~QVNumberFormatterEditor() { stopObserving(); }

// ---- The common formats

const std::vector<Ref<NumberFormatter>>& QVNumberFormatterEditor::commonFormatters() {
    // The returned reference is to the shared list itself, so a later rebuild or process reset
    // changes what it shows and invalidates references to its elements.
    if (!sharedNumberFormats().built) buildCommonFormatters();
    return sharedNumberFormats().formatters;
}

void QVNumberFormatterEditor::buildCommonFormatters() {
    SharedNumberFormats& shared = sharedNumberFormats();
    shared.formatters.clear();
    shared.formatters.reserve(20);
    // Set before the files are read: a missing or malformed file then leaves a shorter list and
    // does not cause another attempt at each request.
    shared.built = true;
    addCommonFormatsFromFile(QVTokenFormatterResourcePath("NumberFormats", "plist"));
    const std::vector<std::string> folders = QVKApplicationSupportDirectoriesInDomains(numberFormatterEditorAllDomains);
    // Walks the folders backwards after the bundle's own formats. For folders A, B, C the list
    // holds the bundle's formats, then those of C, B and A; this is also the row order in the
    // table.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        addCommonFormatsFromFile(*folder + "/NumberFormats.plist");
}

void QVNumberFormatterEditor::addCommonFormatsFromFile(const std::string& path) {
    if (path.empty() || !FileManager::defaultManager()->fileExistsAtPath(path)) return;
    // Formats gather here first, so a file that fails halfway adds none of its entries to the
    // shared list.
    std::vector<Ref<NumberFormatter>> read;
    try {
        Ref<Object> contents = propertyListWithContentsOfFile(path);
        auto* list = dynamicCast<Array>(contents.get());
        bool wellFormed = list != nullptr;
        // Stops at the first bad entry, and one bad entry rejects the whole file.
        for (std::size_t i = 0; wellFormed && i < list->count(); ++i) wellFormed = isFormatDictionary(list->objectAtIndex(i));
        if (!wellFormed) {
            Log("Skipping number formats file %@: it is not a list of number formats", path);
            return;
        }
        // Building stays inside the try because a dictionary with the right types may still hold a
        // format that the formatter refuses by raising.
        for (std::size_t i = 0; i < list->count(); ++i)
            read.push_back(QVNumberFormatterWithDictionary(dynamicCast<Dictionary>(list->objectAtIndex(i))));
    } catch (const Exception& e) {
        Log("Skipping number formats file %@: %@", path, e.reason());
        return;
    }
    std::vector<Ref<NumberFormatter>>& formatters = sharedNumberFormats().formatters;
    formatters.insert(formatters.end(), read.begin(), read.end());
}

// ---- Wiring and showing

void QVNumberFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    if (scrollView_)
        for (Scroller* scroller : {scrollView_->verticalScroller(), scrollView_->horizontalScroller()})
            if (scroller) scroller->setControlSize(ControlSize::Small);
    if (tableView_) {
        // The editor is both data source and delegate: it supplies the rows and hears of selection
        // changes, which is how picking a common format reaches the token.
        tableView_->setDataSource(this);
        tableView_->setDelegate(this);
    }
    const std::pair<TextField*, SEL> fields[] = {
        {positiveField_.get(), NS_ACTION(QVNumberFormatterEditor::setPositiveFormat).selector()},
        {negativeField_.get(), NS_ACTION(QVNumberFormatterEditor::setNegativeFormat).selector()},
        {zeroField_.get(), NS_ACTION(QVNumberFormatterEditor::setStringForZero).selector()},
        {nilField_.get(), NS_ACTION(QVNumberFormatterEditor::setStringForNil).selector()},
    };
    for (const auto& [field, action] : fields) setTargetAction(field, this, action);
    if (fieldMatrix_) fieldMatrix_->setDelegate(this);
    const std::pair<Button*, SEL> switches[] = {
        {thousandsSwitch_.get(), NS_ACTION(QVNumberFormatterEditor::setHasThousandSeparators).selector()},
        {localizesFormatSwitch_.get(), NS_ACTION(QVNumberFormatterEditor::setLocalizesFormat).selector()},
        {negativeInRedSwitch_.get(), NS_ACTION(QVNumberFormatterEditor::setNegativeInRed).selector()},
    };
    for (const auto& [button, action] : switches) setTargetAction(button, this, action);
}

// Null when there is no formatter or it is of another class; the editing methods then do nothing
// and the display is cleared.
NumberFormatter* QVNumberFormatterEditor::numberFormatter() const { return dynamicCast<NumberFormatter>(formatter()); }

void QVNumberFormatterEditor::revert() {
    QVFormatterEditor::revert();
    updateFromFormatter(numberFormatter());
}

// Fills every connected control from the given formatter, or blanks the fields and turns the
// switches off for null. It reads the formatter without changing it, so it can run at any time,
// for instance after a preferences change.
void QVNumberFormatterEditor::updateFromFormatter(NumberFormatter* shown) {
    const std::pair<TextField*, std::string> texts[] = {
        {positiveField_.get(), shown ? shown->positiveFormat() : ""},
        {negativeField_.get(), shown ? QVNumberFormatterPlainNegativeFormat(shown) : ""},
        {zeroField_.get(), shown ? shown->stringForZero() : ""},
        {nilField_.get(), shown ? shown->stringForNil() : ""},
    };
    for (const auto& [field, text] : texts)
        if (field) field->setStringValue(text);
    const std::pair<Button*, bool> states[] = {
        {thousandsSwitch_.get(), shown && shown->hasThousandSeparators()},
        {localizesFormatSwitch_.get(), shown && shown->localizesFormat()},
        {negativeInRedSwitch_.get(), shown && QVNumberFormatterNegativeInRed(shown)},
    };
    for (const auto& [button, on] : states)
        if (button) button->setState(on ? OnState : OffState);
    const std::pair<TextField*, float> samples[] = {{positiveSampleField_.get(), numberEditorSample},
                                                    {negativeSampleField_.get(), -numberEditorSample}};
    for (const auto& [field, value] : samples) {
        if (!field) continue;
        // Set before the value, so the sample is drawn by the formatter now shown. With null, both
        // the formatter and the value are removed.
        field->cell()->setFormatter(shown);
        field->setObjectValue(shown ? Number::withFloat(value).get() : nullptr);
        field->setNeedsDisplay(true);
    }
    if (!tableView_) return;
    // Reload before selecting, so the row index found below refers to rows the table knows.
    tableView_->reloadData();
    // NotFound is converted to the same unsigned type here and in the test below, so the two
    // compare equal. A formatter that matches no common format leaves the table without a
    // selection.
    const std::size_t row = shown ? QVIndexOfEquivalentNumberFormatter(commonFormatters(), shown) : std::size_t(NotFound);
    if (row == std::size_t(NotFound)) {
        tableView_->deselectAll(nullptr);
        return;
    }
    tableView_->selectRow(int(row), false);
    tableView_->scrollRowToVisible(int(row));
}

// ---- Editing

bool QVNumberFormatterEditor::testFormatter(NumberFormatter* candidate) {
    if (!candidate) return false;
    // Works on a copy, so the trial leaves the candidate as it was.
    Ref<NumberFormatter> trial = dynamicCast<NumberFormatter>(candidate->copy());
    try {
        // One value for each case a format can treat separately: positive, zero and negative. They
        // are decimal numbers made from text, so they carry no float rounding.
        for (const char* value : {"12345.6789", "0", "-12345.6789"}) {
            std::optional<std::string> text = trial->stringForObjectValue(DecimalNumber::decimalNumberWithString(value).get());
            std::string error;
            // Only whether reading it back raises counts, not what it reads.
            trial->objectValueForString(text.value_or(""), &error);
        }
    } catch (const Exception&) {
        Beep();
        return false;
    }
    return true;
}

// The starting point of each edit: a copy to change freely, while the formatter on the token stays
// as it is until setFormatterTo is called. Null when no number formatter is current.
Ref<NumberFormatter> QVNumberFormatterEditor::editedCopy() const {
    NumberFormatter* current = numberFormatter();
    return current ? dynamicCast<NumberFormatter>(current->copy()) : nullptr;
}

// Shared by the positive and negative format fields; the member pointer picks the setter. A format
// can fail at two points, when it is set and when testFormatter uses it, and in both cases nothing
// is put on the token.
void QVNumberFormatterEditor::changeFormat(Object* sender, void (NumberFormatter::*setter)(const std::string&)) {
    auto* field = dynamicCast<Control>(sender);
    Ref<NumberFormatter> changed = editedCopy();
    if (!field || !changed) return;
    try {
        // A malformed format is refused as soon as it is set.
        ((*changed).*setter)(field->stringValue());
    } catch (const Exception&) {
        Beep();
        return;
    }
    if (testFormatter(changed.get())) setFormatterTo(changed.get());
}

void QVNumberFormatterEditor::setPositiveFormat(Object* sender) { changeFormat(sender, &NumberFormatter::setPositiveFormat); }
void QVNumberFormatterEditor::setNegativeFormat(Object* sender) { changeFormat(sender, &NumberFormatter::setNegativeFormat); }

// Unlike the two formats, the text for zero is taken as typed, without a trial by testFormatter.
void QVNumberFormatterEditor::setStringForZero(Object* sender) {
    auto* field = dynamicCast<Control>(sender);
    Ref<NumberFormatter> changed = editedCopy();
    if (!field || !changed) return;
    changed->setStringForZero(field->stringValue());
    setFormatterTo(changed.get());
}

void QVNumberFormatterEditor::setStringForNil(Object* sender) {
    auto* field = dynamicCast<Control>(sender);
    Ref<NumberFormatter> changed = editedCopy();
    if (!field || !changed) return;
    changed->setStringForNil(field->stringValue());
    setFormatterTo(changed.get());
}

void QVNumberFormatterEditor::setHasThousandSeparators(Object* sender) {
    auto* button = dynamicCast<Button>(sender);
    Ref<NumberFormatter> changed = editedCopy();
    if (!button || !changed) return;
    // Only OnState counts as on; any other state, a mixed one included, turns separators off.
    changed->setHasThousandSeparators(button->state() == OnState);
    setFormatterTo(changed.get());
}

void QVNumberFormatterEditor::setLocalizesFormat(Object* sender) {
    auto* button = dynamicCast<Button>(sender);
    Ref<NumberFormatter> changed = editedCopy();
    if (!button || !changed) return;
    changed->setLocalizesFormat(button->state() == OnState);
    setFormatterTo(changed.get());
}

void QVNumberFormatterEditor::setNegativeInRed(Object* sender) {
    auto* button = dynamicCast<Button>(sender);
    Ref<NumberFormatter> changed = editedCopy();
    if (!button || !changed) return;
    // Goes through a helper, since the red setting is read and written by functions beside the
    // formatter, as is the plain negative format shown in the field.
    QVNumberFormatterSetNegativeInRed(changed.get(), button->state() == OnState);
    setFormatterTo(changed.get());
}

// ---- Observing the system's number conventions

void QVNumberFormatterEditor::didAttach() {
    QVFormatterEditor::didAttach();
    startObserving();
}

// Attaching can be reported by either of two calls. Both start the observation, and the flag in
// startObserving makes the second one harmless.
void QVNumberFormatterEditor::inspectorDidAttach() {
    QVFormatterEditor::inspectorDidAttach();
    startObserving();
}

// Stops observing before the base class detaches, so no notification calls revert on an editor
// that is partly taken down.
void QVNumberFormatterEditor::willDetach() {
    stopObserving();
    QVFormatterEditor::willDetach();
}

void QVNumberFormatterEditor::inspectorWillDetach() {
    stopObserving();
    QVFormatterEditor::inspectorWillDetach();
}

// The flag keeps the registration single: registering twice would run revert twice for one change.
void QVNumberFormatterEditor::startObserving() {
    if (isObserving_) return;
    isObserving_ = true;
    DistributedNotificationCenter::defaultCenter()->addObserver(this, SEL("observeNumberFormatChanged:"),
                                                                numberPreferencesNotice, "");
}

void QVNumberFormatterEditor::stopObserving() {
    if (!isObserving_) return;
    isObserving_ = false;
    // Names the same notification and object as the registration did, so that just this one is
    // removed.
    DistributedNotificationCenter::defaultCenter()->removeObserver(this, numberPreferencesNotice, "");
}

// The formatter itself has not changed, but its output may depend on the system's conventions, so
// the samples and fields are filled again.
void QVNumberFormatterEditor::observeNumberFormatChanged(Notification*) { revert(); }

// ---- The table of common formats

void QVNumberFormatterEditor::tableViewSelectionDidChange(Notification*) {
    if (!tableView_) return;
    const int row = tableView_->selectedRow();
    const std::vector<Ref<NumberFormatter>>& formatters = commonFormatters();
    // The selected row is negative when nothing is selected, as after deselectAll, and that makes
    // no edit.
    if (row < 0 || std::size_t(row) >= formatters.size()) return;
    NumberFormatter* chosen = formatters[std::size_t(row)].get();
    // Also ends the round trip from updateFromFormatter: when that selects the row matching the
    // current formatter, the two are equal and no new edit starts.
    if (QVNumberFormatterIsEqualToNumberFormatter(numberFormatter(), chosen)) return;
    // Hands over a copy, because the chosen formatter belongs to the list shared by all editors
    // and must not be changed through a token.
    setFormatterTo(dynamicCast<NumberFormatter>(chosen->copy()).get());
}

int QVNumberFormatterEditor::numberOfRowsInTableView(TableView*) { return int(commonFormatters().size()); }

Ref<Object> QVNumberFormatterEditor::tableViewObjectValue(TableView*, TableColumn* column, int row) {
    const std::vector<Ref<NumberFormatter>>& formatters = commonFormatters();
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    if (!identifier || row < 0 || std::size_t(row) >= formatters.size()) return String::with("");
    // The column names the operation that gives its value.
    NumberFormatter* formatter = formatters[std::size_t(row)].get();
    const SEL operation(identifier->string());
    // An identifier the formatter does not answer gives an empty cell instead of a failed call. A
    // column identified as "positiveFormat", for example, asks the row's formatter for its
    // positiveFormat.
    if (!formatter->respondsToSelector(operation)) return String::with("");
    return formatter->performSelector(operation);
}
