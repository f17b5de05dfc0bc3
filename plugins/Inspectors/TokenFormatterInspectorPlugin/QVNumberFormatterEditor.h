#pragma once
// The editor of a number formatter: its positive and negative formats, the
// strings for zero and for no value, thousand separators, localised format
// and red negatives; a table of common number formats; a positive and a
// negative sample. A format the formatter cannot use is refused with a beep.
#include "QVTextFieldMatrix.h"

#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Button.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Formatter.h"
#include "foundation/values/NumberFormatter.h"

#include <string>
#include <vector>

class QVNumberFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVNumberFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVNumberFormatterEditor>& b);

    // Shared by every editor and kept for the process: the bundle's
    // "NumberFormats", then each application-support "NumberFormats.plist"
    // (last folder first). Duplicates stay.
    static const std::vector<ns::Ref<ns::NumberFormatter>>& commonFormatters();
    // Builds the list afresh.
    static void buildCommonFormatters();
    // Appends one formatter per dictionary of an array file. No path or a
    // missing file adds nothing; a file that does not parse, is no list of
    // format dictionaries or holds a format that cannot be used is skipped
    // whole with a log line.
    static void addCommonFormatsFromFile(const std::string& path);

    void awakeFromNib() override;
    void revert() override;
    void didAttach() override;
    void inspectorDidAttach() override;
    void willDetach() override;
    void inspectorWillDetach() override;

    void updateFromFormatter(ns::NumberFormatter* formatter);
    // Formats and reads back 12345.6789, 0 and -12345.6789 with a copy of the
    // candidate; beeps and answers false at the first that raises.
    bool testFormatter(ns::NumberFormatter* candidate);
    void setPositiveFormat(ns::Object* sender);
    void setNegativeFormat(ns::Object* sender);
    void setStringForZero(ns::Object* sender);
    void setStringForNil(ns::Object* sender);
    void setHasThousandSeparators(ns::Object* sender);
    void setLocalizesFormat(ns::Object* sender);
    void setNegativeInRed(ns::Object* sender);
    void observeNumberFormatChanged(ns::Notification* notification);
    bool isObserving() const { return isObserving_; }

    void tableViewSelectionDidChange(ns::Notification* notification);
    int numberOfRowsInTableView(ns::TableView* tableView);
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* tableView, ns::TableColumn* column, int row);

    NS_OUTLET(ns::ScrollView, scrollView, setScrollView)
    NS_OUTLET(ns::TableView, tableView, setTableView)
    // Holds the four fields below; the editor is its delegate.
    NS_OUTLET(QVTextFieldMatrix, fieldMatrix, setFieldMatrix)
    NS_OUTLET(ns::TextField, positiveField, setPositiveField)
    NS_OUTLET(ns::TextField, negativeField, setNegativeField)
    NS_OUTLET(ns::TextField, zeroField, setZeroField)
    NS_OUTLET(ns::TextField, nilField, setNilField)
    NS_OUTLET(ns::Button, thousandsSwitch, setThousandsSwitch)
    NS_OUTLET(ns::Button, localizesFormatSwitch, setLocalizesFormatSwitch)
    NS_OUTLET(ns::Button, negativeInRedSwitch, setNegativeInRedSwitch)
    NS_OUTLET(ns::TextField, positiveSampleField, setPositiveSampleField)
    NS_OUTLET(ns::TextField, negativeSampleField, setNegativeSampleField)

protected:
    QVNumberFormatterEditor();
    ~QVNumberFormatterEditor() override;

private:
    ns::NumberFormatter* numberFormatter() const;
    // A copy of the current formatter for one edit; nil without one.
    ns::Ref<ns::NumberFormatter> editedCopy() const;
    // Sets a format on a copy and hands it on when it can be used; beeps otherwise.
    void changeFormat(ns::Object* sender, void (ns::NumberFormatter::*setter)(const std::string&));
    void startObserving();
    void stopObserving();

    ns::Ref<ns::ScrollView> scrollView_;
    ns::Ref<ns::TableView> tableView_;
    ns::Ref<QVTextFieldMatrix> fieldMatrix_;
    ns::Ref<ns::TextField> positiveField_, negativeField_, zeroField_, nilField_;
    ns::Ref<ns::Button> thousandsSwitch_, localizesFormatSwitch_, negativeInRedSwitch_;
    ns::Ref<ns::TextField> positiveSampleField_, negativeSampleField_;
    bool isObserving_ = false;
};
