// Arbitrary bytes as a plug-in bundle's Info.plist: the plug-in loader reads
// its factories and types, or refuses the bundle with an ns::Exception (the
// folder holds no module, so loading one always fails).
#include "foundation/runtime/Exception.h"
#include "metadata/MDImporter.h"
#include "metadata/PlugIn.h"

#include "../FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("plugin");
    folder.write("Fuzz.mdimporter/Info.plist", data, size);
    try {
        ns::Ref<ns::PlugIn> plugIn = ns::PlugIn::withBundlePath(folder / "Fuzz.mdimporter");
        if (plugIn) (void)plugIn->factoriesForPlugInType(ns::kMDImporterTypeID);
    } catch (const ns::Exception&) {
    }
    return 0;
}
