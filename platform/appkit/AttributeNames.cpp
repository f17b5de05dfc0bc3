/*
 * Defines the keys under which text and document attributes are stored, as plain C strings that
 * need no set-up at launch. Code that looks up an attribute passes the constant, since its text
 * often differs from its name.
 */
#include "appkit/AttributeNames.h"

namespace ns {

// A const at namespace scope is private to its source file unless declared extern first, so the
// header's declarations are what let other files link to these.
const char* const NSFontAttributeName = "NSFont";
const char* const NSForegroundColorAttributeName = "NSColor";
const char* const NSBackgroundColorAttributeName = "NSBackgroundColor";
const char* const NSParagraphStyleAttributeName = "NSParagraphStyle";
const char* const NSUnderlineStyleAttributeName = "NSUnderline";
const char* const NSUnderlineColorAttributeName = "NSUnderlineColor";
const char* const NSStrikethroughStyleAttributeName = "NSStrikethrough";
const char* const NSStrikethroughColorAttributeName = "NSStrikethroughColor";
const char* const NSKernAttributeName = "NSKern";
const char* const NSLigatureAttributeName = "NSLigature";
// The capital S in the middle belongs to the key; a dictionary keyed with another spelling would
// not be found by this constant.
const char* const NSSuperscriptAttributeName = "NSSuperScript";
const char* const NSBaselineOffsetAttributeName = "NSBaselineOffset";
const char* const NSStrokeWidthAttributeName = "NSStrokeWidth";
const char* const NSStrokeColorAttributeName = "NSStrokeColor";
const char* const NSShadowAttributeName = "NSShadow";
const char* const NSObliquenessAttributeName = "NSObliqueness";
const char* const NSExpansionAttributeName = "NSExpansion";
const char* const NSLinkAttributeName = "NSLink";
const char* const NSAttachmentAttributeName = "NSAttachment";
const char* const NSToolTipAttributeName = "NSToolTip";
const char* const NSSpellingStateAttributeName = "NSSpellingState";

// These keys describe a whole document rather than a stretch of text, and carry no NS prefix in
// their text.
const char* const NSPaperSizeDocumentAttribute = "PaperSize";
const char* const NSViewSizeDocumentAttribute = "ViewSize";
const char* const NSDocumentTypeDocumentAttribute = "DocumentType";
const char* const NSLeftMarginDocumentAttribute = "LeftMargin";
const char* const NSRightMarginDocumentAttribute = "RightMargin";
const char* const NSTopMarginDocumentAttribute = "TopMargin";
const char* const NSBottomMarginDocumentAttribute = "BottomMargin";
// The document types are values for the DocumentType key, not keys themselves.
const char* const NSPlainTextDocumentType = "NSPlainText";
const char* const NSRTFTextDocumentType = "NSRTF";
const char* const NSHTMLTextDocumentType = "NSHTML";

} // namespace ns
