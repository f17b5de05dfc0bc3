#include "QVKBasicApplication/KLTPasteboardTypes.h"

const char* const KLTFontPasteboardType = "KLTFontPasteboardType";
const char* const KLTAttributedStringBinaryEncodingPasteboardType = "KLTAttributedStringBinaryEncodingPasteboardType";
const char* const KLTIsMultipleTextAttributeName = "KLTIsMultipleTextAttributeName";
const char* const KLTDocumentPaperSizeAttributeName = "KLTDocumentPaperSizeAttributeName";
const char* const KLTMergeTokenAttributeName = "KLTMergeTokenAttributeName";
