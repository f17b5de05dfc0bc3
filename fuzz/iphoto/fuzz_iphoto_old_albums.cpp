// Arbitrary bytes as a file of the old "Albums" folder: an album, or nil
// after a logged failure.
#include "QVKiPhoto/Album.h"

#include "../FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("old-albums");
    ns::Ref<Album> album = Album::albumWithContentsOfFile(folder.write("Albums/Holidays", data, size));
    if (album) (void)album->description();
    return 0;
}
