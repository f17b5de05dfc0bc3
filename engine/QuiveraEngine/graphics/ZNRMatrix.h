#pragma once
// One prototype graphic repeated in rows and columns with a spacing between
// cells. The prototype sits in the first cell (bottom left); editing it
// changes every cell. Unmaking the matrix gives a copy of it per cell. In a
// merge the cells are the items of its merge data source, filled across the
// top row and then down; items beyond the last cell go on to further prints
// of the page, and cells beyond the last item stay empty.
#include "QuiveraEngine/graphics/ZNRIteratingContainer.h"

class NS_EXPORT ZNRMatrix : public ZNRIteratingContainer {
    NS_OBJECT(ZNRMatrix, ZNRIteratingContainer)
public:
    struct NS_EXPORT Meta : ZNRIteratingContainer::Meta {
        ns::Class* toolBoxClass() const override { return nullptr; }
        virtual unsigned maxCount() const { return 100; }
        virtual float maxSpacing() const { return 1000; }
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRMatrix>& b);
    // A one-cell matrix of `graphic`, which leaves its container.
    static ns::Ref<ZNRMatrix> matrixWithGraphic(ZNRGraphic* graphic);

    ZNRGraphic* prototype() const { return prototype_.get(); }
    // The graphic leaves its group or layer (one undo step with the change).
    // Raises NSInvalidArgumentException for the matrix itself or a graphic
    // that contains it; nil empties the matrix.
    void setPrototype(ZNRGraphic* graphic);
    std::vector<ns::Ref<ZNRGraphic>> containedGraphics() const override;
    bool releaseGraphic(ZNRGraphic* graphic) override;
    unsigned numberOfRows() const { return rows_; }
    unsigned numberOfColumns() const { return columns_; }
    // Counts are taken into [1, maxCount], spacings into [0, maxSpacing].
    void setNumberOfRows(unsigned rows);
    void setNumberOfColumns(unsigned columns);
    ns::Size spacing() const { return spacing_; }
    void setSpacing(ns::Size spacing);
    int winding() const { return winding_; }
    void setWinding(int winding);
    bool drawsPreview() const { return drawsPreview_; }
    void setDrawsPreview(bool flag);
    // The offset of a cell from the first.
    ns::Point offsetOfCell(unsigned row, unsigned column) const;
    // A copy of the prototype in each cell, row by row.
    std::vector<ns::Ref<ZNRGraphic>> cellGraphics() const;
    ns::Ref<ns::Array> cellGraphicsArray() const;

    void setBounds(ns::Rect bounds) override;
    void moveBy(ns::Point delta) override;
    bool pathIsHitByPoint(ns::Point p, float viewScale) const override;
    bool canBecomeKeyGraphic() const override { return true; }
    bool canSelectComponents() const override { return true; }
    ZNRGraphic* selectedComponent() const override { return selected_.get(); }
    void setSelectedComponent(ZNRGraphic* component) override;
    bool selectNextComponent() override;
    bool selectPreviousComponent() override { return selectNextComponent(); }
    ZNRGraphic* componentAtLocation(ns::Point location) const override;
    ns::Ref<ns::Array> graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const override;
    bool canBeFlattenedToPath() const override { return true; }
    bool isValid() const override { return prototype_; }
    std::size_t numberOfCopiesForItems(const ZNRMergePageSet::Items& items) const override;

    void gatherColorsInto(ns::MutableSet* set) const override;
    void gatherFontsInto(ns::MutableSet* set) const override;
    void gatherTextAttributesInto(ns::MutableSet* set) const override;
    void gatherParagraphStylesInto(ns::MutableSet* set) const override;
    std::string summaryDescription() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRMatrix>(*this); }

protected:
    ZNRMatrix() = default;
    ZNRMatrix(const ZNRMatrix& other);
    ns::Ref<ns::BezierPath> constructPath() const override;
    void drawContents() const override;
    // The prototype drawn in every cell: its reach from the first cell to the
    // last.
    ns::Rect marksBoxAtScale(float pixelsPerPoint) const override;
    void containedGraphicDidChange(ZNRGraphic* graphic) override;

private:
    // Sets the bounds around the cells.
    void fitToGraphics();
    void replacePrototype(ns::Ref<ZNRGraphic> graphic);
    void drawPrototypeInCell(unsigned row, unsigned column) const;
    void drawItems(const ZNRMergePageSet::Items& items) const;

    ns::Ref<ZNRGraphic> prototype_;
    ns::Weak<ZNRGraphic> selected_;
    unsigned rows_ = 1, columns_ = 1;
    ns::Size spacing_{};
    int winding_ = 0;
    bool drawsPreview_ = true;
};
