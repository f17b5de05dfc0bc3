// Arbitrary bytes as a music-library file: opening answers a library, nil or
// an ns::Exception, and never crashes, hangs or allocates without bound.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/runtime/Exception.h"

#include "../FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Removed when the process ends.
    static const fuzzfiles::Folder folder("itunes");
    const std::string path = folder.write("iTunes Music Library.xml", data, size);
    try {
        if (auto library = KLTiTunesMusicLibrary::libraryWithContentsOfFile(path)) {
            library->genres();
            library->albums();
            library->artists();
            library->trackArtists();
            library->allTracksMatchingString("a b");
        }
    } catch (const ns::Exception&) {
    }
    return 0;
}
