// Feeds arbitrary bytes to the keyed unarchiver. Anything may raise
// ns::Exception; nothing may crash, hang, leak or trip the sanitizers. A graph
// that reads must write, and what it writes must read back and write again to
// the same bytes (a comparison of archives, so not-a-number values compare too).
#include "foundation/values/Data.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"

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
    ns::Ref<ns::Data> rewritten = ns::KeyedArchiver::archivedDataWithRootObject(again);
    if (!rewritten->isEqual(archive)) __builtin_trap();
    return 0;
}
