#pragma once
// The modal panel in which a user picks the merge tokens of a report group
// and their order: it starts with the group's standard tokens; rows are
// removed with the remove button (the selection, or all) or by dragging them
// out, reordered by dragging their grip, and database tokens are added by
// dragging them from the merge-token palette, whose report-group page shows
// the chooser's group while it runs and the group it showed before
// afterwards. Used by the table making of dropped report groups and by
// anything else that needs a list of a group's tokens:
//
//   Ref<QVTokenChooserController> chooser = chooserControllerForReportGroup(group);
//   chooser->setAnnotation(text); chooser->setDelegate(delegate);
//   if (chooser->chooseMergeTokens()) use(chooser->mergeTokens());
//
// A delegate that answers `chooserControllerHasValidSelection:` (the
// chooser, YES or NO) decides when OK is enabled; otherwise OK is enabled
// whenever the list is not empty.
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "appkit/Button.h"
#include "appkit/DragOperation.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

namespace ns {
class Browser;
class Cell;
class DraggingInfo;
class Font;
class ImageCell;
class Matrix;
class Notification;
class TableColumn;
class TableView;
} // namespace ns
class ZNRBaseReportGroup;
class ZNRMergeToken;

class NS_EXPORT QVTokenChooserController : public ns::Object {
    NS_OBJECT(QVTokenChooserController, ns::Object)
    static void describeClass(ns::ClassBuilder<QVTokenChooserController>& b);

    // A chooser holding the group's standard merge tokens.
    static ns::Ref<QVTokenChooserController> chooserControllerForReportGroup(ZNRBaseReportGroup* group);
    std::string nibName() const { return "QVTokenChooserController"; }
    // Loads the panel; alerts when its nib cannot be loaded. OK starts disabled.
    void initWithMergeTokens(std::vector<ns::Ref<ZNRMergeToken>> tokens, ZNRBaseReportGroup* group);
    void awakeFromNib();

    void setAnnotation(const std::string& text);
    ns::Object* delegate() const { return delegate_.get(); }
    void setDelegate(ns::Object* delegate) { delegate_ = delegate; }
    ZNRBaseReportGroup* reportGroup() const { return reportGroup_.get(); }

    // Runs the panel modally; YES when the user ended it with OK.
    bool chooseMergeTokens();
    void OK(ns::Object* sender);
    void cancel(ns::Object* sender);
    // Removes the selected tokens, or every token when none is selected.
    void removeAction(ns::Object* sender);

    unsigned numberOfMergeTokens() const { return static_cast<unsigned>(mergeTokens_.size()); }
    std::vector<long> selectedMergeTokenRows() const;
    const std::vector<ns::Ref<ZNRMergeToken>>& mergeTokens() const { return mergeTokens_; }
    // The remove button's title and OK's state follow the list.
    void windowDidUpdate(ns::Notification* notification);

    // The report-group page of the palette shows `group` while the chooser
    // runs. Raises NSInternalInconsistencyException when already active.
    void activateDatabaseMergeTokenSourceForReportGroup(ZNRBaseReportGroup* group);
    void deactivateDatabaseMergeTokenSourceForReportGroup(ZNRBaseReportGroup* group);
    bool isActive() const { return active_; }

    // ---- A browser column of the chosen tokens, in order.
    void browserCreateRowsForColumnInMatrix(ns::Browser* browser, long column, ns::Matrix* matrix);

    // ---- The token table's data source and delegate.
    ns::Font* defaultFont();
    ns::Font* italicFont();
    long numberOfRowsInTableView(ns::TableView* tableView) const;
    ns::Ref<ns::Object> tableViewObjectValue(ns::TableView* tableView, ns::TableColumn* column, long row) const;
    void tableViewWillDisplayCell(ns::TableView* tableView, ns::Cell* cell, ns::TableColumn* column, long row);
    void tableViewDidMoveRow(ns::TableView* tableView, long from, long to);
    bool tableViewRemoveRow(ns::TableView* tableView, long row);

    // ---- Token drops on the table.
    static const std::vector<std::string>& pasteboardReceiveTypes();
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ns::TableView* tableView);
    void draggingExited(ns::DraggingInfo* info, ns::TableView* tableView);
    bool performDragOperation(ns::DraggingInfo* info, ns::TableView* tableView);
    void concludeDragOperation(ns::DraggingInfo* info, ns::TableView* tableView);

    // ---- Outlets of the nib.
    NS_OUTLET(KLTDragInsertionTableView, attributeTableView, setAttributeTableView)
    NS_OUTLET(ns::TextField, annotationField, setAnnotationField)
    NS_OUTLET(ns::Button, OKButton, setOKButton)
    NS_OUTLET(ns::Button, removeButton, setRemoveButton)
    NS_OUTLET(ns::Panel, window, setWindow)

protected:
    QVTokenChooserController() = default;
    ~QVTokenChooserController() override;

private:
    // The token a drag carries when the table takes it: a database token (of any entity).
    static ns::Ref<ZNRMergeToken> acceptableToken(ns::DraggingInfo* info);
    int insertionRowForDrag(ns::DraggingInfo* info, ns::TableView* tableView) const;
    void reloadTable();

    ns::Ref<KLTDragInsertionTableView> attributeTableView_;
    ns::Ref<ns::TextField> annotationField_;
    ns::Ref<ns::Button> OKButton_, removeButton_;
    ns::Ref<ns::Panel> window_;
    ns::Ref<ZNRBaseReportGroup> reportGroup_;
    ns::Ref<ZNRBaseReportGroup> oldMergeTokenSourceReportGroup_;
    bool active_ = false;
    std::vector<ns::Ref<ZNRMergeToken>> mergeTokens_;
    ns::Weak<ns::Object> delegate_;
    ns::Ref<ns::Font> defaultFont_, italicFont_;
    ns::Ref<ns::ImageCell> imageCell_;
};

// Registers the chooser's panel under its nib name, once.
NS_EXPORT void QVRegisterTokenChooserNib();
