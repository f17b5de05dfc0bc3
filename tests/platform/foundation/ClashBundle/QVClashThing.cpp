// Built twice, as ClashAlpha and ClashBeta: each bundle defines a C++ class of
// the same name (marked for export, the worst case) under its own runtime name
// with its own behaviour, so that neither may bind to the other's.
#include "foundation/runtime/ClassBuilder.h"

#include <string>

class NS_EXPORT QVClashThing : public ns::Object {
    NS_OBJECT(QVClashThing, ns::Object)
    static void describeClass(ns::ClassBuilder<QVClashThing>& b) { b.method("answer", &QVClashThing::answer); }
    std::string answer() const;
    std::string description() const override;
};

std::string QVClashThing::answer() const { return CLASH_ANSWER; }
std::string QVClashThing::description() const { return CLASH_ANSWER; }

NS_DEFINE_CLASS_NAMED(QVClashThing, CLASH_CLASS_NAME)
