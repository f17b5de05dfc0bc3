/*
 * Turns a record's photo value into an image and decodes each photo as seldom as it can. A value
 * that is already an image passes straight through; bytes or a file path become a key, looked up
 * first among the decoded photos and then among the refused ones. Only a photo found in neither is
 * decoded, and the outcome is remembered in a cache shared by all documents.
 */
#include "QuiveraEngine/tokens/ZNRMergePhotos.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "appkit/Image.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

#include <filesystem>
#include <list>
#include <set>
#include <string_view>
#include <tuple>

namespace {

// A photo told apart by its bytes, or by its file's path and last change.
struct MergePhotoKey {
    std::size_t hash = 0;
    ns::Ref<ns::Data> bytes;
    std::string file;

    // The cheap hash comes first, but equal hashes still need equal bytes. Comparing whether bytes
    // are present keeps data and file keys apart and makes both pointers usable in the last line.
    bool operator==(const MergePhotoKey& other) const {
        if (hash != other.hash || file != other.file || !bytes != !other.bytes) return false;
        return !bytes || bytes->view() == other.bytes->view();
    }
};

struct MergePhotoCache {
    std::list<std::pair<MergePhotoKey, ns::Ref<ns::Image>>> decoded; // most recent first
    // The refused by hash, length and file only: their bytes are not kept.
    std::set<std::tuple<std::size_t, std::size_t, std::string>> refused;
    std::vector<std::string> refusals;
    std::size_t decodings = 0;
};

MergePhotoCache& mergePhotoCache() {
    static MergePhotoCache cache;
    return cache;
}

MergePhotoKey mergePhotoKeyForFile(const std::string& path) {
    std::error_code error;
    auto changed = std::filesystem::last_write_time(path, error);
    // A file saved again gets a new key, so neither its old image nor an old refusal applies. The
    // zero character cannot occur in a path and so divides it from the time: "a1" with 2 stays
    // distinct from "a" with 12.
    std::string file = path + '\0' + (error ? std::string() : std::to_string(changed.time_since_epoch().count()));
    return {std::hash<std::string>{}(file), nullptr, file};
}

} // namespace

ns::Ref<ns::Image> ZNRMergePhotos::imageForValue(ns::Object* value, ZNRDocument* document, std::size_t record) {
    if (auto* image = ns::dynamicCast<ns::Image>(value)) return ns::Ref<ns::Image>(image);
    auto* data = ns::dynamicCast<ns::Data>(value);
    auto* path = ns::dynamicCast<ns::String>(value);
    if (!data && !path) return nullptr;
    MergePhotoKey key = data ? MergePhotoKey{std::hash<std::string_view>{}(data->view()), ns::Ref<ns::Data>(data), {}}
                             : mergePhotoKeyForFile(path->string());
    MergePhotoCache& cache = mergePhotoCache();
    for (auto entry = cache.decoded.begin(); entry != cache.decoded.end(); ++entry) {
        if (!(entry->first == key)) continue;
        // splice relinks the node without copying it, so entry stays valid for the return.
        cache.decoded.splice(cache.decoded.begin(), cache.decoded, entry);
        return entry->second;
    }
    // Must be built before the key is moved into the list below.
    auto refusedKey = std::make_tuple(key.hash, data ? data->length() : 0, key.file);
    if (cache.refused.count(refusedKey)) return nullptr;

    ++cache.decodings;
    ns::Ref<ns::Image> image = data ? ns::Image::initWithData(data) : ns::Image::initWithContentsOfFile(path->string());
    if (!image) {
        std::string why = data ? ns::format("its %@ bytes are no image this program can read", data->length())
                               : ns::format("the file %@ cannot be read as an image", path->string());
        std::string message = ns::format("The photo of record %@ cannot be shown: %@.", record, why);
        // Told once per refused photo, naming the first record that showed it; later records with
        // that photo get null silently.
        if (document) document->documentMessage(message);
        cache.refusals.push_back(std::move(message));
        cache.refused.insert(std::move(refusedKey));
        return nullptr;
    }
    cache.decoded.emplace_front(std::move(key), image);
    // Drops the photo unused for longest; images already handed out live on through their own
    // references.
    if (cache.decoded.size() > kept) cache.decoded.pop_back();
    return image;
}

// Also clears the refusals and the count, so a refused photo is tried and reported again.
void ZNRMergePhotos::forget() { mergePhotoCache() = MergePhotoCache{}; }

const std::vector<std::string>& ZNRMergePhotos::refusals() { return mergePhotoCache().refusals; }

// Counts attempts, failed ones included.
std::size_t ZNRMergePhotos::decodings() { return mergePhotoCache().decodings; }
