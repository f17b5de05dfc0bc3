#pragma once
// A column of a table: a header cell over one data cell per kind of row
// (the plain rows, the rows at a break of the report group, the row at the
// end of the data). The column's width is its bounds' width; the table lays
// the columns out side by side. One cell may be selected for editing.
#include "QuiveraEngine/graphics/ZNRParagraphText.h"

class ZNRMergePageSet;

namespace ns {
class Number;
}
class ZNRMergeToken;

enum ZNRTableColumnDataCellType : int {
    ZNRTableColumnDataCellTypePrimary = 1,
    ZNRTableColumnDataCellTypeBreak = 2,
    ZNRTableColumnDataCellTypeEnd = 4,
    ZNRTableColumnDataCellAllTypes = 7,
};

// A cell of a column: a text that knows its kind.
class NS_EXPORT ZNRTableCell : public ZNRParagraphText {
    NS_OBJECT(ZNRTableCell, ZNRParagraphText)
public:
    static void describeClass(ns::ClassBuilder<ZNRTableCell>& b);
    // 0 for a header.
    int dataCellType() const { return type_; }
    bool isSelectable() const override { return false; }
    // The width its text takes with the values `pageSet` binds.
    float widthForValuesInPageSet(const ZNRMergePageSet& pageSet) const;
    // Draws it as if it were `width` wide, its left edge kept (its column
    // widened for one print); never narrower than it is.
    void drawWithWidth(float width) const;
    // On the screen an empty break or end cell names its row, dimmed, so a
    // person sees where that row goes and where to drop a token into it.
    // Prints show nothing there.
    void drawCaptionIfEmpty() const;
    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRTableCell>(*this); }

protected:
    friend class ZNRTableColumn;
    ZNRTableCell() = default;
    // The column lays its cells out; their places follow it, so no undo step.
    void place(ns::Rect bounds) { storeBounds(bounds); }
    explicit ZNRTableCell(int type);
    ZNRTableCell(const ZNRTableCell& other) = default;

private:
    int type_ = 0;
};

class NS_EXPORT ZNRTableColumn : public ZNRGraphic {
    NS_OBJECT(ZNRTableColumn, ZNRGraphic)
public:
    struct NS_EXPORT Meta : ZNRGraphic::Meta {
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRTableColumn>& b);
    // A column showing `token`: its display name in the header, the token
    // in the primary data cell, empty break and end cells. Without a width
    // the column is as wide as the token's value usually is.
    static ns::Ref<ZNRTableColumn> tableColumnWithMergeToken(ZNRMergeToken* token);
    static ns::Ref<ZNRTableColumn> tableColumnWithMergeTokenWidth(ZNRMergeToken* token, float width);
    // The header shows the token's name and the primary data cell the token.
    void updateWithMergeToken(ZNRMergeToken* token);

    float width() const { return bounds().size.width; }
    // At least 1 point.
    void setWidth(float width);
    ns::Point origin() const { return bounds().origin; }
    bool autoSize() const { return autoSize_; }
    void setAutoSizeEnabled(bool flag);
    bool repeatSameValue() const { return repeatSameValue_; }
    void setRepeatSameValue(bool flag);
    // Lines the cells up for values of the class: numbers, decimals and
    // dates to the right, booleans and images centred, anything else to the
    // left; text, whose length varies, sizes automatically.
    void setAutoSizeForValueClassName(const std::string& valueClassName);
    // The header and each data cell take the fonts of `column`'s.
    void setComponentFontsFromColumn(const ZNRTableColumn* column);

    // Styles of the column's background: one at a time.
    void setStyle(ZNRGraphicStyle* style);
    void removeAllStyles();
    void replaceStyleAtIndex(std::size_t index, ZNRGraphicStyle* style);

    // The header.
    ZNRTableCell* header() const { return header_.get(); }
    int headerTextAlignment() const { return header_->textAlignment(); }
    void changeHeaderAlignment(ns::Number* alignment);
    int headerTextPosition() const { return header_->textPosition(); }
    void setHeaderTextPosition(int position) { header_->setTextPosition(position); }
    ns::Ref<ns::Array> headerTextColors() const;
    void setHeaderTextColor(ns::Color* colour);
    void setHeaderFont(ns::Font* font);
    // Converts the header's fonts through `sender` (the font manager's convertFont:).
    void changeHeaderFont(ns::Object* sender);
    void gatherHeaderFontsInto(ns::MutableSet* set) const { header_->gatherFontsInto(set); }

    // The data cells, by kind. Each raises NSInvalidArgumentException for a
    // kind the column has not. The "OfType" operations also take
    // ZNRTableColumnDataCellAllTypes (or any mask of kinds) for every data
    // cell of those kinds the column has: setters change each, and an
    // alignment or position answers the cells' common value, -1 when they differ.
    ns::Ref<ns::Array> dataCellTypes() const;
    ZNRTableCell* dataCellOfType(int type) const;
    // The primary data cell.
    ZNRTableCell* dataCell() const { return dataCellOfType(ZNRTableColumnDataCellTypePrimary); }
    bool dataCellIsEditingText() const { return dataCellEditingText() != nullptr; }
    ZNRTableCell* dataCellEditingText() const;
    int dataCellTextAlignmentOfType(int type) const;
    void changeDataCellOfTypeTextAlignment(int type, ns::Number* alignment);
    int dataCellTextPositionOfType(int type) const;
    void setDataCellOfTypeTextPosition(int type, int position);
    ns::Ref<ns::Array> dataCellTextColorsOfType(int type) const;
    void setDataCellOfTypeTextColor(int type, ns::Color* colour);
    void setDataCellOfTypeFont(int type, ns::Font* font);
    void changeDataCellOfTypeFont(int type, ns::Object* sender);
    void gatherDataCellOfTypeFontsInto(int type, ns::MutableSet* set) const;

    // The header or a data cell, or nil.
    ZNRGraphic* selectedComponent() const override { return selected_.get(); }
    void setSelectedComponent(ZNRGraphic* component) override;
    bool canSelectComponents() const override { return true; }
    // The next (previous) cell, header first, wrapping; a walk's step, so not undoable.
    bool selectNextComponent() override { return stepSelectedCell(1); }
    bool selectPreviousComponent() override { return stepSelectedCell(-1); }
    ZNRGraphic* componentAtLocation(ns::Point location) const override;
    bool isContainer() const override { return true; }
    bool canBeRotated() const override { return false; }
    // Lays the cells out down the column: header, then the data cells.
    void tileCells(float headerHeight, float rowHeight, float rowSpacing);

    void gatherFontsInto(ns::MutableSet* set) const override;
    void gatherTextColorsInto(ns::MutableSet* set) const override;
    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRTableColumn>(*this); }

protected:
    ZNRTableColumn();
    ZNRTableColumn(const ZNRTableColumn& other);
    void drawContents() const override;
    void geometryDidChange() override;

private:
    std::vector<ns::Ref<ZNRTableCell>> cells() const;
    // The cell of one kind (raising as dataCellOfType does), or the cells of a mask of kinds.
    std::vector<ZNRTableCell*> dataCellsOfTypes(int types) const;
    void adoptCells();
    static ns::Ref<ns::Font> convertedFont(ns::Object* sender, ns::Font* font);

    ns::Ref<ZNRTableCell> header_;
    std::vector<ns::Ref<ZNRTableCell>> dataCells_;
    bool stepSelectedCell(int step);

    ns::Weak<ZNRGraphic> selected_;
    bool autoSize_ = false;
    bool repeatSameValue_ = true;
    float headerHeight_ = 18, rowHeight_ = 16, rowSpacing_ = 2;
};
