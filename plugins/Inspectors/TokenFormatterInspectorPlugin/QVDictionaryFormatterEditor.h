#pragma once
// What the enumeration and key-value editors share: a pop-up of the named
// tables of their formatter class (filled as it opens), the table of the
// current formatter's values and strings, and its string for no value and
// format for unknown values, shown only. Choosing a name puts a new
// formatter for that table on the token.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/SelectorNames.h"
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"

#include <string>
#include <vector>

class QVDictionaryFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVDictionaryFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVDictionaryFormatterEditor>& b);

    void awakeFromNib() override;
    void revert() override;
    void formatterSelectPopUpButtonWillPopUp(ns::Notification* notification);
    int numberOfRowsInTableView(ns::TableView* tableView);
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* tableView, ns::TableColumn* column, int row);
    // The keys of the values table, in the order the table shows them.
    const std::vector<std::string>& sortedKeys() const { return sortedKeys_; }

    NS_OUTLET(ns::PopUpButton, popUp, setPopUp)
    NS_OUTLET(ns::ScrollView, scrollView, setScrollView)
    NS_OUTLET(ns::TableView, tableView, setTableView)
    NS_OUTLET(ns::TextField, stringForNilField, setStringForNilField)
    NS_OUTLET(ns::TextField, formatForUnknownField, setFormatForUnknownField)

protected:
    QVDictionaryFormatterEditor() = default;
    ~QVDictionaryFormatterEditor() override;

    // The names of the formatter class's tables, sorted by plain comparison.
    virtual ns::Ref<ns::Array> tableNames() const = 0;
    // A new formatter for the named table, or nil when the class has none.
    virtual ns::Ref<ns::Formatter> formatterForTableNamed(const std::string& name) const = 0;
    // Shown for a formatter whose dictionary has no name.
    virtual std::string unknownTableText() const = 0;
    // Whether the values are listed ignoring case.
    virtual bool sortsKeysIgnoringCase() const = 0;
    // The pop-up's action.
    virtual ns::SEL selectAction() const = 0;
    // Puts a new formatter for the sender's chosen name on the token.
    void selectTable(ns::Object* sender);
    static ns::Ref<ns::Array> sortedNames(ns::Ref<ns::Array> names);

private:
    ns::Ref<ns::PopUpButton> popUp_;
    ns::Ref<ns::ScrollView> scrollView_;
    ns::Ref<ns::TableView> tableView_;
    ns::Ref<ns::TextField> stringForNilField_, formatForUnknownField_;
    std::vector<std::string> sortedKeys_;
    ns::Ref<ns::Dictionary> values_;
};

// Builds the pane both editors share.
void QVBuildDictionaryFormatterEditorPane(ns::NibBuilder& nib, const char* table);
