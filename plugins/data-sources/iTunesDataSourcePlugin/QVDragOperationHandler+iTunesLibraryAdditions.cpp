/*
 * Decides whether a set of files can be attached as music libraries. File types are checked first
 * for the whole set; then each file passes by its exact name or, failing that, by its contents.
 * The accepted types and names come from the data source's resource class.
 */
#include "QVDragOperationHandler+iTunesLibraryAdditions.h"

#include "QViTunesPlugin.h"

#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "QVKiTunes/KLTiTunesMusicLibrary.h"

#include "foundation/runtime/Category.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace ns;

namespace {

struct ITunesLibraryFileKinds {
    std::vector<std::string> types, names;
};

// Kept for the process once the engine's class is there to ask.
const ITunesLibraryFileKinds* iTunesLibraryFileKinds() {
    static std::optional<ITunesLibraryFileKinds> kinds;
    // An absent class is not remembered: the list stays unset and the next call asks again. Once
    // filled, it is not refreshed, and the returned pointer stays good.
    if (!kinds)
        if (ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass())
            kinds = ITunesLibraryFileKinds{cls->resourceFileTypes(), cls->defaultResourceFilenames()};
    return kinds ? &*kinds : nullptr;
}

// A library exported or renamed by its owner keeps its form, not its name:
// a property list whose dictionary opens with the library's version keys.
bool isMusicLibraryFile(const std::string& path) {
    if (!KLTiTunesMusicLibrary::isValidiTunesMusicLibraryInContentsOfFile(path)) return false;
    std::ifstream file(path, std::ios::binary);
    // Both markers must lie within the first 2048 bytes, so a large library is not read whole
    // here.
    std::string head(2048, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was read, so a short file is searched without its padding; a file that cannot be
    // opened leaves an empty head and is refused.
    head.resize(static_cast<std::size_t>(file.gcount()));
    return head.find("<plist") != std::string::npos && head.find("<key>Major Version</key>") != std::string::npos;
}

} // namespace

bool QVDragOperationHandlerFilenamesAreiTunesLibraryFileTypes(const QVDragOperationHandler* handler,
                                                             const std::vector<std::string>& filenames) {
    const ITunesLibraryFileKinds* kinds = iTunesLibraryFileKinds();
    // The empty list is refused here because all_of answers true for it.
    if (!handler || !kinds || filenames.empty() || !handler->filenamesAreFilesOfTypes(filenames, kinds->types))
        return false;
    return std::all_of(filenames.begin(), filenames.end(), [&](const std::string& path) {
        const std::string name = std::filesystem::path(path).filename().string();
        // The name is tried first, so a file with a default name is accepted without being opened.
        return std::find(kinds->names.begin(), kinds->names.end(), name) != kinds->names.end() ||
               isMusicLibraryFile(path);
    });
}

NS_DEFINE_CATEGORY(QVRegisterDragOperationHandleriTunesLibraryAdditions) {
    Category<QVDragOperationHandler>().method("filenamesAreiTunesLibraryFileTypes:",
                                              &QVDragOperationHandlerFilenamesAreiTunesLibraryFileTypes);
}
