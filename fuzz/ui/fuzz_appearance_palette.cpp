// The appearance palette's files in the application-support folder: the
// keyed archive "Appearances.bplist" (binary or XML), else the older
// unkeyed "Appearances". Whatever they hold, the palette reads a list of
// appearances or sets the file aside, shows them in its grid, and what it
// saves it reads back the same.

// The panel's header leaves Color incomplete for the matrix it holds.
#include "appkit/Color.h"
#include "QuiveraUI/styles/appearances/QVAppearancePanel.h"
#include "QVKFoundation/QVKFolders.h"
#include "foundation/values/Array.h"

#include "../FuzzFiles.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Home home("appearance-palette");
    const std::string folder = QVKUserApplicationSupportDirectory();
    std::filesystem::remove_all(folder);
    auto startsWith = [&](const char* prefix) {
        return size >= std::strlen(prefix) && std::memcmp(data, prefix, std::strlen(prefix)) == 0;
    };
    const bool keyed = startsWith("bplist") || startsWith("<?xml");
    home.write(std::filesystem::relative(folder, home.path()).string() + (keyed ? "/Appearances.bplist" : "/Appearances"),
               data, size);

    QVAppearancePanel* panel = QVAppearancePanel::appearancePanel();
    panel->appearanceCollection()->removeAllObjects();
    if (!panel->loadAppearances()) return 0;
    panel->loadMatrix();
    panel->orderFront(nullptr);
    panel->display();
    panel->orderOut(nullptr);

    auto read = ns::dynamicCast<ns::Array>(panel->appearanceCollection()->copy());
    panel->saveAppearances();
    panel->appearanceCollection()->removeAllObjects();
    if (!panel->loadAppearances() || !panel->appearanceCollection()->isEqual(read.get())) std::abort();
    return 0;
}
