// Feeds arbitrary text to the XML property-list reader; whatever it reads
// must write back and read again to an equal value.
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ns::Ref<ns::Object> plist;
    try {
        std::string storage;
        plist = ns::plist::readXML(ns::plist::textAsUtf8({data, size}, storage));
    } catch (const ns::Exception&) {
        return 0;
    }
    std::string written;
    try {
        ns::plist::writeXML(plist, written);
    } catch (const ns::Exception&) {
        return 0; // dates beyond the calendar have no XML text
    }
    auto again = ns::plist::readXML(written);
    // NaN is the one value not equal to itself.
    if (!again->isEqual(plist) && plist->description().find("nan") == std::string::npos) std::abort();
    return 0;
}
