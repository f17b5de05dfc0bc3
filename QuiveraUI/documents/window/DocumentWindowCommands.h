#pragma once
// The commands a document window and its controller carry out, and the
// document's own (printing merged, the colour-change mode): zoom, rulers,
// window sizing, undo history, find and spelling, page layout.
#include "appkit/Command.h"

inline constexpr ns::Command kNewDocumentWindow{"New Window", "newDocumentWindow:", "N"};
inline constexpr ns::Command kRunDocumentPageLayout{"Paper Size...", "runDocumentPageLayout:"};
inline constexpr ns::Command kPrintMergedDocument{"Merge Print...", "printMergedDocument:"};
inline constexpr ns::Command kPrintWindow{"Print Window", "printWindow:"};
inline constexpr ns::Command kCloseDocument{nullptr, "closeDocument:"};
inline constexpr ns::Command kRemoveAllUndoActions{"Discard All Undo Actions", "removeAllUndoActions:"};

inline constexpr ns::Command kZoomIn{"Zoom In", "zoomIn:", "="};
inline constexpr ns::Command kZoomOut{"Zoom Out", "zoomOut:", "-"};
inline constexpr ns::Command kZoomActualSize{"Actual Size", "zoomActualSize:", "0"};
inline constexpr ns::Command kZoomToFitPage{"Fit Page", "zoomToFitPage:", "9"};
inline constexpr ns::Command kZoomToFitDocument{"Fit All", "zoomToFitDocument:", "9",
                                                ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kSetDocumentZoom{"Zoom...", "setDocumentZoom:"};
// [ and ] order graphics (Arrange); the zoom history takes their Shift forms with Alt.
inline constexpr ns::Command kZoomToPrevious{"Previous Zoom", "zoomToPrevious:", "{",
                                             ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kZoomToNext{"Next Zoom", "zoomToNext:", "}",
                                         ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kToggleRuler{"Show Rulers", "toggleRuler:", "R"};
inline constexpr ns::Command kToggleHorizontalRuler{"Show Horizontal Ruler", "toggleHorizontalRuler:", "r"};
inline constexpr ns::Command kToggleVerticalRuler{"Show Vertical Ruler", "toggleVerticalRuler:", "r",
                                                  ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kSizeWindowToPage{"Fit Window to Page", "sizeWindowToPage:", "p",
                                               ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kSizeWindowToDocument{"Fit Window to Document", "sizeWindowToDocument:", "P",
                                                   ns::CommandKeyMask | ns::AlternateKeyMask};

// The document's colour-change mode: which colour of the selection the colour panel sets; the tag is the
// mode.
inline constexpr ns::Command kSetChangeColorMode{nullptr, "setChangeColorMode:"};
inline constexpr ns::Command kChangeColorNone = kSetChangeColorMode.variant("- None -", 0);
inline constexpr ns::Command kChangeColorMain = kSetChangeColorMode.variant("Main", 1);
inline constexpr ns::Command kChangeColorStroke = kSetChangeColorMode.variant("Stroke", 2);
inline constexpr ns::Command kChangeColorFill = kSetChangeColorMode.variant("Fill", 3);
inline constexpr ns::Command kChangeColorShadow = kSetChangeColorMode.variant("Shadow", 4);
inline constexpr ns::Command kChangeColorText = kSetChangeColorMode.variant("Text", 5);
inline constexpr ns::Command kChangeColorTextBackground = kSetChangeColorMode.variant("Text Background", 6);
