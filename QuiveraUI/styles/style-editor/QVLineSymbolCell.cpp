/*
 * Fills the cell's background, then draws the line symbol held as the object value, or the
 * no-symbol text when there is none. The head flag picks both the edge and the direction of the
 * symbol, while the highlighted and enabled states pick the colours.
 */
#include "QuiveraUI/styles/style-editor/QVLineSymbolCell.h"

#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

#include <cmath>

NS_DEFINE_CLASS(QVLineSymbolCell)

using namespace ns;

void QVLineSymbolCell::describeClass(ClassBuilder<QVLineSymbolCell>& b) {
    NS_METHODS(b, isHead, setIsHead)
        .classMethod("symbolNameForNoSymbol", +[] { return QVLineSymbolCell::symbolNameForNoSymbol(); });
}

const std::string& QVLineSymbolCell::symbolNameForNoSymbol() {
    // Looked up on the first call and kept, so the returned reference stays valid.
    static const std::string name = QVLocalizedString("Name for No Symbol", "Inspectors", "None");
    return name;
}

void QVLineSymbolCell::drawInteriorWithFrame(Rect frame, View* view) {
    // Only logged; drawing goes on in whichever view has the focus.
    if (view != View::focusView()) logMessage("Not focusView");
    (isHighlighted() ? Color::selectedControlColor() : Color::controlBackgroundColor())->set();
    RectFill(frame);
    auto* symbol = dynamicCast<ZNRLineSymbol>(objectValue());
    if (symbol && !symbol->isNoneSymbol()) {
        GraphicsContext::saveGraphicsState();
        // Rounded down to a whole coordinate: a frame at 16 with height 17 has its middle at 24.5
        // and gives 24.
        float y = std::floor(frame.origin.y + frame.size.height * 0.5f);
        Point at = isHead_ ? Point{MaxX(frame) - symbolInset, y} : Point{MinX(frame) + symbolInset, y};
        Ref<Color> ink = isEnabled() ? Color::textColor() : Color::disabledControlTextColor();
        // The angle is in radians: 0 for a head, half a turn for a tail.
        symbol->drawAtPoint(at, isHead_ ? 0.0f : 3.1415927f, ink.get(), symbolScale, symbolStrokeWidth, nullptr);
        GraphicsContext::restoreGraphicsState();
    } else {
        // The no-symbol entry always stands in the first row.
        drawAtPointWithAttributes(symbolNameForNoSymbol(), Point{2.0f, 2.0f}, nullptr);
    }
}
