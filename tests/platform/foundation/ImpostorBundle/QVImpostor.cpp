#include "foundation/runtime/ClassBuilder.h"

// Registered first, so the failure comes part-way through the bundle's classes.
class QVImpostor : public ns::Object {
    NS_OBJECT(QVImpostor, ns::Object)
};

class QVImpostorString : public ns::Object {
    NS_OBJECT(QVImpostorString, ns::Object)
};

NS_DEFINE_CLASS(QVImpostor)
NS_DEFINE_CLASS_NAMED(QVImpostorString, "NSString")
