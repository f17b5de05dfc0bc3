#include "foundation/values/Formatter.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Formatter, "NSFormatter")

void Formatter::describeClass(ClassBuilder<Formatter>&) {}

std::optional<std::string> Formatter::stringForObjectValue(Object*) const {
    raise(NSInvalidArgumentException, "%@ stringForObjectValue: not implemented by this formatter", className());
}

Ref<Object> Formatter::objectValueForString(const std::string&, std::string*) const {
    raise(NSInvalidArgumentException, "%@ getObjectValue:forString: not implemented by this formatter", className());
}

} // namespace ns
