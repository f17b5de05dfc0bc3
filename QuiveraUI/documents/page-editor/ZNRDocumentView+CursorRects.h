#pragma once
// The current tool's cursor over the visible part of a document's view, set
// again when the document or the tool changes; and scrolling while something
// dragged over the view rests near the edge of what is visible.
#include "foundation/runtime/Export.h"
#include "foundation/time/Date.h"

namespace ns {
class DraggingInfo;
}
class ZNRDocumentView;

// Scrolls a square 64 screen points wide around the drag's location into
// view when the location is within 8 screen points of the visible edge.
NS_EXPORT void ZNRDocumentViewAutoscrollForDraggingInfo(ZNRDocumentView* view, ns::DraggingInfo* info,
                                                        ns::TimeInterval timeDelta);
