#pragma once
// The styles table. A row dragged by its handle with Option held carries a
// copy of its style to wherever it is dropped and leaves the list as it is;
// without Option the row is reordered (or dragged out) as in any
// drag-insertion table. Its data source, the appearance inspector, answers
// tableView:representedObjectForRow: and tableView:pasteboardTypesForRow:.
#include "QVKApplication/tables/KLTDragInsertionTableView.h"

#include <vector>

class QVStyleTableView : public KLTDragInsertionTableView {
    NS_OBJECT(QVStyleTableView, KLTDragInsertionTableView)
    static void describeClass(ns::ClassBuilder<QVStyleTableView>& b);

    static ns::Ref<QVStyleTableView> withFrame(ns::Rect frame) { return ns::make<QVStyleTableView>(frame); }

    void reorderRow(ns::Event* event, int row) override;
    // A style dragged with Option is offered as a copy only, here and elsewhere.
    unsigned draggingSourceOperationMaskForLocal(bool local);
    ns::Ref<ns::Array> namesOfPromisedFilesDroppedAtDestination(ns::Object* destination);
    bool ignoreModifierKeysWhileDragging() const { return true; }
    // A click in the list makes the panel key, so the arrow keys then move its selection.
    bool needsPanelToBecomeKey() override { return true; }
    // Up and down arrows select the row above or below.
    void keyDown(ns::Event* event) override;

protected:
    QVStyleTableView() = default;
    explicit QVStyleTableView(ns::Rect frame) : KLTDragInsertionTableView(frame) {}

private:
    bool optionDragging_ = false;
};

