// Writes the seeds of the fuzz targets that need the system's own writers:
// photo library files from the test fixture builders, images, and archives
// whose objects share what they hold (a tree of 2^n from n objects), so the
// search starts from the shapes that blew up walks before. Built by hand
// against a tests build and run from the source folder:
//   fuzz/corpus/make_corpus.sh
#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKiPhoto/AttributeMgr.h"
#include "QVKiPhoto/ImageRec.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "platform/appkit/ImageFiles.h"
#include "tools/iphoto_fixtures.h"

#include <filesystem>
#include <fstream>

using namespace iphoto_fixtures;
using namespace image_files;

namespace {

// The parent folder is created first because ofstream opens files but never makes directories. The
// stream is a temporary, so the file is flushed and closed by the end of the statement.
void write(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Without overwrite_existing, copy_file throws when the target is already there, so a second run
// over an existing corpus would stop here.
void copy(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// Each level is an array holding the level below twice, so n levels take n + 1 arrays while a walk
// that doesn't remember what it has visited reaches the innermost one 2^n times. With levels = 2
// there are three arrays, yet they print as four sevens; with 0 the result is just the innermost
// array.
ns::Ref<ns::Array> sharedArrays(int levels) {
    ns::Ref<ns::Array> level = ns::make<ns::Array>(ns::Array::Storage{ns::Number::withInt(7)});
    // Both slots must take the same object. Two equal but separate arrays would make the builder
    // itself do the exponential work and leave nothing shared to archive.
    for (int i = 0; i < levels; ++i) level = ns::make<ns::Array>(ns::Array::Storage{level, level});
    return level;
}

// Doubles as sharedArrays does, with an addition as the node: a, then a + a, then (a + a) + (a +
// a). Twelve levels make 12 additions over one key path, but working them out without remembering
// results reads the key path 4096 times.
ns::Ref<KLTExpression> sharedExpression(int levels) {
    ns::Ref<KLTExpression> level = KLTExpression::expressionForKeyPath("a");
    for (int i = 0; i < levels; ++i)
        level = ns::Ref<KLTExpression>(
            ns::make<KLTBinaryOperationExpression>(level.get(), KLTSharedOperation<KLTBinaryAddOperation>(), level.get()).get());
    return level;
}

} // namespace

int main() {
    const std::string corpus = "fuzz/corpus/";
    const std::string scratch = std::filesystem::temp_directory_path() / "quivera-seeds";
    // The two versions fall on either side of both tests below: 20 takes the older library file
    // name and has the album files, 60 takes the newer name and has none copied.
    for (int version : {20, 60}) {
        std::string folder = scratch + "/v" + std::to_string(version);
        // Clears what an earlier run left, so that only freshly written files are copied. A folder
        // that isn't there is no error for remove_all.
        std::filesystem::remove_all(folder);
        Library library = sampleLibrary(version, 2, 1);
        library.thumbnails = 2;
        writeLibraryFolder(folder, library);
        std::string v = std::to_string(version);
        copy(folder + "/Dir.data", corpus + "fuzz_iphoto_directories/dir-" + v);
        copy(folder + "/AlbumData.xml", corpus + "fuzz_iphoto_album_data/album-data-" + v);
        // This string hides the fixture function of the same name until the loop body ends; the
        // call to libraryFile after the loop reaches the function again.
        std::string libraryFile = version >= 51 ? "/Library6.iPhoto" : "/Library.data";
        copy(folder + libraryFile, corpus + "fuzz_iphoto_version/library-" + v);
        if (version <= 24) copy(folder + "/Albums/Holidays", corpus + "fuzz_iphoto_old_albums/holidays");
        if (version <= 24) copy(folder + "/Albums/Photo Library", corpus + "fuzz_iphoto_old_albums/photo-library");
    }
    // The record reader's target takes the version's index first (3: version 60).
    Bytes coded{3};
    Bytes body = libraryFile(sampleLibrary(60, 2, 1));
    // The index byte has to stay in front, so the library is appended: the seed is the byte 3
    // followed by the whole library file.
    coded.insert(coded.end(), body.begin(), body.end());
    write(corpus + "fuzz_iphoto_library/library-60", coded);
    // The temporary library lives until the end of this statement, which keeps the userData bytes
    // valid while they are written. front() needs the library to have at least one photo.
    write(corpus + "fuzz_iphoto_user_data/photo", sampleLibrary(60, 1, 1).photos.front().userData);
    write(corpus + "fuzz_iphoto_segment_cache/two-items", segmentCache(64, {{1, 5}, {1, 9}}));
    write(corpus + "fuzz_iphoto_thumbnail_file/two-items", segmentCache(64, {{1, 5}, {1, 9}}));
    write(corpus + "fuzz_iphoto_thumbnail_file/empty", segmentCache(64, {}));

    // Each seed starts with one byte of its own, 0 for the image record and 1 for the attributes,
    // and the archive follows it. The loop must therefore append to these vectors, not assign.
    std::vector<std::uint8_t> record{0}, attributes{1};
    // The pairs carry pointers so that the bytes land in the vectors outside the loop. Both
    // objects are converted to ns::Ref<ns::Object> because a braced list needs all its pairs to be
    // of one type.
    for (auto [out, object] : {std::pair{&record, ns::Ref<ns::Object>(ns::make<ImageRec>())},
                               std::pair{&attributes, ns::Ref<ns::Object>(ns::make<AttributeMgr>())}}) {
        auto bytes = ns::Archiver::archivedDataWithRootObject(object.get());
        out->insert(out->end(), bytes->span().begin(), bytes->span().end());
    }
    write(corpus + "fuzz_iphoto_record_archives/image-record", record);
    write(corpus + "fuzz_iphoto_record_archives/attributes", attributes);

    // Shared objects: within the budgets, so that mutations cross them.
    auto shared = ns::PropertyListSerialization::dataWithPropertyList(sharedArrays(14).get(), ns::PropertyListFormat::Binary);
    write(corpus + "fuzz_binary_plist/shared-arrays", shared->span());
    write(corpus + "fuzz_user_defaults/shared-arrays", shared->span());
    auto root = ns::make<ns::MutableDictionary>();
    // Here the shared arrays sit one step down, under a key of a dictionary, instead of being the
    // root.
    root->setObjectForKey(sharedArrays(14).get(), "notes");
    write(corpus + "fuzz_importer/shared-notes",
          ns::PropertyListSerialization::dataWithPropertyList(root.get(), ns::PropertyListFormat::Binary)->span());
    // Twelve levels mean 4096 paths to the innermost array, against 16384 for the fourteen levels
    // used above.
    write(corpus + "fuzz_keyed_unarchiver/shared-arrays", ns::KeyedArchiver::archivedDataWithRootObject(sharedArrays(12).get())->span());
    write(corpus + "fuzz_expression_archive/shared-keyed", ns::KeyedArchiver::archivedDataWithRootObject(sharedExpression(12).get())->span());
    write(corpus + "fuzz_expression_archive/shared-typedstream", ns::Archiver::archivedDataWithRootObject(sharedExpression(12).get())->span());
    write(corpus + "fuzz_typedstream/shared-expression", ns::Archiver::archivedDataWithRootObject(sharedExpression(10).get())->span());

    // 64 bytes: 4 by 4 pixels at four bytes each. The size has to agree with the width and height
    // passed to the three writers.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0x80);
    // The image writers are given the path directly and don't pass through write(), so the folder
    // is made here.
    std::filesystem::create_directories(corpus + "fuzz_image_decoders");
    writePng(corpus + "fuzz_image_decoders/small.png", 4, 4, pixels);
    writeJpeg(corpus + "fuzz_image_decoders/small.jpg", 4, 4, pixels);
    writeTiff(corpus + "fuzz_image_decoders/small.tiff", 4, 4, pixels);
    return 0;
}
