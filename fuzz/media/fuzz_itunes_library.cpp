// Arbitrary bytes as a music-library file: opening answers a library, nil or
// an ns::Exception, and never crashes, hangs or allocates without bound.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("quivera-fuzz-itunes-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        // Damaged files are logged; thousands of lines a second only slow the search.
        ns::setLogSink([](const std::string&) {});
        return path.string();
    }();
    const std::string path = folder + "/iTunes Music Library.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
