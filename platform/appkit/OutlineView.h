#pragma once
// A table whose rows are the items of a tree, asked of the data source by
// selector (outlineView:child:ofItem:, outlineView:isItemExpandable:,
// outlineView:numberOfChildrenOfItem:, outlineView:objectValueForTableColumn:byItem:,
// outlineView:setObjectValue:forTableColumn:byItem:; the root item is nil).
// The rows are the top-level items and, under each expanded item, its
// children, one level deeper. Items are told apart by identity, so the data
// source must hand out the same object for the same node; expansion is kept
// per item across reloads, and the selection follows its items. The outline
// column indents each row by its level and holds the disclosure triangle.
// Drops are proposed to the data source as an item and a child index
// (OutlineViewDropOnItemIndex for a drop onto the item itself). The
// delegate may give each cell a tool tip.
#include "appkit/DragOperation.h"
#include "appkit/TableView.h"

#include <map>
#include <vector>

namespace ns {

class DraggingInfo;

NS_EXPORT_STRINGS(OutlineViewSelectionDidChangeNotification, OutlineViewItemDidExpandNotification,
                  OutlineViewItemDidCollapseNotification);

inline constexpr int OutlineViewDropOnItemIndex = -1;

class NS_EXPORT OutlineView : public TableView {
    NS_OBJECT(OutlineView, TableView)
    static void describeClass(ClassBuilder<OutlineView>& b);
    ~OutlineView() override;

    // ---- Items and rows ----
    Object* itemAtRow(int row) const;
    int rowForItem(Object* item) const;
    // -1 for an item that is not shown.
    int levelForItem(Object* item) const;
    int levelForRow(int row) const;
    // Nil for a top-level item or one that is not shown.
    Object* parentForItem(Object* item) const;
    bool isExpandable(Object* item) const;
    bool isItemExpanded(Object* item) const;

    // The delegate may refuse (outlineView:shouldExpandItem:, outlineView:shouldCollapseItem:);
    // with `children` the whole subtree below follows.
    void expandItem(Object* item, bool children = false);
    void collapseItem(Object* item, bool children = false);
    // Redraws the item's row; with `children`, asks again for what lies below it.
    void reloadItem(Object* item, bool children = false);
    void noteNumberOfRowsChanged() override;

    TableColumn* outlineTableColumn() const;
    void setOutlineTableColumn(TableColumn* column) { outlineColumn_ = column; }
    float indentationPerLevel() const { return indentationPerLevel_; }
    void setIndentationPerLevel(float indentation);
    // Where the disclosure triangle of a row sits (empty for a row that is not expandable).
    Rect frameOfOutlineCellAtRow(int row) const;
    Rect frameOfCellAtColumnRow(int column, int row) const override;

    // ---- Drops ----
    // The data source may retarget the drop while validating it.
    void setDropItem(Object* item, int childIndex);
    Object* dropItem() const { return dropItem_.get(); }
    int dropChildIndex() const { return dropChildIndex_; }
    DragOperation draggingEntered(DraggingInfo* info) { return draggingUpdated(info); }
    DragOperation draggingUpdated(DraggingInfo* info);
    void draggingExited(DraggingInfo* info);
    bool performDragOperation(DraggingInfo* info);

    void mouseDown(Event* event) override;
    void drawRow(int row, Rect clipRect) override;
    // The delegate's tip for the cell under `point`
    // (outlineView:toolTipForCell:rect:tableColumn:item:mouseLocation:),
    // else the view's own.
    std::string toolTipAtPoint(Point point) override;

protected:
    OutlineView() : OutlineView(Rect{}) {}
    explicit OutlineView(Rect frame);

    int countRows() const override;
    Ref<Object> objectValueForCell(TableColumn* column, int row) const override;
    void setObjectValueForCell(Object* value, TableColumn* column, int row) override;
    bool delegateAllowsRow(int row) const override;
    void tellDelegateWillDisplayCell(Cell* cell, TableColumn* column, int row) override;
    const char* selectionDidChangeNotificationName() const override {
        return OutlineViewSelectionDidChangeNotification;
    }
    void observeDelegate(Object* delegate, bool add) override;

private:
    struct Row {
        Ref<Object> item;
        Ref<Object> parent;
        int level;
    };
    void buildRows() const;
    const Row* rowAt(int row) const;
    void addChildren(Object* parent, int level) const;
    int numberOfChildren(Object* item) const;
    Ref<Object> child(int index, Object* item) const;
    bool delegateAgrees(const char* selector, Object* item) const;
    bool expand(Object* item, bool children);
    bool collapse(Object* item, bool children);
    void post(const char* notification, Object* item);
    // The item and child index a drop at `point` proposes.
    void proposeDrop(Point point);
    // Acts on a drag's answer: the proposal is forgotten when it is refused.
    DragOperation validateDrop(DraggingInfo* info);

    mutable std::vector<Row> rows_;
    mutable bool rowsBuilt_ = false;
    std::map<Object*, Ref<Object>> expanded_;
    Weak<TableColumn> outlineColumn_;
    float indentationPerLevel_ = 16;
    Ref<Object> dropItem_;
    int dropChildIndex_ = OutlineViewDropOnItemIndex;
    bool dropProposed_ = false;
};

} // namespace ns
