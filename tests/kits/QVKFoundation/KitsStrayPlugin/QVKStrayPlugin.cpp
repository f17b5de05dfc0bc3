// The principal class of the loader tests' plug-in of the wrong kind.
#include "foundation/runtime/ClassBuilder.h"

class QVKStrayPlugin : public ns::Object {
    NS_OBJECT(QVKStrayPlugin, ns::Object)
};
NS_DEFINE_CLASS(QVKStrayPlugin)
