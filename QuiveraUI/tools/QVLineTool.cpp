/*
 * Keeps a line's length while one of its ends is dragged, in two halves around the move.
 * willMoveControlPoint notes whether Command is down and how long the line is; didMoveControlPoint
 * then puts the moved end back at that distance. The two share originalLength_ and
 * maintainLength_, so the first must run before the second.
 */
#include "QuiveraUI/tools/QVLineTool.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRLine.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVLineTool)

using namespace ns;

void QVLineTool::describeClass(ClassBuilder<QVLineTool>&) {}

void QVLineTool::willMoveControlPoint(Event* event, ZNRControlPoint* point, ZNRPageView*) {
    // The loop's record holds the modifiers as they are now, a change of
    // Command alone included.
    unsigned flags = currentEventInfo() ? currentEventModifierFlags() : (event ? event->modifierFlags() : 0);
    auto* line = point ? dynamicCast<ZNRLine>(point->graphic()) : nullptr;
    maintainLength_ = line && (flags & CommandKeyMask);
    if (maintainLength_) originalLength_ = float(line->lineLength());
}

void QVLineTool::didMoveControlPoint(Event*, ZNRControlPoint* point, ZNRPageView*) {
    auto* line = point ? dynamicCast<ZNRLine>(point->graphic()) : nullptr;
    // Both sides are narrowed to float, so an unchanged length compares equal and the node is left
    // alone.
    if (!maintainLength_ || !line || float(line->lineLength()) == originalLength_) return;
    Ref<ZNRControlPointIdentifier> identifier = point->objectIdentifier();
    auto* moved = identifier ? dynamicCast<ZNRLineNode>(identifier->node()) : nullptr;
    if (!moved || line->numberOfNodes() < 2) return;
    ZNRLineNode* other = nullptr;
    // The far end is the fixed one; a node between the ends matches neither test and stays where
    // it was dragged.
    if (moved == line->nodeAtIndex(0))
        other = line->lastNode();
    else if (moved == line->lastNode())
        other = line->nodeAtIndex(0);
    if (other) moved->setDistance(originalLength_, other);
}
