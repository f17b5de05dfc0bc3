/*
 * Holds the single definition of each string constant that the header declares extern.
 */
#include "QVKBasicApplication/KLTPasteboardTypes.h"

NS_DEFINE_STRINGS(KLTFontPasteboardType, KLTAttributedStringBinaryEncodingPasteboardType,
                  KLTIsMultipleTextAttributeName, KLTDocumentPaperSizeAttributeName,
                  KLTMergeTokenAttributeName);
