/*
 * Holds a table of compile-time constants, each pairing a selector with an optional title, key and
 * modifier mask, so that menus and the page editor name a command the same way. No behaviour lives
 * here: the selector string is what links an entry to the member that carries it out. Three
 * entries, for rotating, reflecting and mirroring, serve as bases from which titled variants with
 * a tag are derived. Being inline, the constants can be included in many source files and remain
 * one object each.
 */
#pragma once
// The commands a page editor carries out (ZNRPageEditorView): arranging,
// grouping, rotating and ordering the selection, its layers and prototypes,
// and the text attributes of the selected shapes. The page editor binds them
// to its members and validators (ZNRPageEditorView+MenuValidation.cpp); the
// menus name these constants.
#include "appkit/Command.h"

// Selectors are plain strings, so the compiler can't catch a misspelt one: the name and its
// trailing colon, which marks the one argument, must match the binding exactly.
inline constexpr ns::Command kGroup{"Group", "group:", "g"};
// Only the case of the letter separates this key from the one for grouping. AppKit reads a capital
// key equivalent as including Shift, so folding the case would make the two collide.
inline constexpr ns::Command kUngroup{"Ungroup", "ungroup:", "G"};
inline constexpr ns::Command kMakeConditionalGroup{"Make Conditional Group", "makeConditionalGroup:"};
inline constexpr ns::Command kMatrixPrototype{"Make Matrix", "matrixPrototype:"};
// The four ordering keys form two pairs: square brackets move by one step, curly brackets go all
// the way. On a US keyboard the curly ones are the shifted square ones.
inline constexpr ns::Command kBringToFront{"Bring to Front", "bringToFront:", "}"};
inline constexpr ns::Command kBringForward{"Bring Forward", "bringForward:", "]"};
inline constexpr ns::Command kSendBackward{"Send Backward", "sendBackward:", "["};
inline constexpr ns::Command kSendToBack{"Send to Back", "sendToBack:", "{"};

inline constexpr ns::Command kAlignSelectionTopInRow{"Tops in Row", "alignSelectionTopInRow:"};
inline constexpr ns::Command kAlignSelectionCenterInRow{"Centers in Row", "alignSelectionCenterInRow:"};
inline constexpr ns::Command kAlignSelectionBottomInRow{"Bottoms in Row", "alignSelectionBottomInRow:"};
inline constexpr ns::Command kAlignSelectionLeftInColumn{"Left in Column", "alignSelectionLeftInColumn:"};
inline constexpr ns::Command kAlignSelectionCenterInColumn{"Center in Column",
                                                           "alignSelectionCenterInColumn:"};
inline constexpr ns::Command kAlignSelectionRightInColumn{"Right in Column", "alignSelectionRightInColumn:"};
inline constexpr ns::Command kDistributeSelectionWidths{"Distribute Widths", "distributeSelectionWidths:"};
inline constexpr ns::Command kDistributeSelectionHeights{"Distribute Heights", "distributeSelectionHeights:"};
inline constexpr ns::Command kCenterSelectionHorizontally{"Center Horizontally",
                                                          "centerSelectionHorizontally:"};
inline constexpr ns::Command kCenterSelectionVertically{"Center Vertically", "centerSelectionVertically:"};

// Titles from here down to the equal size are fragments that make sense under a parent menu's
// heading; shown alone, they don't say what is being made equal.
inline constexpr ns::Command kSizeSelectionToEqualWidth{"Equal Width", "sizeSelectionToEqualWidth:"};
inline constexpr ns::Command kSizeSelectionToEqualHeight{"Equal Height", "sizeSelectionToEqualHeight:"};
inline constexpr ns::Command kSizeSelectionToEqualSize{"Equal Size", "sizeSelectionToEqualSize:"};
inline constexpr ns::Command kSizeToFit{"Size to Fit", "sizeToFit:"};
inline constexpr ns::Command kSizeToGrid{"Size to Grid", "sizeToGrid:"};
inline constexpr ns::Command kAlignToGrid{"Align to Grid", "alignToGrid:"};
inline constexpr ns::Command kMoveToVisible{"Move to Visible", "moveToVisible:"};

// Turns and reflections take their degrees from the item's tag.
inline constexpr ns::Command kRotate{nullptr, "rotate:"};
// Variants share the base's selector and differ in title and tag, so the base must be declared
// first. The tag counts degrees in one direction, to the left: 90 is a quarter turn.
inline constexpr ns::Command kRotateLeft = kRotate.variant("Rotate 90° Left", 90);
// A right turn is expressed as the rest of a full left turn, 360 - 90 = 270. One left and one
// right turn add up to 90 + 270 = 360, which is back at the start.
inline constexpr ns::Command kRotateRight = kRotate.variant("Rotate 90° Right", 270);
inline constexpr ns::Command kRotateHalfTurn = kRotate.variant("Rotate 180°", 180);
// This has its own selector and sets no angle here, so it can't be swapped for a variant of the
// relative turns above.
inline constexpr ns::Command kRotateTo{"Reset Rotation", "rotateTo:"};
inline constexpr ns::Command kRotateSelectionUsingRotationTool{"Rotate...",
                                                               "rotateSelectionUsingRotationTool:"};
inline constexpr ns::Command kReflect{nullptr, "reflect:"};
inline constexpr ns::Command kFlipHorizontally = kReflect.variant("Flip Horizontally", 90);
// Zero is a real angle here, not a missing one. Code that handles this selector must not treat a
// tag of 0 as unset, or this command would be lost while the 90 one still worked.
inline constexpr ns::Command kFlipVertically = kReflect.variant("Flip Vertically", 0);
// Mirroring uses the same two tags as reflecting, 90 and 0, but a different selector, so the tag
// alone doesn't tell the two operations apart.
inline constexpr ns::Command kMirror{nullptr, "mirror:"};
inline constexpr ns::Command kMirrorHorizontally = kMirror.variant("Mirror Horizontally", 90);
inline constexpr ns::Command kMirrorVertically = kMirror.variant("Mirror Vertically", 0);

inline constexpr ns::Command kConvertToPaths{"Convert to Path", "convertToPaths:"};
inline constexpr ns::Command kFlattenPaths{"Flatten Path", "flattenPaths:"};
inline constexpr ns::Command kConvertGraphicsToPDFClipArt{"Convert to Clip Art",
                                                          "convertGraphicsToPDFClipArt:"};
inline constexpr ns::Command kSetGraphicPrototypes{"Set Graphic Prototypes", "setGraphicPrototypes:"};
inline constexpr ns::Command kRemoveGraphicPrototypes{"Remove Graphic Prototypes",
                                                      "removeGraphicPrototypes:"};
inline constexpr ns::Command kRemoveAllGraphicPrototypes{"Remove All Graphic Prototypes",
                                                         "removeAllGraphicPrototypes:"};

inline constexpr ns::Command kAddLayer{"Add Layer", "addLayer:"};
inline constexpr ns::Command kInsertLayer{"Insert Layer", "insertLayer:"};
inline constexpr ns::Command kDeleteLayer{"Delete Layer", "deleteLayer:"};
inline constexpr ns::Command kDuplicateLayerToPages{"Duplicate Layer to Pages", "duplicateLayerToPages:"};
inline constexpr ns::Command kCutLayer{"Cut Layer", "cutLayer:"};
inline constexpr ns::Command kCopyLayer{"Copy Layer", "copyLayer:"};
inline constexpr ns::Command kPasteLayer{"Paste Layer", "pasteLayer:"};
// A null title means the entry supplies no wording, so whatever displays the command has to bring
// its own.
inline constexpr ns::Command kSelectLayer{nullptr, "selectLayer:"};
inline constexpr ns::Command kMoveToLayer{nullptr, "moveToLayer:"};
inline constexpr ns::Command kCopyToLayer{nullptr, "copyToLayer:"};
inline constexpr ns::Command kShowLayerInspector{"Layer Inspector", "showLayerInspector:"};

inline constexpr ns::Command kPasteAndMatchStyle{nullptr, "pasteAndMatchStyle:"};
inline constexpr ns::Command kPasteInto{nullptr, "pasteInto:"};
inline constexpr ns::Command kEditText{nullptr, "editText:"};
inline constexpr ns::Command kCopyFont{nullptr, "copyFont:"};
inline constexpr ns::Command kPasteFont{nullptr, "pasteFont:"};
inline constexpr ns::Command kCopyRuler{nullptr, "copyRuler:"};
inline constexpr ns::Command kPasteRuler{nullptr, "pasteRuler:"};
inline constexpr ns::Command kJumpToSelection{nullptr, "jumpToSelection:"};

// The text attributes of the selected shapes (or of the text being edited).
inline constexpr ns::Command kUnderline{"Underline", "underline:", "u"};
// The mask is spelled out for the four alignment keys because they need Option (AppKit's Alternate
// key) together with Command.
inline constexpr ns::Command kAlignLeft{"Align Left", "alignLeft:", "l",
                                        ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kAlignCenter{"Center", "alignCenter:", "e",
                                          ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kAlignJustified{"Justify", "alignJustified:", "j",
                                             ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kAlignRight{"Align Right", "alignRight:", "t",
                                         ns::CommandKeyMask | ns::AlternateKeyMask};
// Natural alignment in AppKit follows the writing direction of the text, so it isn't a synonym for
// left alignment.
inline constexpr ns::Command kAlignNatural{"Natural", "alignNatural:"};
inline constexpr ns::Command kSetTextPositionTop{"Top", "setTextPositionTop:"};
inline constexpr ns::Command kSetTextPositionCenter{"Center", "setTextPositionCenter:"};
inline constexpr ns::Command kSetTextPositionBottom{"Bottom", "setTextPositionBottom:"};
inline constexpr ns::Command kSetShouldShapeText{"Shape Text", "setShouldShapeText:"};
// Titles repeat between groups: "Use Default" also names the ligature and script resets, and
// "None", "Single" and "Double" serve both underline and strikethrough. Identify a command by its
// selector, never by its title.
inline constexpr ns::Command kUseStandardKerning{"Use Default", "useStandardKerning:"};
inline constexpr ns::Command kTurnOffKerning{"Use None", "turnOffKerning:"};
inline constexpr ns::Command kTightenKerning{"Tighten", "tightenKerning:"};
inline constexpr ns::Command kLoosenKerning{"Loosen", "loosenKerning:"};
inline constexpr ns::Command kUseStandardLigatures{"Use Default", "useStandardLigatures:"};
inline constexpr ns::Command kTurnOffLigatures{"Use None", "turnOffLigatures:"};
inline constexpr ns::Command kUseAllLigatures{"Use All", "useAllLigatures:"};
inline constexpr ns::Command kTurnOffUnderline{"None", "turnOffUnderline:"};
inline constexpr ns::Command kUnderlineAll{"Single", "underlineAll:"};
inline constexpr ns::Command kDoubleUnderlineAll{"Double", "doubleUnderlineAll:"};
inline constexpr ns::Command kUnderlineWords{"Words", "underlineWords:"};
inline constexpr ns::Command kDoubleUnderlineWords{"Double Words", "doubleUnderlineWords:"};
inline constexpr ns::Command kTurnOffStrikethrough{"None", "turnOffStrikethrough:"};
// Unlike its neighbours, which name a definite style, this entry is titled as a toggle.
inline constexpr ns::Command kStrikethrough{"Toggle", "strikethrough:"};
inline constexpr ns::Command kStrikethroughAll{"Single", "strikethroughAll:"};
inline constexpr ns::Command kDoubleStrikethroughAll{"Double", "doubleStrikethroughAll:"};
inline constexpr ns::Command kStrikethroughWords{"Words", "strikethroughWords:"};
inline constexpr ns::Command kDoubleStrikethroughWords{"Double Words", "doubleStrikethroughWords:"};
// These two selectors are distinct from the strikethrough ones above despite the similar wording,
// so each needs a binding of its own.
inline constexpr ns::Command kStrikeoutAll{nullptr, "strikeoutAll:"};
inline constexpr ns::Command kStrikeoutWords{nullptr, "strikeoutWords:"};
inline constexpr ns::Command kUnscript{"Use Default", "unscript:"};
inline constexpr ns::Command kSuperscript{"Superscript", "superscript:"};
inline constexpr ns::Command kSubscript{"Subscript", "subscript:"};
inline constexpr ns::Command kRaiseBaseline{"Raise", "raiseBaseline:"};
inline constexpr ns::Command kLowerBaseline{"Lower", "lowerBaseline:"};
// The title names one direction while the selector is a toggle, so the title by itself doesn't
// tell which direction is in force.
inline constexpr ns::Command kToggleBaseWritingDirection{"Right to Left", "toggleBaseWritingDirection:"};
// What the text being edited shows (the merge-token text view); the controller adds them to the Text menu.
inline constexpr ns::Command kToggleShowsInvisibleCharacters{"Invisible characters",
                                                             "toggleShowsInvisibleCharacters:"};
inline constexpr ns::Command kToggleShowsControlCharacters{"Control characters",
                                                           "toggleShowsControlCharacters:"};
// The page editor's debugging switches.
inline constexpr ns::Command kToggleDrawingDebugging{nullptr, "toggleDrawingDebugging:"};
inline constexpr ns::Command kToggleGlyphDebugging{nullptr, "toggleGlyphDebugging:"};
