#pragma once
// The names of text attributes and of document attributes. Their text is the
// platform's, so attribute dictionaries in archives and on the pasteboard
// read the same everywhere.
#include "foundation/runtime/Export.h"

namespace ns {

// Character attributes.
NS_EXPORT extern const char* const NSFontAttributeName;            // Font
NS_EXPORT extern const char* const NSForegroundColorAttributeName; // Color, black when absent
NS_EXPORT extern const char* const NSBackgroundColorAttributeName; // Color, none when absent
NS_EXPORT extern const char* const NSParagraphStyleAttributeName;  // ParagraphStyle
NS_EXPORT extern const char* const NSUnderlineStyleAttributeName;  // Number: UnderlineStyle
NS_EXPORT_STRINGS(NSUnderlineColorAttributeName, NSStrikethroughStyleAttributeName,
                  NSStrikethroughColorAttributeName);
NS_EXPORT extern const char* const NSKernAttributeName;           // Number: points added after each character
NS_EXPORT extern const char* const NSLigatureAttributeName;       // Number: 0 none, 1 standard
NS_EXPORT extern const char* const NSSuperscriptAttributeName;    // Number: levels up (negative: down)
NS_EXPORT extern const char* const NSBaselineOffsetAttributeName; // Number: points up
NS_EXPORT extern const char* const NSStrokeWidthAttributeName;    // Number: percent of the font size; > 0 strokes only
NS_EXPORT_STRINGS(NSStrokeColorAttributeName, NSShadowAttributeName);
NS_EXPORT extern const char* const NSObliquenessAttributeName;    // Number: skew
NS_EXPORT extern const char* const NSExpansionAttributeName;      // Number: log of the horizontal stretch
NS_EXPORT_STRINGS(NSLinkAttributeName, NSAttachmentAttributeName, NSToolTipAttributeName,
                  NSSpellingStateAttributeName);

// Underline and strikethrough styles (the attributes' numbers).
enum class UnderlineStyle { None = 0x00, Single = 0x01, Thick = 0x02, Double = 0x09 };

// The character that stands for an attachment in the text.
inline constexpr char16_t AttachmentCharacter = 0xFFFC;

// Document attributes, as rich-text readers answer them.
NS_EXPORT extern const char* const NSPaperSizeDocumentAttribute; // Value (size)
NS_EXPORT extern const char* const NSViewSizeDocumentAttribute;  // Value (size)
NS_EXPORT_STRINGS(NSDocumentTypeDocumentAttribute, NSLeftMarginDocumentAttribute,
                  NSRightMarginDocumentAttribute, NSTopMarginDocumentAttribute,
                  NSBottomMarginDocumentAttribute, NSPlainTextDocumentType, NSRTFTextDocumentType,
                  NSHTMLTextDocumentType);

} // namespace ns
