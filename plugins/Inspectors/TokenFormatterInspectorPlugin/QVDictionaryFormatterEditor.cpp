/*
 * Shows a dictionary-based formatter as a table of values beside the text for each, and lets the
 * user pick another table from a pop-up. revert reads the current formatter into values_ and
 * sortedKeys_, which the table view then draws from through the data source methods, so the two
 * must change together and be followed by a reload. The pop-up is refilled each time it opens, and
 * selectTable turns the chosen name into a new formatter for setFormatterTo. The contents of the
 * tables are only displayed here.
 */
#include "QVDictionaryFormatterEditor.h"

#include "QVFormatterEditorPane.h"

#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"
#include "appkit/MenuItem.h"
#include "appkit/Scroller.h"
#include "foundation/runloop/NotificationCenter.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <cctype>

using namespace ns;

NS_DEFINE_CLASS(QVDictionaryFormatterEditor)

namespace {

// A null value gives empty text and a value that is not a string gives its description, so callers
// can pass on the result of a lookup untested.
std::string dictionaryEditorText(Object* value) {
    if (auto* text = dynamicCast<String>(value)) return text->string();
    return value ? value->description() : std::string();
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void QVBuildDictionaryFormatterEditorPane(NibBuilder& nib, const char* table) {
    QVFormatterEditorPane pane(Size{250, 226}, table);
    using E = QVDictionaryFormatterEditor;
    pane.label(Rect{{0, 200}, {72, 20}}, "Table:");
    nib.outlet(&E::setPopUp, pane.popUp(Rect{{76, 198}, {168, 24}}).get());
    // tableViewObjectValue compares the identifiers "value" and "string", so they must be changed
    // in both places.
    auto [scroll, tableView] = pane.table(Rect{{4, 62}, {242, 130}}, {{"value", "Value"}, {"string", "Shown as"}});
    nib.outlet(&E::setScrollView, scroll.get());
    nib.outlet(&E::setTableView, tableView.get());
    // Shown only: the tables are the formatter class's.
    Ref<TextField> none = pane.labelledField(32, "No value:");
    Ref<TextField> unknown = pane.labelledField(6, "Unknown:");
    for (TextField* field : {none.get(), unknown.get()}) {
        field->setEditable(false);
        field->setSelectable(true);
    }
    nib.outlet(&E::setStringForNilField, none.get());
    nib.outlet(&E::setFormatForUnknownField, unknown.get());
    pane.finish<QVInspectorSubEditor>(nib);
}

void QVDictionaryFormatterEditor::describeClass(ClassBuilder<QVDictionaryFormatterEditor>& b) {
    using E = QVDictionaryFormatterEditor;
    NS_METHODS(b, formatterSelectPopUpButtonWillPopUp, numberOfRowsInTableView)
        .method("tableView:objectValueForTableColumn:row:", &E::tableViewObjectValue)
        NS_PROPERTIES((popUp, setPopUp), (scrollView, setScrollView), (tableView, setTableView),
                      (stringForNilField, setStringForNilField),
                      (formatForUnknownField, setFormatForUnknownField));
}

// The name and object match the registration in awakeFromNib, which is made only when there is a
// pop-up.
QVDictionaryFormatterEditor::~QVDictionaryFormatterEditor() {
    if (popUp_) NotificationCenter::defaultCenter()->removeObserver(this, NSPopUpButtonWillPopUpNotification, popUp_.get());
}

// A null array gives an empty one. The names sort by plain byte order, which puts capitals first:
// "Zebra" comes before "apple".
Ref<Array> QVDictionaryFormatterEditor::sortedNames(Ref<Array> names) {
    std::vector<std::string> sorted;
    for (std::size_t i = 0; names && i < names->count(); ++i) sorted.push_back(dictionaryEditorText(names->objectAtIndex(i)));
    std::sort(sorted.begin(), sorted.end());
    return Array::withStrings(sorted);
}

void QVDictionaryFormatterEditor::awakeFromNib() {
    QVFormatterEditor::awakeFromNib();
    if (scrollView_)
        for (Scroller* scroller : {scrollView_->verticalScroller(), scrollView_->horizontalScroller()})
            if (scroller) scroller->setControlSize(ControlSize::Small);
    if (tableView_) {
        tableView_->setDelegate(this);
        tableView_->setDataSource(this);
    }
    if (!popUp_) return;
    popUp_->setTarget(this);
    popUp_->setAction(selectAction());
    NotificationCenter::defaultCenter()->addObserver(this, SEL("formatterSelectPopUpButtonWillPopUp:"),
                                                     NSPopUpButtonWillPopUpNotification, popUp_.get());
}

void QVDictionaryFormatterEditor::formatterSelectPopUpButtonWillPopUp(Notification*) {
    if (!popUp_) return;
    auto* current = dynamicCast<KLTDictionaryBasedFormatter>(formatter());
    popUp_->removeAllItems();
    Ref<Array> names = tableNames();
    for (std::size_t i = 0; i < names->count(); ++i) popUp_->addItemWithTitle(dictionaryEditorText(names->objectAtIndex(i)));
    // Refilling has thrown the old items away, so the current table is selected again by its
    // title.
    if (current) popUp_->selectItemWithTitle(current->dictionaryName());
}

void QVDictionaryFormatterEditor::selectTable(Object* sender) {
    auto* chooser = dynamicCast<PopUpButton>(sender);
    if (!chooser) return;
    // A null result leaves the current formatter in place.
    if (Ref<Formatter> made = formatterForTableNamed(chooser->titleOfSelectedItem())) setFormatterTo(made.get());
}

void QVDictionaryFormatterEditor::revert() {
    auto* shown = dynamicCast<KLTDictionaryBasedFormatter>(formatter());
    // Both are emptied before the test below, so without a fitting formatter the reload finds zero
    // rows and not the keys of the one shown before.
    sortedKeys_.clear();
    values_ = nullptr;
    if (!shown) {
        for (TextField* field : {stringForNilField_.get(), formatForUnknownField_.get()})
            if (field) field->setStringValue("????");
        if (tableView_) tableView_->reloadData();
        return;
    }
    values_ = Ref<Dictionary>(dynamicCast<Dictionary>(shown->dictionary()->objectForKey(KLTDictionaryBasedFormatterValuesKey)));
    for (std::size_t i = 0; values_ && i < values_->allKeys()->count(); ++i)
        sortedKeys_.push_back(dictionaryEditorText(values_->allKeys()->objectAtIndex(i)));
    // The stable sort keeps keys that differ only in case, such as "a" and "A", in the order the
    // dictionary gave them. Ignoring case, "apple" comes before "Banana"; the plain sort puts
    // "Banana" first.
    if (sortsKeysIgnoringCase()) std::stable_sort(sortedKeys_.begin(), sortedKeys_.end(), lessIgnoringCase);
    else std::sort(sortedKeys_.begin(), sortedKeys_.end());
    const std::string name = shown->dictionaryName();
    const std::string unknown = unknownTableText();
    // The title goes on the cell because the items are filled in when the menu opens, so there may
    // be none with this name to select yet. With an empty name, the title and both fields show the
    // same replacement text, while the table still lists the values.
    if (popUp_) popUp_->popUpCell()->setTitle(name.empty() ? unknown : name);
    if (stringForNilField_) stringForNilField_->setStringValue(name.empty() ? unknown : shown->stringForNil());
    if (formatForUnknownField_) formatForUnknownField_->setStringValue(name.empty() ? unknown : shown->formatForUnknown());
    if (tableView_) tableView_->reloadData();
}

int QVDictionaryFormatterEditor::numberOfRowsInTableView(TableView*) { return int(sortedKeys_.size()); }

Ref<Object> QVDictionaryFormatterEditor::tableViewObjectValue(TableView*, TableColumn* column, int row) {
    auto* identifier = column ? dynamicCast<String>(column->identifier()) : nullptr;
    // A row outside the keys, or a column without a string identifier, shows as empty text instead
    // of reading past the list.
    if (!identifier || row < 0 || std::size_t(row) >= sortedKeys_.size()) return String::with("");
    const std::string& key = sortedKeys_[std::size_t(row)];
    if (identifier->string() == "value") return String::with(key);
    if (identifier->string() == "string" && values_) return String::with(dictionaryEditorText(values_->objectForKey(key)));
    return String::with("");
}
