/*
 * Puts a merge token into graphics or makes a new box for it. The token's value class decides both
 * the targets and the change: image tokens look for image graphics, other tokens for text
 * graphics. The drag and the drop each read the token from the pasteboard and find targets through
 * targetsForToken, so both follow the same rule. The drop leaves an inspector name behind, which
 * concludeDragOperation uses afterwards.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeToken.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDragHandlerMergeToken)

using namespace ns;

void QVDragHandlerMergeToken::describeClass(ClassBuilder<QVDragHandlerMergeToken>& b) {
    b.method("updateGraphics:withMergeToken:", &QVDragHandlerMergeToken::updateGraphicsWithMergeToken);
}

QVDragHandlerMergeToken::QVDragHandlerMergeToken()
    : QVDragOperationHandler(
          {.name = "Merge Token handler", .priority = 100, .validDuringGraphicEditing = false}) {
    addPasteboardType(QuiveraEngineMergeTokenPasteboardType);
}

ZNRGraphicList QVDragHandlerMergeToken::targetsForToken(ZNRMergeToken* token, Point location, ZNRPageView* pageView) {
    return token->hasImageValueClass() ? targetImageGraphicsAtLocation(location, pageView)
                                       : targetTextGraphicsAtLocation(location, pageView);
}

DragOperation QVDragHandlerMergeToken::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView, Point location) {
    // Cleared at each move, before any test can return, so that a name left by an earlier drop
    // does not carry over into this drag.
    setInspectorToSelect({});
    // The layer must accept rectangles because a drop that meets no target adds one. The test
    // comes first and so also applies over graphics that could take the token.
    if (!QVSelectedLayerAcceptsGraphicsOfClass(pageView, ZNRRectangle::classObject()) ||
        !QVLocationIsInsideKeyGraphic(pageView, location) || offeredType(info).empty())
        return DragOperationNone;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(info->draggingPasteboard());
    if (!token) return DragOperationNone;
    return QVHighlightTargetsOrKeyGraphic(this, targetsForToken(token.get(), location, pageView), pageView,
                                          DragOperationCopy);
}

bool QVDragHandlerMergeToken::performDragOperation(DraggingInfo* info, ZNRDocument* document, ZNRPageEditorView* pageView) {
    if (!pageView || !document || offeredType(info) != QuiveraEngineMergeTokenPasteboardType)
        return false;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(info->draggingPasteboard());
    if (!token) return false;
    const Point location = QVDraggingLocationInView(info, pageView);
    ZNRGraphicList targets = targetsForToken(token.get(), location, pageView);
    UndoManager* undoManager = document->undoManager();
    if (!targets.empty()) {
        updateGraphicsWithMergeToken(targets, token.get());
        // The targets become the selection after they have changed, and the notification follows,
        // so whoever hears it finds both the new contents and the new selection.
        pageView->setSelectedGraphics(targets);
        document->postDidChangeSelectionNotificationWithUserInfo(nullptr);
        QVNameDropAction(undoManager, "drop merge token on %@", "drop merge token on graphics", targets);
    } else {
        Ref<ZNRPlainRectangle> shape =
            ZNRPlainRectangle::shapeWithMergeToken(token.get(), QVKeyGraphicBounds(pageView).size.width);
        pageView->addGraphic(shape.get());
        shape->setOriginAtLocation(location, pageView);
        shape->growToGrid();
        // Selected once in place: the selection redraws it where it landed,
        // which the move alone leaves undrawn.
        pageView->setSelectedGraphic(shape.get());
        undoManager->setActionName(QVDragHandlersString("drop merge token"));
    }
    // Selected when the drop concludes, and only when an inspector has the name.
    setInspectorToSelect(token->hasImageValueClass() ? "Shape Content Inspector" : "Token Formatter Inspector");
    return true;
}

void QVDragHandlerMergeToken::concludeDragOperation(DraggingInfo*) {
    // Relies on the name set at the end of a successful performDragOperation. If that returned
    // early, the name is still the empty one from draggingUpdated.
    selectInspectorIfNeeded();
}

void QVDragHandlerMergeToken::updateGraphicsWithMergeToken(const ZNRGraphicList& graphics, ZNRMergeToken* token) {
    if (!token) return;
    for (const auto& graphic : graphics) {
        if (token->hasImageValueClass()) {
            auto* image = dynamicCast<ZNRImageGraphic>(graphic.get());
            // One unsuitable graphic does not stop the rest: it is skipped with its beep and the
            // loop goes on. In the text branch a graphic that is not a shape is skipped silently.
            if (!image) {
                Beep();
                continue;
            }
            image->setImageToken(token);
            // Replaces whatever scaling the graphic had, so the picture is fitted in proportion
            // whatever image the token later stands for.
            image->setImageScaling(ZNRImageScaleProportionallyUpOrDown);
        } else if (auto* shape = dynamicCast<ZNRShape>(graphic.get())) {
            // The token takes the place of the whole text, dressed as the text was.
            AttributedString* text = shape->attributedString();
            // Only the first character's attributes count: if just the first letter was bold, the
            // whole token becomes bold. The length is tested first because empty text has no index
            // 0; the token then gets null attributes. They are read before the new text is set,
            // since they belong to the old one.
            Dictionary* attributes = text && text->length() > 0 ? text->attributesAtIndex(0) : nullptr;
            shape->setAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token, attributes).get());
        }
    }
}
