#pragma once
// The base frameworks' pasteboard types and text attribute names. Their text
// is their own name, so they read the same in every module and on the
// pasteboard.
#include "foundation/runtime/Export.h"

// A font as a keyed archive.
NS_EXPORT extern const char* const KLTFontPasteboardType;
// An attributed string as a keyed archive: text and every attribute kept.
NS_EXPORT extern const char* const KLTAttributedStringBinaryEncodingPasteboardType;

// Set (a true number) on text whose selection mixes values of an attribute.
NS_EXPORT extern const char* const KLTIsMultipleTextAttributeName;
// A document attribute: the paper size, a size value.
NS_EXPORT extern const char* const KLTDocumentPaperSizeAttributeName;
// Attached to the character that stands for a merge token: the token.
NS_EXPORT extern const char* const KLTMergeTokenAttributeName;
