/*
 * Prepares the table's symbol column for one end of a line: a cell that draws symbols, a header
 * title and a knob picture beside it. The head and tail setups run the same code with a flag that
 * picks the cell's direction, the title and the knob.
 */
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableView.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/styles/style-editor/QVLineSymbolCell.h"

#include "QuiveraEngine/graphics/ZNRKnobbie.h"
#include "appkit/Image.h"
#include "appkit/TableColumn.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVLineSymbolTableView)

using namespace ns;

void QVLineSymbolTableView::describeClass(ClassBuilder<QVLineSymbolTableView>& b) {
    NS_METHODS(b, configureForSymbols, configureForHeadSymbols, configureForTailSymbols);
}

void QVLineSymbolTableView::configureForSymbols() {
    setAllowsColumnReordering(false);
    setRowHeight(symbolRowHeight);
}

namespace {

// The knob the page shows on a line's end point (filled) or start point (hollow).
Ref<Image> lineSymbolKnobImage(bool endPoint) {
    // The knob class's largest image size, with the knob drawn at its centre.
    Size size = metaclassCast<ZNRKnobbie>(ZNRKnobbie::classObject())->maxImageSize();
    Ref<Image> image = make<Image>(size);
    image->lockFocus();
    ZNRKnobbie::drawAtPoint(Point{size.width / 2, size.height / 2}, 1.0f, endPoint);
    image->unlockFocus();
    return image;
}

} // namespace

void QVLineSymbolTableView::configureSymbolColumn(bool head) {
    configureForSymbols();
    TableColumn* column = tableColumnWithIdentifier(String::with("symbol").get());
    // Without that column, only the row height and the fixed column order have been set.
    if (!column) return;
    Ref<QVLineSymbolCell> cell = make<QVLineSymbolCell>();
    // Set before the column is given the cell, so the cell arrives with its direction already
    // chosen.
    cell->setIsHead(head);
    column->setDataCell(cell.get());
    column->headerCell()->setStringValue(head ? QVLocalizedString("Head", "Inspectors", "")
                                              : QVLocalizedString("Tail", "Inspectors", ""));
    // Both knobs are drawn on the first call that gets this far, whichever end it is for, and are
    // then shared by later tables.
    static Ref<Image> endKnob = lineSymbolKnobImage(true);
    static Ref<Image> startKnob = lineSymbolKnobImage(false);
    setIndicatorImage(head ? endKnob.get() : startKnob.get(), column);
}
