#pragma once
// Libraries for the tests: the committed fixture, copied into a test folder
// where a test may touch or replace it, and small libraries written from a
// few lines of XML.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

inline std::string fixtureLibraryPath() {
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    return std::string(source ? source : "..") + "/tests/fixtures/itunes/iTunes Music Library.xml";
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A library file whose top-level dictionary holds `body`.
inline std::string libraryXML(std::string_view body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>Application Version</key><string>4.9</string>\n") +
           std::string(body) + "\n</dict>\n</plist>\n";
}

// The XML of a track dictionary entry with `keys` after its ID.
inline std::string trackXML(int trackId, std::string_view keys = {}) {
    return "<key>" + std::to_string(trackId) + "</key><dict><key>Track ID</key><integer>" + std::to_string(trackId) +
           "</integer>" + std::string(keys) + "</dict>";
}

inline std::string itemsXML(std::initializer_list<int> trackIds) {
    std::string items = "<key>Playlist Items</key><array>";
    for (int id : trackIds) items += "<dict><key>Track ID</key><integer>" + std::to_string(id) + "</integer></dict>";
    return items + "</array>";
}

class MusicLibraryTest : public testing::Test {
protected:
    std::string libraryPath() const { return folder_ / libraryFileName; }
    // Copies the fixture into the test folder and answers its path there.
    std::string copyFixture() {
        std::filesystem::copy_file(fixtureLibraryPath(), libraryPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        return libraryPath();
    }
    std::string writeLibrary(std::string_view body) {
        writeFile(libraryPath(), libraryXML(body));
        return libraryPath();
    }
    ns::Ref<KLTiTunesMusicLibrary> openLibrary(std::string_view body) {
        return KLTiTunesMusicLibrary::libraryWithContentsOfFile(writeLibrary(body));
    }

    static constexpr const char* libraryFileName = "iTunes Music Library.xml";
    ScratchFolder folder_;
};
