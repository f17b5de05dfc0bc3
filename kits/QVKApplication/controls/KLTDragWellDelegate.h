#pragma once
// What a drag well asks its delegate, by selector; every message is optional.
//
// As a drag source:
//   dragWellSendTypes: (well) -> array of pasteboard types; none: no drag starts
//   dragWell:setDataForTypes: (well, pasteboard) -> BOOL; NO: no drag starts
//   dragWell:draggingSourceOperationMaskForLocal: (well, BOOL) -> operations; copy when not answered
//   dragWell:draggedImageEndedWithOperation: (well, operation) after the drag ends
// As a drop target:
//   dragWellReceiveTypes: (well) -> array of the types the well registers for
//   dragWell:dragOperation: (well, dragging info) -> the operation offered; none when not answered
//   dragWell:getDataForTypes: (well, pasteboard) -> BOOL: the delegate took the drop
//   dragWellDidConcludeDragOperation: (well) after a drop was taken

namespace KLTDragWellDelegate {
inline constexpr const char* sendTypes = "dragWellSendTypes:";
inline constexpr const char* setDataForTypes = "dragWell:setDataForTypes:";
inline constexpr const char* sourceOperationMask = "dragWell:draggingSourceOperationMaskForLocal:";
inline constexpr const char* draggedImageEnded = "dragWell:draggedImageEndedWithOperation:";
inline constexpr const char* receiveTypes = "dragWellReceiveTypes:";
inline constexpr const char* dragOperation = "dragWell:dragOperation:";
inline constexpr const char* getDataForTypes = "dragWell:getDataForTypes:";
inline constexpr const char* didConcludeDragOperation = "dragWellDidConcludeDragOperation:";
} // namespace KLTDragWellDelegate
