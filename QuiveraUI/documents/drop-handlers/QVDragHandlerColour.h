#pragma once
// Takes a colour dragged onto graphics: the stroke or the fill of every
// graphic under the pointer (the whole selection over a selected one) takes
// it. Shift, or landing on an outline, prefers the stroke. Command held at the
// drop colours the text instead (Shift: its background).
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class ZNRGraphic;
namespace ns {
class Color;
}

class NS_EXPORT QVDragHandlerColour : public QVDragOperationHandler {
    NS_OBJECT(QVDragHandlerColour, QVDragOperationHandler)
    static void describeClass(ns::ClassBuilder<QVDragHandlerColour>& b);

    QV_PAGE_DROP_OPERATIONS

    // A graphic that takes no fill, or a preferred stroke, gets the stroke
    // colour; else the fill when it has one, the stroke when it has one, and
    // with neither a new fill (or stroke, as the graphic prefers) of the class's
    // default in the colour.
    void updateGraphicWithColour(ZNRGraphic* graphic, ns::Color* colour, bool preferringStrokeStyle);
    // The text colour, or with `background` the text's background colour,
    // of a graphic that has text; others stay as they are.
    void updateGraphicWithTextColour(ZNRGraphic* graphic, ns::Color* colour, bool background);

protected:
    QVDragHandlerColour();

private:
    // The graphics under the pointer whatever the keys held: the text-colour
    // mode comes with Command, which keeps ordinary targeting off graphics.
    ZNRGraphicList textColourTargetsAtLocation(ns::Point location, ZNRPageView* pageView) const;
};
