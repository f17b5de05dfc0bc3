// Arbitrary bytes as a library file whose version is asked for: a version,
// or 0 after a logged failure.
#include "QVKiPhoto/KLTiPhotoLibrary.h"

#include "../FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("version");
    (void)KLTiPhotoLibrary::iPhotoVersionForFilename(folder.write("Library6.iPhoto", data, size));
    return 0;
}
