/*
 * Recolours graphics from a dragged colour. While the drag moves, draggingUpdated checks the
 * place, the offered type and the targets, and highlights them; it does not read the colour. The
 * drop works out its targets afresh from its own location, reads the colour, and lets the modifier
 * keys held at that moment choose between text and style. Each target then goes through
 * updateGraphicWithTextColour or updateGraphicWithColour, and the undo action is named after the
 * changes.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerColour.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDragHandlerColour)

using namespace ns;

void QVDragHandlerColour::describeClass(ClassBuilder<QVDragHandlerColour>& b) {
    b.initialize(+[] { classObject()->setVersion(1); });
    b.method("updateGraphic:withColour:preferringStrokeStyle:", &QVDragHandlerColour::updateGraphicWithColour)
        .method("updateGraphic:withTextColour:background:", &QVDragHandlerColour::updateGraphicWithTextColour);
}

QVDragHandlerColour::QVDragHandlerColour()
    : QVDragOperationHandler(
          {.name = "Colour handler", .priority = 100, .validDuringGraphicEditing = false}) {
    addPasteboardType(NSColorPboardType);
}

DragOperation QVDragHandlerColour::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    if (!QVLocationIsInsideKeyGraphic(pageView, location)) return DragOperationNone;
    if (offeredType(info).empty()) return DragOperationNone;
    ZNRGraphicList targets = targetGraphicsAtLocation(location, pageView);
    if (targets.empty()) return DragOperationNone;
    updateHighlightWithGraphics(targets, pageView);
    return DragOperationGeneric;
}

bool QVDragHandlerColour::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView) {
    if (!pageView || offeredType(info).empty()) return false;
    // A pasteboard that offers the type may still yield no colour. Returning here comes before any
    // graphic has been touched.
    Ref<Color> colour = ColorFromPasteboard(info->draggingPasteboard());
    if (!colour) return false;
    const unsigned keys = QVCurrentModifierFlags();
    const bool shift = keys & ShiftKeyMask;
    const Point location = QVDraggingLocationInView(info, pageView);
    if (keys & CommandKeyMask) {
        ZNRGraphicList targets = textColourTargetsAtLocation(location, pageView);
        for (const auto& graphic : targets) updateGraphicWithTextColour(graphic.get(), colour.get(), shift);
        QVNameDropAction(pageView->undoManager(), "drop text color on %@", "drop text color on graphics", targets);
    } else {
        ZNRGraphicList targets = targetGraphicsAtLocation(location, pageView);
        // One decision serves the whole drop. Without Shift, only the graphic from
        // targetGraphicAtLocation is tested for an outline hit, and the answer holds for every
        // target: with three selected shapes and a drop on the outline of one, all three are asked
        // to take the stroke colour.
        bool preferStroke = shift;
        if (!preferStroke)
            if (ZNRGraphic* graphic = targetGraphicAtLocation(location, pageView))
                preferStroke = graphic->strokePathIsHitByPoint(graphic->convertPointFromBase(location),
                                                               pageView->viewScale());
        for (const auto& graphic : targets) updateGraphicWithColour(graphic.get(), colour.get(), preferStroke);
        QVNameDropAction(pageView->undoManager(), "drop style color on %@", "drop style color on graphics", targets);
    }
    removeHighlightsInPageView(pageView);
    return true;
}

void QVDragHandlerColour::updateGraphicWithColour(ZNRGraphic* graphic, Color* colour, bool preferringStrokeStyle) {
    if (!graphic || !colour) return;
    // The order of the tests decides. A shape with both fill and stroke has only its fill
    // recoloured, and one with a stroke alone keeps its empty inside instead of gaining a fill. A
    // graphic that takes no fill gets the stroke call even if it has no stroke yet.
    if (!graphic->acceptsFillStyles() || preferringStrokeStyle) return graphic->setStrokeStyleColour(colour);
    if (graphic->hasFillStyle()) return graphic->setFillStyleColour(colour);
    if (graphic->hasStrokeStyle()) return graphic->setStrokeStyleColour(colour);
    // Nothing to recolour: the colour comes as a style of its own.
    auto* meta = metaclassCast<ZNRGraphic>(graphic->isa());
    // The defaults come from the graphic's runtime class, not from ZNRGraphic itself. A class
    // without a default style leaves the graphic unchanged.
    Ref<ZNRGraphicStyle> style = graphic->prefersFillStyles() ? meta->defaultFillStyle() : meta->defaultStrokeStyle();
    if (style) graphic->addStyle(style->styleWithInk(colour).get());
}

void QVDragHandlerColour::updateGraphicWithTextColour(ZNRGraphic* graphic, Color* colour, bool background) {
    auto* shape = dynamicCast<ZNRShape>(graphic);
    if (!shape) return;
    if (background)
        shape->setTextBackgroundColor(colour);
    else
        shape->setTextColor(colour);
}

ZNRGraphicList QVDragHandlerColour::textColourTargetsAtLocation(Point location, ZNRPageView* pageView) const {
    // The selection is asked first, so a drop on one of several selected graphics reaches them
    // all, while one outside the selection is coloured alone.
    if (pageView->selectedGraphicAtLocation(location)) return pageView->selectedGraphics();
    if (ZNRGraphic* graphic = pageView->selectableGraphicAtLocation(location)) return {Ref<ZNRGraphic>(graphic)};
    return {};
}
