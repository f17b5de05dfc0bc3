// Arbitrary bytes as a ".strings" table (UTF-8 or UTF-16 with a mark): a
// dictionary keyed by strings, or NSParseErrorException. Values may be any
// property list of the older text form; bundles use only the strings.
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto table = ns::dynamicCast<ns::Dictionary>(
            ns::PropertyListSerialization::stringsTableWithData(std::span<const std::uint8_t>(data, size)));
        if (!table) std::abort();
        for (const auto& [key, value] : *table)
            if (!ns::dynamicCast<ns::String>(key.get()) || !value) std::abort();
    } catch (const ns::Exception&) {
    }
    return 0;
}
