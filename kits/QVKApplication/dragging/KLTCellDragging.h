#pragma once
// The messages by which a control drives dragging out of and into its cells
// (KLTCustomMatrix, KLTCustomBrowser); a cell takes part by answering them,
// whatever its class. KLTCustomBrowserCell answers all of them.
//
// Dragging out:
//   acceptsMouseDown:atPoint:inView: (event, point in the view, view) -> BOOL: a press there may start a drag
//   mouseDown:atPoint:inView: -> BOOL: a drag was made (NO: the control handles the click)
//   initiateDrag:fromLocation:inFrame:ofView: (event, image location, cell frame, view): runs the drag
//   terminateDrag: the drag pasteboard is given up
//   canDragOut, canDragOutFromCellBody -> BOOL
//   pasteboardTypes -> array; setDataForDragPasteboard: (pasteboard)
//   draggedImageWithFrame: (cell frame) -> image
// and, when the drag has ended, the cell tells its control view
//   draggedCell:endedAt:operation: (cell, screen point, operation done)
// Dragging in (each with the dragging info and the control):
//   canDragIn -> BOOL
//   draggingEntered:controlView:, draggingUpdated:controlView: -> operation
//   draggingExited:controlView:
//   prepareForDragOperation:controlView:, performDragOperation:controlView: -> BOOL
//   concludeDragOperation:controlView:
//
// The control tells its delegate, when it answers them,
//   cellWillPerformDragOperation:controlView: before a cell takes a drop and
//   cellDidConcludeDragOperation:controlView: after it took it.
namespace KLTCellDragging {
inline constexpr const char* acceptsMouseDown = "acceptsMouseDown:atPoint:inView:";
inline constexpr const char* mouseDown = "mouseDown:atPoint:inView:";
inline constexpr const char* draggedCellEnded = "draggedCell:endedAt:operation:";
inline constexpr const char* canDragIn = "canDragIn";
inline constexpr const char* pasteboardTypes = "pasteboardTypes";
inline constexpr const char* draggingEntered = "draggingEntered:controlView:";
inline constexpr const char* draggingUpdated = "draggingUpdated:controlView:";
inline constexpr const char* draggingExited = "draggingExited:controlView:";
inline constexpr const char* prepareForDragOperation = "prepareForDragOperation:controlView:";
inline constexpr const char* performDragOperation = "performDragOperation:controlView:";
inline constexpr const char* concludeDragOperation = "concludeDragOperation:controlView:";
inline constexpr const char* cellWillPerformDragOperation = "cellWillPerformDragOperation:controlView:";
inline constexpr const char* cellDidConcludeDragOperation = "cellDidConcludeDragOperation:controlView:";
} // namespace KLTCellDragging
