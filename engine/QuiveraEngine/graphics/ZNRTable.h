#pragma once
// A table of columns side by side, each a header over data cells, with the
// row and column measures and the named background styles a report prints
// it with. One column may be selected; columns move, come and go through
// the table, each change one undo step. The table is at least as tall as its
// header and its three kinds of row; the room it is given below them is
// where a merge prints its rows, one per item of its report group.
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/graphics/ZNRTableRowLayout.h"

// Bits of the actions at a report group's break and at the end of the data.
enum : int {
    ZNRTableDrawAlternativeOnBreak = 1,
    ZNRTableDrawAlternativeOnEndOfData = 1,
    ZNRTableMoveToBottomOnEndOfData = 2,
};

class NS_EXPORT ZNRTable : public ZNRIteratingContainer {
    NS_OBJECT(ZNRTable, ZNRIteratingContainer)
public:
    struct NS_EXPORT Meta : ZNRIteratingContainer::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        std::string toolName() const override { return "Table"; }
        float displayOrder() const override { return 6.0f; }
        // The styles a new table's named styles start from.
        virtual ns::Ref<ZNRGraphicStyle> defaultHeaderStyle() const;
        virtual ns::Ref<ZNRGraphicStyle> defaultRowStyle() const;
        virtual ns::Ref<ZNRGraphicStyle> defaultAlternativeRowStyle() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRTable>& b);
    // A table of `count` columns.
    static ns::Ref<ZNRTable> tableWithColumns(std::size_t count);

    // Columns, left to right.
    const std::vector<ns::Ref<ZNRTableColumn>>& columns() const { return columns_; }
    ns::Ref<ns::Array> columnsArray() const;
    std::size_t numberOfColumns() const { return columns_.size(); }
    // Raises NSRangeException beyond the end.
    ZNRTableColumn* columnAtIndex(std::size_t index) const;
    // NotFound when the column is not this table's.
    std::size_t indexOfColumn(const ZNRTableColumn* column) const;
    // Raises NSRangeException beyond the end and NSInvalidArgumentException
    // for a column of another table (or already here).
    void insertColumn(ZNRTableColumn* column, std::size_t index);
    void addColumn(ZNRTableColumn* column) { insertColumn(column, columns_.size()); }
    void removeAllColumns();
    // Adds a new column at the end and answers it.
    ZNRTableColumn* addNewColumn();
    void removeColumn(ZNRTableColumn* column);
    void removeSelectedColumn();
    // Raises NSRangeException for an index beyond the columns.
    void moveColumnAtIndex(std::size_t from, std::size_t to);

    // Selection (an undo step each).
    ZNRTableColumn* selectedColumn() const { return selected_.get(); }
    void setSelectedColumn(ZNRTableColumn* column);
    std::size_t indexOfSelectedColumn() const { return indexOfColumn(selectedColumn()); }
    void setSelectedColumnWidth(float width);
    // Locations are in the table's own space.
    ZNRTableColumn* tableColumnAtLocation(ns::Point location) const;
    void selectTableColumnAtLocation(ns::Point location);
    ZNRGraphic* componentAtLocation(ns::Point location) const override;
    ZNRGraphic* selectedComponent() const override { return selectedColumn(); }
    void setSelectedComponent(ZNRGraphic* component) override;
    bool selectNextComponent() override;
    bool selectPreviousComponent() override;
    bool canSelectComponents() const override { return true; }

    // Layout: columns side by side in the interior from its left edge, the
    // table as wide as they are.
    ns::Rect interiorBounds() const { return bounds(); }
    // Moves a column during a drag; the columns are reordered by where
    // their middles lie (tileColumns puts them back in line).
    void setTableColumnFrameOrigin(ZNRTableColumn* column, ns::Point origin);
    void tileColumns();
    // The far corner goes to the nearest grid point (widths shared out among
    // the columns, the height kept at least the header and three rows).
    void sizeToGrid();
    // The header and the three kinds of row, as the table shows them.
    float templateHeight() const { return headerHeight() + 3 * rowHeight_ + 2 * rowSpacing_; }

    // Measures (negative values are taken as 0). A header row is never
    // shorter than its tallest heading wrapped at its column's width, so a
    // long heading never runs into the first row; one of no height is hidden.
    float headerHeight() const;
    void setHeaderHeight(float value);
    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float value);
    float rowSpacing() const { return rowSpacing_; }
    void setRowSpacing(float value);
    float alternativeRowSpacing() const { return alternativeRowSpacing_; }
    void setAlternativeRowSpacing(float value);
    float columnSpacing() const { return columnSpacing_; }
    void setColumnSpacing(float value);
    bool roundedRowFills() const { return roundedRowFills_; }
    void setRoundedRowFills(bool flag);
    int breakActions() const { return breakActions_; }
    void setBreakActions(int actions);
    int endOfDataActions() const { return endOfDataActions_; }
    void setEndOfDataActions(int actions);

    // Named styles (nil: none).
    ZNRGraphicStyle* headerStyle() const { return headerStyle_.get(); }
    void setHeaderStyle(ZNRGraphicStyle* style);
    ZNRGraphicStyle* rowStyle() const { return rowStyle_.get(); }
    void setRowStyle(ZNRGraphicStyle* style);
    ZNRGraphicStyle* alternativeRowStyle() const { return alternativeRowStyle_.get(); }
    void setAlternativeRowStyle(ZNRGraphicStyle* style);

    // Every column at once.
    void changeHeaderFont(ns::Object* sender);
    void changeDataCellOfTypeFont(int type, ns::Object* sender);

    void setBounds(ns::Rect bounds) override;
    void moveBy(ns::Point delta) override;
    std::vector<ns::Ref<ZNRGraphic>> containedGraphics() const override { return {columns_.begin(), columns_.end()}; }
    bool canBeRotated() const override { return false; }
    bool isValid() const override { return !columns_.empty(); }
    std::size_t numberOfCopiesForItems(const ZNRMergePageSet::Items& items) const override;
    void gatherFontsInto(ns::MutableSet* set) const override;
    void gatherTextColorsInto(ns::MutableSet* set) const override;
    std::string summaryDescription() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRTable>(*this); }

protected:
    ZNRTable();
    ZNRTable(const ZNRTable& other);
    void drawContents() const override;
    // While a merge prints, the rows of this print over the table's styles,
    // both as wide as the print's columns.
    void drawStylesAndContents() const override;
    // Up to the edge a merge's print may widen it to.
    ns::Rect marksBoxAtScale(float pixelsPerPoint) const override;
    void containedGraphicDidChange(ZNRGraphic* graphic) override;

private:
    void setMeasure(float ZNRTable::*field, float value);
    void setNamedStyle(ns::Ref<ZNRGraphicStyle> ZNRTable::*field, ZNRGraphicStyle* style);
    void setSelection(ZNRTableColumn* column);
    void setExtraHeight(float height);
    // The height of the tallest heading as it wraps within its column.
    float headingsHeight() const;
    // The columns' widths on a print of `rows`: a column that sizes itself
    // takes its widest value there, never less than its width.
    std::vector<float> columnWidthsForRows(const std::vector<ZNRTableRow>& rows,
                                           const ZNRMergePageSet::Items& items,
                                           const ZNRMergePageSet& own) const;
    // Where a table grown for a print is cut: the right margin of its page
    // (or its own right edge, when that is further).
    float rightmostEdgeForGrowing() const;
    void drawRows(const ZNRMergePageSet::Items& items, const std::vector<ZNRTableRow>& rows,
                  const std::vector<float>& widths) const;
    void fillRow(ZNRGraphicStyle* style, ns::Rect row) const;

    std::vector<ns::Ref<ZNRTableColumn>> columns_;
    ns::Weak<ZNRTableColumn> selected_;
    float headerHeight_ = 18, rowHeight_ = 16, rowSpacing_ = 2, alternativeRowSpacing_ = 2, columnSpacing_ = 4;
    bool roundedRowFills_ = false;
    int breakActions_ = 0, endOfDataActions_ = 0;
    ns::Ref<ZNRGraphicStyle> headerStyle_, rowStyle_, alternativeRowStyle_;
    // Room below the template rows.
    float extraHeight_ = 0;
    bool tiling_ = false;
};
