/*
 * Holds what a drag destination can read about a drag and exposes it by selector; the session, a
 * friend, writes the changing fields directly.
 */
#include "appkit/DraggingInfo.h"

#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(DraggingInfo, "NSDraggingInfo")

void DraggingInfo::describeClass(ClassBuilder<DraggingInfo>& b) {
    NS_METHODS(b, draggingLocation, draggingPasteboard, draggingSource, draggingSourceOperationMask,
               draggingSequenceNumber, draggedImage, draggedImageLocation, draggingDestinationWindow);
}

// The mask starts as none and the positions at zero until the session fills them in.
DraggingInfo::DraggingInfo(Pasteboard* pasteboard, Object* source, Image* image, int sequenceNumber)
    : pasteboard_(pasteboard), source_(source), image_(image), sequenceNumber_(sequenceNumber) {}

} // namespace ns
