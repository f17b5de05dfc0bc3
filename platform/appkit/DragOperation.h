#pragma once
// What a drop may do with the dragged data: the source offers a mask of
// these, the destination answers the ones it would do.
#include <climits>

namespace ns {

using DragOperation = unsigned;
inline constexpr DragOperation DragOperationNone = 0;
inline constexpr DragOperation DragOperationCopy = 1;
inline constexpr DragOperation DragOperationLink = 2;
inline constexpr DragOperation DragOperationGeneric = 4;
inline constexpr DragOperation DragOperationPrivate = 8;
inline constexpr DragOperation DragOperationMove = 16;
inline constexpr DragOperation DragOperationDelete = 32;
inline constexpr DragOperation DragOperationEvery = UINT_MAX;

} // namespace ns
