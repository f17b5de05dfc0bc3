#pragma once
// The editor of a date formatter: its format as text, a table of common
// formats each with a sample, a pull-down that builds formats from format
// codes, and a sample of the formatter for the current moment (refreshed by a
// timer) or for a fixed date whose every field differs.
#include "QuiveraUI/inspection/inspectors/QVFormatterEditor.h"

#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/Timer.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/Array.h"

#include <optional>
#include <string>
#include <vector>

class QVDateFormatterEditor : public QVFormatterEditor {
    NS_OBJECT(QVDateFormatterEditor, QVFormatterEditor)
    static void describeClass(ns::ClassBuilder<QVDateFormatterEditor>& b);

    // ---- Shared by every editor, kept for the process. The common formats
    // grow only: the bundle's "DateFormats", then each application-support
    // "DateFormats.plist", then the document defaults, each format once.
    static const std::vector<std::string>& commonDateFormats();
    static const std::vector<ns::Ref<ns::DateFormatter>>& commonDateFormatters();
    // Builds both lists afresh.
    static void getFormats();
    // Adds the formats of a file holding a list of format strings; a missing
    // file adds nothing, one that is damaged or holds other than strings is
    // skipped with a log line.
    static void addCommonFormatsFromFile(const std::string& path);
    static void addCommonFormat(const std::string& format);
    // 2 January 2001, 01:23:45 in the default zone.
    static ns::Ref<ns::CalendarDate> fixedSampleDate();
    // The timer period: the default "QVDateFormatterEditorTimeInterval"; 5 s
    // when absent or below 1 s; 0 (no timer, read again next time) for 0.
    static double sampleTimerInterval();

    void awakeFromNib() override;
    void revert() override;
    void didAttach() override;
    void inspectorDidAttach() override;
    void willDetach() override;
    void inspectorWillDetach() override;

    ns::Ref<ns::CalendarDate> sampleCalendarDate() const;
    void updateSampleFieldWithFormatter(ns::Formatter* formatter);
    void updateSampleField();
    void revertTableView();
    // Selects the row of `format`; no row for an empty format or one not listed.
    void revertTableViewWithFormat(const std::string& format);
    void setFormat(ns::Object* sender);
    void changeFormatTo(const std::string& format);
    void setSampleType(ns::Object* sender);
    std::string formatterBuilderTitle();
    ns::Array* dateFormatComponents();
    void customFormatBuilderWillPopUp(ns::Notification* notification);
    void addPullDownItemWithFormat(const std::string& token, const std::string& description, const std::string& toolTip);
    void insertCustomFormatCode(ns::Object* sender);
    void startObserving();
    void stopObserving();
    bool isObserving() const { return isObserving_; }
    ns::Timer* timer() const { return timer_.get(); }
    void observeDateFormatChanged(ns::Notification* notification);
    void preferenceZNRMergeTokenDateFormatStringDidChange(ns::Notification* notification);
    void preferenceZNRMergeTokenTimeFormatStringDidChange(ns::Notification* notification);
    void preferenceZNRMergeTokenTimeDateFormatStringDidChange(ns::Notification* notification);
    void timerFired(ns::Timer* timer);

    void tableViewSelectionDidChange(ns::Notification* notification);
    int numberOfRowsInTableView(ns::TableView* tableView);
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* tableView, ns::TableColumn* column, int row);

    NS_OUTLET(ns::Matrix, sampleFormatRadio, setSampleFormatRadio)
    NS_OUTLET(ns::PopUpButton, customFormatBuilder, setCustomFormatBuilder)
    NS_OUTLET(ns::TextField, customFormatField, setCustomFormatField)
    NS_OUTLET(ns::TextField, sampleField, setSampleField)
    NS_OUTLET(ns::ScrollView, scrollView, setScrollView)
    NS_OUTLET(ns::TableView, tableView, setTableView)

protected:
    QVDateFormatterEditor();
    ~QVDateFormatterEditor() override;

private:
    void addPreferenceValue(ns::Notification* notification);
    ns::DateFormatter* dateFormatter() const;

    ns::Ref<ns::Matrix> sampleFormatRadio_;
    ns::Ref<ns::PopUpButton> customFormatBuilder_;
    ns::Ref<ns::TextField> customFormatField_;
    ns::Ref<ns::TextField> sampleField_;
    ns::Ref<ns::ScrollView> scrollView_;
    ns::Ref<ns::TableView> tableView_;
    ns::Ref<ns::Array> dateFormatComponents_;
    std::optional<std::string> formatterBuilderTitle_;
    ns::Ref<ns::Timer> timer_;
    bool isObserving_ = false;
};
