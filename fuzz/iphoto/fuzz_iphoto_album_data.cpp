// Arbitrary bytes as "AlbumData.xml": completing a library from it either
// raises an ns::Exception or gives photos, albums, rolls and keywords that
// can all be listed and described.
#include "QVKiPhoto/KLTiPhotoLibrary.h"
#include "foundation/runtime/Exception.h"

#include "../FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("album-data");
    folder.write("AlbumData.xml", data, size);
    auto library = ns::make<KLTiPhotoLibrary>();
    try {
        library->loadFromXML(folder.path());
    } catch (const ns::Exception&) {
        return 0;
    }
    library->photos();
    library->rollRecRefs();
    (void)library->numberOfAlbums();
    (void)library->numberOfRolls();
    (void)library->numberOfKeywords();
    (void)library->updateImagePath("/Volumes/Old/iPhoto Library/x.jpg");
    (void)library->description();
    return 0;
}
