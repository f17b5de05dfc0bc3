// Arbitrary bytes as a defaults file: reading it gives its values or sets it
// aside (logged); a value set afterwards is saved and read back by a second
// reader, and nothing raises.
#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"

#include "../FuzzFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("defaults");
    std::filesystem::remove_all(folder.path());
    folder.write("org.quivera.fuzz.plist", data, size);
    {
        auto defaults = ns::make<ns::UserDefaults>("org.quivera.fuzz", folder.path());
        (void)defaults->objectForKey("Key");
        (void)defaults->dictionaryRepresentation();
        defaults->setObjectForKey(ns::String::with("value"), "Key");
        if (!defaults->synchronize()) std::abort();
    }
    auto reader = ns::make<ns::UserDefaults>("org.quivera.fuzz", folder.path());
    if (reader->stringForKey("Key") != "value") std::abort();
    return 0;
}
