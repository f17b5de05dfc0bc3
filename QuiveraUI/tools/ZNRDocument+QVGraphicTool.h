#pragma once
// What a text-editing tool keeps in a document while it edits a graphic's
// text there: whether the graphic is one it just made, whether the text
// changed, and the field editor's last frame. Each value lives in the
// document's system info under a key the tool supplies, so separate tools
// and separate documents keep separate state.
#include "foundation/values/Geometry.h"

class QVGraphicTool;
class ZNRDocument;

// NO removes the entry; an absent entry reads NO.
NS_EXPORT void ZNRDocumentSetGraphicToolIsEditingNewGraphic(ZNRDocument* document, QVGraphicTool* tool, bool flag);
NS_EXPORT bool ZNRDocumentIsGraphicToolEditingNewGraphic(ZNRDocument* document, QVGraphicTool* tool);
NS_EXPORT void ZNRDocumentSetGraphicToolEditingTextIsDirty(ZNRDocument* document, QVGraphicTool* tool, bool flag);
NS_EXPORT bool ZNRDocumentGraphicToolEditingTextIsDirty(ZNRDocument* document, QVGraphicTool* tool);
// Always stored; an absent entry reads the zero rectangle.
NS_EXPORT void ZNRDocumentSetGraphicToolEditingGraphicOriginalFrame(ZNRDocument* document, QVGraphicTool* tool,
                                                                    ns::Rect frame);
NS_EXPORT ns::Rect ZNRDocumentGraphicToolEditingGraphicOriginalFrame(ZNRDocument* document, QVGraphicTool* tool);
