#pragma once
// A cell answers `canBeReordered` (BOOL) to say whether the user may drag
// its row to another place of a reorderable browser; cells that do not
// answer may be moved.
namespace KLTCellReordering {
inline constexpr const char* canBeReordered = "canBeReordered";
} // namespace KLTCellReordering
