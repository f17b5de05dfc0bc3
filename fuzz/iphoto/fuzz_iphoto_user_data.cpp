// Feeds arbitrary bytes to the metadata atom decoder and asks for every value
// and description: a damaged run raises or stops, and never reads past its data.
#include "QVKiPhoto/KLTiPhotoUserData.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (ns::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    auto bytes = ns::Data::with(std::span<const std::uint8_t>(data, size));
    ns::Ref<KLTiPhotoUserData> record;
    try {
        record = ns::make<KLTiPhotoUserData>(bytes.get());
    } catch (const ns::Exception&) {
        return 0;
    }
    (void)record->shutter();
    (void)record->flashDescription();
    (void)record->lightSourceDescription();
    (void)record->meteringModeDescription();
    (void)record->sensingMethodDescription();
    (void)record->description();
    return 0;
}
