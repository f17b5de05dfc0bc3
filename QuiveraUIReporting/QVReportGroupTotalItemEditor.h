#pragma once
// The editor of a report group's totals: a one-column browser of the total
// items. Numeric database tokens (attribute or group tokens) of the group's
// entity dropped on it become sums; a token whose key path already has a
// total is refused with one beep per drag. Rows are reordered by dragging,
// removed with the button (a named step) or by dragging them out (removed
// without a name, the host not told).
#include "QuiveraUIReporting/QVReportGroupEditor.h"

#include "appkit/DragOperation.h"

namespace ns {
class Browser;
class Button;
class DraggingInfo;
class Matrix;
} // namespace ns
class KLTCustomBrowser;
class ZNRMergeToken;

class NS_EXPORT QVReportGroupTotalItemEditor : public QVReportGroupEditor {
    NS_OBJECT(QVReportGroupTotalItemEditor, QVReportGroupEditor)
    struct NS_EXPORT Meta : QVReportGroupEditor::Meta {
        double displayOrder() const override { return 50.0; }
    };
    static void describeClass(ns::ClassBuilder<QVReportGroupTotalItemEditor>& b);

    void initWithInspector(QVInspector* inspector) override;
    std::string reportGroupEditorName() const override { return "Total Items"; }
    std::string reportGroupEditorDisplayName() const override;
    void revert() override;
    // Without a selected group a beep and nothing else.
    void removeTotalItemAtIndex(long index);
    void removeTotalItem(ns::Object* sender);
    void selectTotalItem(ns::Object* sender);

    // ---- The browser's delegate.
    void browserCreateRowsForColumnInMatrix(ns::Browser* browser, long column, ns::Matrix* matrix);
    void browserMatrixInColumnDidMoveRowToRow(ns::Browser* browser, ns::Matrix* matrix, long from, long to);
    bool browserMatrixInColumnDidRemoveRow(ns::Browser* browser, ns::Matrix* matrix, long row);

    // ---- The browser's drag delegate.
    ns::DragOperation draggingEnteredBrowser(ns::DraggingInfo* info, ns::Browser* browser);
    ns::DragOperation draggingUpdatedBrowser(ns::DraggingInfo* info, ns::Browser* browser);
    bool performDragOperationBrowser(ns::DraggingInfo* info, ns::Browser* browser);
    void concludeDragOperationBrowser(ns::DraggingInfo* info, ns::Browser* browser);

    // ---- Outlets of the nib.
    KLTCustomBrowser* totalControlBrowser() const { return browser_.get(); }
    void setTotalControlBrowser(KLTCustomBrowser* browser);
    ns::Button* totalControlDeleteButton() const { return deleteButton_.get(); }
    void setTotalControlDeleteButton(ns::Button* button);

protected:
    QVReportGroupTotalItemEditor() = default;

private:
    // The token of a drag when the group takes no total over its key path yet
    // would take one; `duplicate` says when a total over it exists.
    ns::Ref<ZNRMergeToken> acceptableToken(ns::DraggingInfo* info, bool* duplicate) const;
    void reloadBrowser();

    ns::Ref<KLTCustomBrowser> browser_;
    ns::Ref<ns::Button> deleteButton_;
    int dragSequenceNumber_ = 0;
};
