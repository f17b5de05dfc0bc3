#pragma once
// The cell of a line-symbol table: draws the row's symbol as it ends a line
// (at the right for the head table, pointing right) or starts it (at the
// left, pointing left), and the "None" entry as text.
#include "appkit/Cell.h"

class NS_EXPORT QVLineSymbolCell : public ns::Cell {
    NS_OBJECT(QVLineSymbolCell, ns::Cell)
    static void describeClass(ns::ClassBuilder<QVLineSymbolCell>& b);

    // The localised "None", fetched once.
    static const std::string& symbolNameForNoSymbol();
    bool isHead() const { return isHead_; }
    void setIsHead(bool flag) { isHead_ = flag; }
    void drawInteriorWithFrame(ns::Rect frame, ns::View* view) override;
    ns::Ref<ns::Object> copy() const override { return ns::make<QVLineSymbolCell>(*this); }

    // How the symbols are laid in a cell.
    static constexpr float symbolInset = 4.0f;
    static constexpr float symbolScale = 0.15f;
    static constexpr float symbolStrokeWidth = 5.0f;

protected:
    QVLineSymbolCell() { setType(ns::ImageCellType); }
    QVLineSymbolCell(const QVLineSymbolCell&) = default;

private:
    bool isHead_ = false;
};
