#pragma once
#include "foundation/runtime/Export.h"

// Which drags the in-place text editor decides itself: fonts are copied onto
// the text; a token whose value is an image cannot stand in text and is
// refused; everything else is the text view's own answer. A drop remembers
// the selection it landed on, which font and colour drops restyle.
namespace ns {
class DraggingInfo;
}
class ZNRMergeTokenTextEditView;

// The editor's own answer, or ZNRDragOperationUndecided for the text view's.
inline constexpr unsigned ZNRDragOperationUndecided = 0x80000000u;
NS_EXPORT unsigned ZNRMergeTokenTextEditViewDraggingEnteredOrUpdated(ZNRMergeTokenTextEditView* view,
                                                                     ns::DraggingInfo* info);
NS_EXPORT unsigned ZNRMergeTokenTextEditViewDraggingEntered(ZNRMergeTokenTextEditView* view,
                                                            ns::DraggingInfo* info);
NS_EXPORT unsigned ZNRMergeTokenTextEditViewDraggingUpdated(ZNRMergeTokenTextEditView* view,
                                                            ns::DraggingInfo* info);
NS_EXPORT bool ZNRMergeTokenTextEditViewPerformDragOperation(ZNRMergeTokenTextEditView* view,
                                                             ns::DraggingInfo* info);
