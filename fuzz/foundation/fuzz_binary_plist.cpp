// Feeds arbitrary bytes to the binary property-list reader; whatever it reads
// must write back and read again to an equal value.
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    // Inputs that carry their own header are taken whole.
    if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0) bytes.clear();
    bytes.insert(bytes.end(), data, data + size);
    ns::Ref<ns::Object> plist;
    try {
        plist = ns::plist::readBinary(bytes);
    } catch (const ns::Exception&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    ns::plist::writeBinary(plist, written);
    auto again = ns::plist::readBinary(written);
    if (!again->isEqual(plist) && plist->description().find("nan") == std::string::npos) std::abort();
    return 0;
}
