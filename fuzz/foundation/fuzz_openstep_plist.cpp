// Feeds arbitrary text to the OpenStep property-list and .strings readers;
// whatever they read must write back and read again to an equal value.
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"

#include <cstdlib>

namespace {

void roundTrip(const ns::Object* plist) {
    std::string written;
    ns::plist::writeOpenStep(plist, written);
    if (!ns::plist::readOpenStep(written)->isEqual(plist)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string storage;
    std::string_view text;
    try {
        text = ns::plist::textAsUtf8({data, size}, storage);
    } catch (const ns::Exception&) {
        return 0;
    }
    try {
        roundTrip(ns::plist::readOpenStep(text));
    } catch (const ns::Exception&) {
    }
    try {
        roundTrip(ns::plist::readStringsTable(text));
    } catch (const ns::Exception&) {
    }
    return 0;
}
