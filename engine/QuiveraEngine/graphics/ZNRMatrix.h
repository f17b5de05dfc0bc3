#pragma once
// One prototype graphic repeated in rows and columns with a spacing between
// cells. The prototype sits in the first cell (bottom left); editing it
// changes every cell. Unmaking the matrix gives a copy of it per cell. The
// prototype is the matrix's one member, so pages treat a matrix as a group.
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"

class NS_EXPORT ZNRMatrix : public ZNRGraphicGroup {
    NS_OBJECT(ZNRMatrix, ZNRGraphicGroup)
public:
    struct NS_EXPORT Meta : ZNRGraphicGroup::Meta {
        virtual unsigned maxCount() const { return 100; }
        virtual float maxSpacing() const { return 1000; }
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRMatrix>& b);
    // A one-cell matrix of `graphic`, which leaves its container.
    static ns::Ref<ZNRMatrix> matrixWithGraphic(ZNRGraphic* graphic);

    ZNRGraphic* prototype() const { return numberOfGraphics() ? graphicAtIndex(0) : nullptr; }
    // The first graphic put in becomes the prototype; a second raises
    // NSInvalidArgumentException.
    void insertGraphic(ZNRGraphic* graphic, std::size_t index) override;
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
    std::string summaryDescription() const override;

    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRMatrix>(*this); }

protected:
    ZNRMatrix() = default;
    ZNRMatrix(const ZNRMatrix& other);
    ns::Ref<ns::BezierPath> constructPath() const override;
    void drawContents() const override;
    void fitToGraphics() override;

private:
    unsigned rows_ = 1, columns_ = 1;
    ns::Size spacing_{};
    int winding_ = 0;
    bool drawsPreview_ = true;
};
