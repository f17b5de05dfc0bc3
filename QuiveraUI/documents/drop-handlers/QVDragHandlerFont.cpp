/*
 * Gives a dragged font to graphics. During the drag the user graphics at the pointer are
 * highlighted; at the drop targetGraphicsWithTextAtLocation picks the ones to change and
 * updateGraphicWithFont changes them one by one. The font is read only at the drop.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerFont.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Font.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDragHandlerFont)

using namespace ns;

void QVDragHandlerFont::describeClass(ClassBuilder<QVDragHandlerFont>& b) {
    b.initialize(+[] { classObject()->setVersion(1); });
    b.method("updateGraphic:withFont:", &QVDragHandlerFont::updateGraphicWithFont)
        .method("targetGraphicsWithTextAtLocation:inPageView:", &QVDragHandlerFont::targetGraphicsWithTextAtLocation);
}

QVDragHandlerFont::QVDragHandlerFont()
    : QVDragOperationHandler({.name = "Font handler", .priority = 100, .validDuringGraphicEditing = false}) {
    addPasteboardType(KLTFontPasteboardType);
}

DragOperation QVDragHandlerFont::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    if (!QVLocationIsInsideKeyGraphic(pageView, location)) return DragOperationNone;
    if (offeredType(info).empty()) return DragOperationNone;
    // Text is not asked about here: the highlight goes by graphic type alone, and the choice by
    // text is made at the drop.
    ZNRGraphicList targets = targetGraphicsOfType(ZNRGraphicTypeUser, location, pageView);
    if (targets.empty()) return DragOperationNone;
    updateHighlightWithGraphics(targets, pageView);
    return DragOperationGeneric;
}

bool QVDragHandlerFont::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView) {
    if (!pageView || offeredType(info).empty()) return false;
    ZNRGraphicList graphics = targetGraphicsWithTextAtLocation(QVDraggingLocationInView(info, pageView), pageView);
    Ref<Font> font = KLTFontFromPasteboard(info->draggingPasteboard());
    // The targets have been gathered by now but not altered, so a pasteboard without a readable
    // font leaves the page as it was.
    if (!font) return false;
    for (const auto& graphic : graphics) updateGraphicWithFont(graphic.get(), font.get());
    QVNameDropAction(pageView->undoManager(), "drop font on %@", "drop font on graphics", graphics);
    return true;
}

void QVDragHandlerFont::updateGraphicWithFont(ZNRGraphic* graphic, Font* font) {
    // Sent by selector, so a graphic class takes part by answering setFont: and needs no common
    // type here. A graphic that does not answer it is passed over.
    if (graphic && graphic->respondsToSelector("setFont:")) graphic->performSelector("setFont:", font);
}

ZNRGraphicList QVDragHandlerFont::targetGraphicsWithTextAtLocation(Point location, ZNRPageView* pageView) {
    ZNRGraphicList found;
    for (const auto& graphic : targetGraphicsAtLocation(location, pageView)) {
        auto* shape = dynamicCast<ZNRShape>(graphic.get());
        // A shape with text counts even if it refuses a new attributed string. A container counts
        // without any text of its own; whether it then gets the font depends on its answering
        // setFont:.
        const bool holdsText = graphic->canSetAttributedString() || (shape && shape->attributedString()) ||
                               graphic->isContainer();
        if (holdsText && graphic->isSelectable()) found.push_back(graphic);
    }
    return found;
}
