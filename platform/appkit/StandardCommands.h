#pragma once
// The commands the platform's own classes carry out: the application's, the
// document controller's and documents', windows', the font manager's and the
// editing commands every text-taking responder answers. Their menu rows name
// these constants; a class of a higher layer that takes one of them (the page
// editor's cut:) binds the same constant.
#include "appkit/Command.h"
#include "appkit/FontManager.h"

namespace ns {

inline constexpr Command kHideApplication{"Hide %@", "hide:", "h"};
inline constexpr Command kTerminate{"Quit %@", "terminate:", "q"};

inline constexpr Command kNewDocument{"New", "newDocument:", "n"};
inline constexpr Command kOpenDocument{"Open...", "openDocument:", "o"};
inline constexpr Command kSaveDocument{"Save", "saveDocument:", "s"};
inline constexpr Command kSaveDocumentAs{"Save As...", "saveDocumentAs:", "S"};
inline constexpr Command kSaveDocumentTo{"Save To...", "saveDocumentTo:", "s",
                                         CommandKeyMask | AlternateKeyMask};
inline constexpr Command kRunPageLayout{"Page Setup...", "runPageLayout:", "P"};
inline constexpr Command kPrintDocument{"Print...", "printDocument:", "p"};

inline constexpr Command kPerformClose{"Close", "performClose:", "w"};
inline constexpr Command kPerformZoom{"Zoom Window", "performZoom:"};
inline constexpr Command kToggleToolbarShown{"Hide Toolbar", "toggleToolbarShown:"};
inline constexpr Command kRunToolbarCustomizationPalette{"Customize Toolbar...",
                                                         "runToolbarCustomizationPalette:"};

inline constexpr Command kUndo{"Undo", "undo:", "z"};
inline constexpr Command kRedo{"Redo", "redo:", "Z"};
inline constexpr Command kCut{"Cut", "cut:", "x"};
inline constexpr Command kCopy{"Copy", "copy:", "c"};
inline constexpr Command kPaste{"Paste", "paste:", "v"};
inline constexpr Command kSelectAll{"Select All", "selectAll:", "a"};
inline constexpr Command kDelete{nullptr, "delete:"};
// Key-binding commands that context menus offer too.
inline constexpr Command kDeleteBackward{nullptr, "deleteBackward:"};
inline constexpr Command kDeleteForward{nullptr, "deleteForward:"};
inline constexpr Command kInsertTab{nullptr, "insertTab:"};
inline constexpr Command kInsertBacktab{nullptr, "insertBacktab:"};

// The find panel's steps travel as the item's tag, which its receivers
// dispatch on. Find Next and Previous take K: G is the Arrange menu's Group
// and Ungroup.
inline constexpr Command kPerformFindPanelAction{"Find...", "performFindPanelAction:", "f", CommandKeyMask,
                                                 1};
inline constexpr Command kFindNext = kPerformFindPanelAction.variant("Find Next", 2, "k");
inline constexpr Command kFindPrevious = kPerformFindPanelAction.variant("Find Previous", 3, "K");
inline constexpr Command kUseSelectionForFind =
    kPerformFindPanelAction.variant("Use Selection for Find", 7, "e");
inline constexpr Command kShowGuessPanel{"Spelling...", "showGuessPanel:", ":"};
inline constexpr Command kCheckSpelling{"Check Spelling", "checkSpelling:", ";"};

// The font manager turns these into changeFont: for the first responder; the
// tag says which trait or step.
inline constexpr Command kOrderFrontFontPanel{"Show Fonts", "orderFrontFontPanel:", "t"};
inline constexpr Command kAddFontTrait{nullptr, "addFontTrait:"};
inline constexpr Command kBold = kAddFontTrait.variant("Bold", BoldFontMask, "b");
inline constexpr Command kItalic = kAddFontTrait.variant("Italic", ItalicFontMask, "i");
inline constexpr Command kModifyFont{nullptr, "modifyFont:"};
inline constexpr Command kBigger = kModifyFont.variant("Bigger", static_cast<long>(FontAction::SizeUp), "+");
inline constexpr Command kSmaller = kModifyFont.variant("Smaller", static_cast<long>(FontAction::SizeDown),
                                                        "-", CommandKeyMask | AlternateKeyMask);
inline constexpr Command kHeavier = kModifyFont.variant("Heavier", static_cast<long>(FontAction::Heavier));
inline constexpr Command kLighter = kModifyFont.variant("Lighter", static_cast<long>(FontAction::Lighter));
inline constexpr Command kOrderFrontColorPanel{"Show Colors", "orderFrontColorPanel:", "C"};

} // namespace ns
