// A data-source resource as documents carry it (keyed archives, and the
// sequential archives of older documents): a database model, its legacy
// form, a photo library, an address book or a music library. Any bytes give
// an object or an ns::Exception; a resource read describes itself and
// archives again (both ways) as a resource of its class, which from then on
// reads back with the same name, path and locality. Its file is not read: the path
// in the archive could name anything on this machine.
//
// The resource classes come from the built bundles, loaded as the program loads them.
#include "QuiveraEngine/resources/ZNRResource.h"

#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Data.h"

#include "../EngineDataBundles.h"
#include "../FuzzFiles.h"

#include <cstdlib>
#include <span>

namespace {

bool sameResource(ZNRResource* a, ns::Object* read) {
    auto* b = ns::dynamicCast<ZNRResource>(read);
    return b && a->isa() == b->isa() && a->name() == b->name() && a->resourcePath() == b->resourcePath() &&
           a->isLocal() == b->isLocal();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool loaded = (ns::setLogSink([](const std::string&) {}), fuzzbundles::loadDataSourceBundles(), true);
    (void)loaded;
    const std::span<const std::uint8_t> input(bytes, size);
    ns::Ref<ns::Object> decoded;
    try {
        decoded = ns::Unarchiver::isTypedstream(input)
                      ? ns::Unarchiver::unarchiveObjectWithData(ns::Data::with(input).get())
                      : ns::KeyedUnarchiver::unarchiveObjectWithData(input);
    } catch (const ns::Exception&) {
        return 0;
    }
    auto* resource = ns::dynamicCast<ZNRResource>(decoded.get());
    if (!resource) return 0;
    (void)resource->description();
    (void)resource->resolvedResourcePath();
    (void)resource->compare(resource);
    // Saved and read again, a resource is saved and read the same from then
    // on (text that is no UTF-8, as a damaged older archive can hold, is
    // mended by the first saving).
    auto keyedAgain = [](ns::Object* object) {
        return ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(object).get());
    };
    auto sequentialAgain = [](ns::Object* object) {
        return ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(object).get());
    };
    for (auto again : {+keyedAgain, +sequentialAgain}) {
        ns::Ref<ns::Object> once = again(resource);
        auto* read = ns::dynamicCast<ZNRResource>(once.get());
        if (!read || read->isa() != resource->isa()) std::abort();
        if (!sameResource(read, again(read).get())) std::abort();
    }
    return 0;
}
