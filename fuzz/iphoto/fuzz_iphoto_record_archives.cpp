// Arbitrary bytes as a photo's own archives, "Data/<key>" (an image record)
// and "Data/<key>.attr" (its attributes): the first byte picks which. Decoding
// gives the object or raises an ns::Exception; what it gives describes itself.
#include "QVKiPhoto/AttributeMgr.h"
#include "QVKiPhoto/ImageRec.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (ns::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    auto bytes = ns::Data::with(std::span<const std::uint8_t>(data + 1, size - 1));
    try {
        ns::Ref<ns::Object> decoded = ns::Unarchiver::unarchiveObjectWithData(bytes.get());
        if (data[0] & 1) {
            if (auto attributes = ns::dynamicCast<AttributeMgr>(decoded)) (void)attributes->description();
        } else if (auto record = ns::dynamicCast<ImageRec>(decoded)) {
            (void)record->description();
        }
    } catch (const ns::Exception&) {
    }
    return 0;
}
