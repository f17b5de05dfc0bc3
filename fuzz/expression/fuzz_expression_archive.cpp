// Expression archives from documents and the pasteboard: any bytes must give a
// tree or an ns::Exception, and whatever tree they give must describe,
// evaluate, copy and archive again without failing in any other way.
#include "QVKExpression/KLTExpression.h"
#include "foundation/archives/Archiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> input(bytes, size);
    ns::Ref<ns::Object> decoded;
    try {
        if (ns::Unarchiver::isTypedstream(input))
            decoded = ns::Unarchiver::unarchiveObjectWithData(ns::Data::with(input).get());
        else
            decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(input);
    } catch (const ns::Exception&) {
        return 0;
    }
    auto expression = ns::dynamicCast<KLTExpression>(decoded);
    if (!expression) return 0;
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::DecimalNumber::withInt(3).get(), "a");
    try {
        (void)expression->rootExpressionDescription();
        (void)expression->expressionValueWithObject(record.get(), nullptr);
    } catch (const ns::Exception&) {
    }
    ns::Ref<ns::Object> copy = expression->copy();
    try {
        (void)ns::KeyedArchiver::archivedDataWithRootObject(copy.get());
        (void)ns::Archiver::archivedDataWithRootObject(copy.get());
    } catch (const ns::Exception&) {
    }
    return 0;
}
