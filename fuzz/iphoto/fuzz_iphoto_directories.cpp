// Arbitrary bytes as the folder table "Dir.data": a table, or nil after a
// logged failure; lookups of any key answer a folder or nil.
#include "QVKiPhoto/KLTiPhotoDirectories.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (ns::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    auto table = KLTiPhotoDirectories::initWithData(ns::Data::with(std::span<const std::uint8_t>(data, size)).get());
    if (!table) return 0;
    for (int key : {0, 1, 2, 1000})
        (void)table->directoryForKey(ns::Number::withInt(key).get());
    (void)table->description();
    return 0;
}
