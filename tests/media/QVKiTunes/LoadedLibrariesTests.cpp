// A program that only reads music libraries loads no part of the windowing
// stack: starting it would otherwise map and relocate SDL2, X11, cairo, pango
// and the image codecs for nothing.
#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "support/LoadedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LoadedLibraries, AMusicLibraryReaderLoadsNoWindowingLibrary) {
    // Referenced, so that the reader's library is surely among the loaded ones.
    ASSERT_NE(KLTiTunesMusicLibrary::classObject(), nullptr);
    std::vector<std::string> names = loadedObjects();
    bool readerLoaded = false;
    for (const std::string& name : names) {
        readerLoaded = readerLoaded || name.find("QVKiTunes") != std::string::npos;
        for (const char* windowing : {"libnsappkit", "libQVKFoundationAppKit", "libSDL2", "libX11", "libcairo",
                                      "libpango"})
            EXPECT_EQ(name.find(windowing), std::string::npos) << name << " is loaded";
    }
    EXPECT_TRUE(readerLoaded);
}

} // namespace
