// Operation group "Dragging" of the blend editor: a colour dropped on the
// sample or the controls strip becomes a new stop there, one dropped on a
// chip recolours that stop (shown on the chip while it hovers); the new or
// recoloured stop ends highlighted.
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"

#include "appkit/Color+Pasteboard.h"
#include "appkit/ColorPanel.h"
#include "appkit/DragOperation.h"

using namespace ns;

namespace {
// The stop to highlight when the colour drag over an editor ends; one drag happens at a time.
unsigned nextHighlitChip = NotFound;
} // namespace

KLTBlendEditor::DropPlace KLTBlendEditor::dropPlaceOfPoint(Point point, unsigned* chip) const {
    Rect b = bounds();
    if (mouseInRect(point, sampleRectForBounds(b))) return DropPlace::Sample;
    if (unsigned index = chipAtPoint(point); index != NotFound) {
        if (chip) *chip = index;
        return DropPlace::Chip;
    }
    return mouseInRect(point, controlsRectForBounds(b)) ? DropPlace::Controls : DropPlace::None;
}

void KLTBlendEditor::draggingSetHighlightChip(DraggingInfo* info, unsigned index) {
    bool fromColorPanel = info && ns::isa<ColorPanel>(info->draggingSource());
    setHighlightChipUpdateColorPanel(index, !fromColorPanel);
}

unsigned KLTBlendEditor::draggingEntered(DraggingInfo* info) {
    nextHighlitChip = highlightChip_;
    return draggingUpdated(info);
}

unsigned KLTBlendEditor::draggingUpdated(DraggingInfo* info) {
    setHighlightChip(NotFound);
    if (!info) return DragOperationNone;
    unsigned chip = NotFound;
    switch (dropPlaceOfPoint(convertPointFromView(info->draggingLocation(), nullptr), &chip)) {
    case DropPlace::Sample:
    case DropPlace::Controls: return DragOperationCopy;
    case DropPlace::Chip:
        setHighlightChipUpdateColorPanel(chip, false);
        setHighlightChipColor(ColorFromPasteboard(info->draggingPasteboard()).get());
        return DragOperationMove;
    case DropPlace::None: break;
    }
    return DragOperationNone;
}

void KLTBlendEditor::draggingExited(DraggingInfo* info) {
    draggingSetHighlightChip(info, nextHighlitChip);
    // The hovering colour leaves with the drag, whichever chip the highlight returns to.
    setHighlightChipColor(nullptr);
}

bool KLTBlendEditor::performDragOperation(DraggingInfo* info) {
    Ref<Color> color = info ? ColorFromPasteboard(info->draggingPasteboard()) : Ref<Color>();
    nextHighlitChip = NotFound;
    setHighlightChip(NotFound);
    if (!color) return false;
    Point point = convertPointFromView(info->draggingLocation(), nullptr);
    unsigned chip = NotFound;
    switch (dropPlaceOfPoint(point, &chip)) {
    case DropPlace::Sample:
    case DropPlace::Controls:
        nextHighlitChip = insertChipWithColorAtPosition(color.get(), fractionalPositionOfX(point.x));
        return true;
    case DropPlace::Chip:
        setChipAtIndexColor(chip, color.get());
        nextHighlitChip = chip;
        return true;
    case DropPlace::None: break;
    }
    return false;
}

void KLTBlendEditor::concludeDragOperation(DraggingInfo* info) { draggingSetHighlightChip(info, nextHighlitChip); }
