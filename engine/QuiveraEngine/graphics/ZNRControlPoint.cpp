/*
 * Links a dragged handle to the graphic it reshapes. Both ways of setting a location end in the
 * subclass's moveTo, told apart by a flag, while the edit bracket, the undo manager and the undo
 * name come from the graphic. Identifiers let a tool recognise a handle again in a newly made
 * control point.
 */
#include "QuiveraEngine/graphics/ZNRControlPoint.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRControlPointIdentifier)
NS_DEFINE_CLASS(ZNRControlPoint)

void ZNRControlPointIdentifier::describeClass(ns::ClassBuilder<ZNRControlPointIdentifier>& b) {
    NS_METHODS(b, flags, node);
}

bool ZNRControlPointIdentifier::isEqual(const ns::Object* other) const {
    auto* identifier = ns::dynamicCast<const ZNRControlPointIdentifier>(other);
    // Nodes are compared by address, not by content, which agrees with hash. A null or an object
    // of another class fails the cast and is unequal.
    return identifier && identifier->flags_ == flags_ && identifier->node_.get() == node_.get();
}

void ZNRControlPoint::describeClass(ns::ClassBuilder<ZNRControlPoint>& b) {
    NS_METHODS(b, graphic, location, setLocation, setAlternativeLocation, movementAllowed, beginEditingGraphic,
               continueEditingGraphic, endEditingGraphic, tipString, alternativeTipString, undoManager,
               undoActionName, localizedNameForUndo, objectIdentifier);
}

ZNRControlPoint::ZNRControlPoint(ZNRGraphic* graphic) : graphic_(graphic) {}

ns::Ref<ZNRControlPointIdentifier> ZNRControlPoint::identifier(unsigned flags, ns::Object* node) {
    return ns::make<ZNRControlPointIdentifier>(flags, node);
}

bool ZNRControlPoint::setLocation(ns::Point location) { return moveTo(location, false); }

bool ZNRControlPoint::setAlternativeLocation(ns::Point location) { return moveTo(location, true); }

void ZNRControlPoint::beginEditingGraphic() { graphic_->beginEditing(); }

void ZNRControlPoint::continueEditingGraphic() {}

// Pairs with beginEditingGraphic: the graphic counts its open edits, so each begin needs one end.
void ZNRControlPoint::endEditingGraphic() { graphic_->endEditing(); }

std::string ZNRControlPoint::tipString() const {
    ns::Point p = location();
    return ns::StringFromPoint(p);
}

ns::UndoManager* ZNRControlPoint::undoManager() const { return graphic_->undoManager(); }

std::string ZNRControlPoint::localizedNameForUndo() const { return graphic_->localizedNameForUndo(); }
