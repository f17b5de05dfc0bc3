#pragma once
// The palette's grid: cells made from a tool-box cell, one selected at a
// time. A click on the selected cell sticks or unsticks it; a click on
// another cell leaves the new one unstuck. It never takes the keyboard.
#include "appkit/Color.h"
#include "appkit/Matrix.h"

class NS_EXPORT QVToolBoxMatrix : public ns::Matrix {
    NS_OBJECT(QVToolBoxMatrix, ns::Matrix)
    static void describeClass(ns::ClassBuilder<QVToolBoxMatrix>& b);

    void awakeFromNib();
    bool acceptsFirstResponder() override { return false; }
    void mouseDown(ns::Event* event) override;
    // A stuck selected cell is unstuck first; selecting the selected cell changes nothing.
    bool selectCell(ns::Cell* cell) override;
    // Lays the cells out in reading order as rows x columns (more rows when
    // they would not all fit); places left over get new cells, and the
    // selection stays with its cell.
    void layOutCells(const std::vector<ns::Ref<ns::Cell>>& cells, long rows, long columns);
    // Every cell, in reading order.
    std::vector<ns::Ref<ns::Cell>> cellList() const;

protected:
    QVToolBoxMatrix() = default;
    explicit QVToolBoxMatrix(ns::Rect frame) : ns::Matrix(frame) {}
};
