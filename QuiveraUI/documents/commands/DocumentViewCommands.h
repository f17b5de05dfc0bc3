/*
 * Holds each command as one constant: a title, the selector it sends and, where given, a key with
 * its modifiers. The selector is the link between the parts: the page and grid actions are
 * registered under the same strings, and the validators are bound through these constants. A
 * selector changed here must therefore change where its action is registered too.
 */
#pragma once
// The commands a document view carries out (ZNRDocumentView's page, grid and
// view actions): pages added, moved between and removed, the grid, the
// tiling, the export of the page's graphics. Bound with their validators in
// ZNRDocumentView+MenuValidation.cpp.
#include "appkit/Command.h"

inline constexpr ns::Command kAddPage{"Add Page", "addPage:", "n", ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kInsertPage{"Insert Page", "insertPage:", "i",
                                         ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kDuplicatePage{"Duplicate Page", "duplicatePage:", "d",
                                            ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kDeletePage{"Delete Page", "deletePage:"};
inline constexpr ns::Command kCutPage{"Cut Page", "cutPage:"};
inline constexpr ns::Command kCopyPage{"Copy Page", "copyPage:"};
inline constexpr ns::Command kPastePage{"Paste Page", "pastePage:"};
inline constexpr ns::Command kSelectFirstPage{"First Page", "selectFirstPage:"};
inline constexpr ns::Command kSelectPreviousPage{"Previous Page", "selectPreviousPage:", "[",
                                                 ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kSelectNextPage{"Next Page", "selectNextPage:", "]",
                                             ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kSelectLastPage{"Last Page", "selectLastPage:"};
// Works as a toggle although it is named as a setter: the validator puts the check mark on the
// item, and the action sets the opposite of that mark.
inline constexpr ns::Command kSetTilePagesVertically{"Tile Pages Vertically", "setTilePagesVertically:"};
inline constexpr ns::Command kToggleGridEnabled{"Snap to Grid", "toggleGridEnabled:", "g",
                                                ns::CommandKeyMask | ns::AlternateKeyMask};
// Gives a key but no modifiers, so it takes the default ones, unlike the command above.
inline constexpr ns::Command kToggleGridVisible{"Show Grid", "toggleGridVisible:", "'"};
inline constexpr ns::Command kEditGridRegion{"Edit Grid Region", "editGridRegion:"};
// By AppKit's rule for key equivalents a capital letter implies Shift.
inline constexpr ns::Command kExportGraphics{"Export Graphics...", "exportGraphics:", "E"};
