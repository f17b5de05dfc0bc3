#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Object.h"

// The principal class of the moving bundle.
class QVMovingThing : public ns::Object {
    NS_OBJECT(QVMovingThing, ns::Object)
};

// Registered after the principal class.
class QVMovingThingPart : public QVMovingThing {
    NS_OBJECT(QVMovingThingPart, QVMovingThing)
};

NS_DEFINE_CLASS(QVMovingThing)
NS_DEFINE_CLASS(QVMovingThingPart)
