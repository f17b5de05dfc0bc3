#pragma once
// The tool "Table": tables are made and moved as any graphic is, and their
// columns are edited on top. A click in a selected table selects a column, a
// second click in the selected column selects its cell, a double-click edits
// the cell's text, and text typed in a selected column goes into its cell; a column is dragged sideways, moved with the arrow keys,
// added with Return, removed with Delete, cut, copied and pasted, and Escape
// steps back out: cell, then column, then the table itself. Column commands
// apply while the table is the single selected graphic and has a selected
// column; otherwise each command is the graphic tool's for the whole table.
#include "QuiveraUI/tools/QVGraphicTool.h"

class ZNRTable;
class ZNRTableCell;
class ZNRTableColumn;

class NS_EXPORT QVTableTool : public QVGraphicTool {
    NS_OBJECT(QVTableTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Table"; }
    };
    static void describeClass(ns::ClassBuilder<QVTableTool>& b);

    // The graphic tool's table; a table that has no columns yet (no
    // prototype gave it any) gets `defaultColumnCount` new ones, so that what
    // the drag makes is a table and not an invalid graphic taken away again.
    ns::Ref<ZNRGraphic> createGraphic(ns::Event* event, ZNRPageView* view) override;
    static constexpr std::size_t defaultColumnCount = 3;
    void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;
    // A press on a table goes to the table (its column, its cell); elsewhere a new table is made.
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    // Text typed in column mode edits the selected cell (the header when none is) and goes into it.
    bool insertTextGraphicInPageView(ns::Object* text, ZNRGraphic* graphic, ZNRPageView* view) override;
    // Drags the column sideways inside the table's interior.
    void moveColumn(ns::Event* event, ZNRTable* table, ZNRTableColumn* column, ZNRPageView* view);
    void mouseUpInPageView(ns::Event* event, ZNRPageView* view) override;
    void editTextActionInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void copyColumnToGeneralPasteboard(ZNRTableColumn* column, ZNRPageView* view);

    // ---- Key and menu commands, each with the table.
    void moveColumnLeftInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveColumnRightInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveColumnToBeginningInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveColumnToEndInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveColumnUpInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void moveColumnDownInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void insertTabInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void insertBacktabInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void deleteBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) override;
    void cutActionInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void copyActionInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void pasteActionInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void cancelOperationInTableInPageView(ZNRGraphic* graphic, ZNRPageView* view);
    void insertNewlineInPageView(ZNRGraphic* graphic, ZNRPageView* view);

protected:
    QVTableTool() = default;

private:
    // The table in column mode, else nil.
    static ZNRTable* columnModeTable(ZNRGraphic* graphic, ZNRPageView* view);
    // Moves the selected column to `target(index, count)`; beeps when it cannot move.
    bool moveSelectedColumn(ZNRTable* table, std::size_t (*target)(std::size_t index, std::size_t count),
                            const char* key, const char* format);
};

// Names the table's undo step after selecting its selected column.
NS_EXPORT void registerTableUndoActionNameForSelectColumn(ZNRTable* table);
// After typing into a table's cell ended with Tab (Shift-Tab): selects the
// next (previous) column, wrapping, and answers its cell of the same kind to
// type into next; nil when `ended` is no table's cell.
NS_EXPORT ZNRTableCell* selectTableCellAfterTab(ZNRGraphic* ended, bool forwards);
