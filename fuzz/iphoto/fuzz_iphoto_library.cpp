// Feeds arbitrary bytes to the library record reader: the coded stream, the
// records nested in it and the archives embedded in it. The first byte picks
// the library version (old files begin with an archive, newer ones with coded
// fields). Damage must end in a logged failure, never a crash or a hang.
#include "QVKiPhoto/KLTiPhotoLibrary.h"
#include "foundation/runtime/Log.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (ns::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    static constexpr int versions[] = {20, 25, 50, 60, 120, 150};
    int version = versions[data[0] % (sizeof versions / sizeof versions[0])];
    auto bytes = ns::Data::with(std::span<const std::uint8_t>(data + 1, size - 1));
    ns::Ref<KLTiPhotoLibrary> library = KLTiPhotoLibrary::initWithData(bytes.get(), version, "/nonexistent/Library6.iPhoto");
    if (library) {
        library->photos();
        library->rollRecRefs();
        library->numberOfKeywords();
        library->numberOfRolls();
        (void)library->description();
    }
    return 0;
}
