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

    ns::ScrollView* scrollView() const { return scrollView_.get(); }
    void setScrollView(ns::ScrollView* view) { scrollView_ = ns::Ref<ns::ScrollView>(view); }
    ns::TableView* tableView() const { return tableView_.get(); }
    void setTableView(ns::TableView* view) { tableView_ = ns::Ref<ns::TableView>(view); }
    // Holds the four fields below; the editor is its delegate.
    QVTextFieldMatrix* fieldMatrix() const { return fieldMatrix_.get(); }
    void setFieldMatrix(QVTextFieldMatrix* matrix) { fieldMatrix_ = ns::Ref<QVTextFieldMatrix>(matrix); }
    ns::TextField* positiveField() const { return positiveField_.get(); }
    void setPositiveField(ns::TextField* field) { positiveField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* negativeField() const { return negativeField_.get(); }
    void setNegativeField(ns::TextField* field) { negativeField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* zeroField() const { return zeroField_.get(); }
    void setZeroField(ns::TextField* field) { zeroField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* nilField() const { return nilField_.get(); }
    void setNilField(ns::TextField* field) { nilField_ = ns::Ref<ns::TextField>(field); }
    ns::Button* thousandsSwitch() const { return thousandsSwitch_.get(); }
    void setThousandsSwitch(ns::Button* button) { thousandsSwitch_ = ns::Ref<ns::Button>(button); }
    ns::Button* localizesFormatSwitch() const { return localizesFormatSwitch_.get(); }
    void setLocalizesFormatSwitch(ns::Button* button) { localizesFormatSwitch_ = ns::Ref<ns::Button>(button); }
    ns::Button* negativeInRedSwitch() const { return negativeInRedSwitch_.get(); }
    void setNegativeInRedSwitch(ns::Button* button) { negativeInRedSwitch_ = ns::Ref<ns::Button>(button); }
    ns::TextField* positiveSampleField() const { return positiveSampleField_.get(); }
    void setPositiveSampleField(ns::TextField* field) { positiveSampleField_ = ns::Ref<ns::TextField>(field); }
    ns::TextField* negativeSampleField() const { return negativeSampleField_.get(); }
    void setNegativeSampleField(ns::TextField* field) { negativeSampleField_ = ns::Ref<ns::TextField>(field); }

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
