// The principal class of the loader tests' plug-in of the wrong kind, and a
// class beside it that must not register when the bundle is skipped.
#include "foundation/runtime/ClassBuilder.h"

class QVKStrayPlugin : public ns::Object {
    NS_OBJECT(QVKStrayPlugin, ns::Object)
};
NS_DEFINE_CLASS(QVKStrayPlugin)

class QVKStrayInspector : public ns::Object {
    NS_OBJECT(QVKStrayInspector, ns::Object)
};
NS_DEFINE_CLASS(QVKStrayInspector)
