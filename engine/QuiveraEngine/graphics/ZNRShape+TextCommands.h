#pragma once
// The text and colour commands a page hands its selected graphics: a shape
// answers the text ones over its whole text (alignment, kerning, ligatures,
// underline, strikethrough, baseline, writing direction, fonts, text
// colours); every graphic answers the colour ones on its styles (main,
// stroke, fill, shadow). Each change is one undo step of the graphic.
#include "foundation/runtime/Export.h"

// Underline and strikethrough styles that mark words only (with the line style in the low byte).
inline constexpr int ZNRTextByWordMask = 0x8000;
