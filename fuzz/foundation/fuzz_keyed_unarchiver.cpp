// Feeds arbitrary bytes to the keyed unarchiver. Anything may raise
// ns::Exception; nothing may crash, hang, leak or trip the sanitizers. An
// archive that reads must also write and read back to an equal graph.
#include "foundation/Data.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    ns::Ref<ns::Object> root;
    try {
        auto unarchiver = ns::make<ns::KeyedUnarchiver>(std::span<const std::uint8_t>(bytes, size));
        root = unarchiver->decodeObjectForKey("root");
        // The other decoders, on whatever the top level holds.
        unarchiver->containsValueForKey("root");
        unarchiver->decodeBoolForKey("root");
        unarchiver->decodeInt32ForKey("root");
        unarchiver->decodeDoubleForKey("root");
        unarchiver->decodeBytesForKey("root");
        unarchiver->finishDecoding();
    } catch (const ns::Exception&) {
    }
    if (!root) return 0;
    ns::Ref<ns::Data> archive = ns::KeyedArchiver::archivedDataWithRootObject(root);
    ns::Ref<ns::Object> again = ns::KeyedUnarchiver::unarchiveObjectWithData(archive.get());
    if (!again || !again->isEqual(root)) __builtin_trap();
    return 0;
}
