#pragma once
// Builders of photo-library files from their byte layouts, for tests, fuzz
// seeds and benchmarks: coded streams with nested records, metadata atom runs,
// thumbnail segment caches and whole library folders of each library version.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace iphoto_fixtures {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t code(std::string_view fourCharacters);

// Big-endian coded fields: code, 32-bit size, value.
class CodedWriter {
public:
    CodedWriter& raw(const Bytes& bytes);
    CodedWriter& u16(std::uint16_t value);
    CodedWriter& u32(std::uint32_t value);
    CodedWriter& field(std::string_view code, const Bytes& value);
    CodedWriter& intField(std::string_view code, std::int32_t value);
    CodedWriter& shortField(std::string_view code, std::int16_t value);
    CodedWriter& longLongField(std::string_view code, std::int64_t value);
    CodedWriter& floatField(std::string_view code, float value);
    CodedWriter& doubleField(std::string_view code, double value);
    CodedWriter& sizeField(std::string_view code, float width, float height);
    CodedWriter& textField(std::string_view code, std::string_view asciiText);
    CodedWriter& intArrayField(std::string_view code, std::initializer_list<std::int32_t> values);
    CodedWriter& intArrayField(std::string_view code, const std::vector<std::int32_t>& values);
    // An image record: an uninterpreted word, the size, then the fields.
    CodedWriter& imageRecord(const CodedWriter& fields);
    // An image-data sub-record: its index, the size, then the fields.
    CodedWriter& subRecord(std::uint32_t index, const CodedWriter& fields);
    // A roll record: a size that counts its own four bytes, then the fields.
    CodedWriter& rollRecord(const CodedWriter& fields);
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

Bytes utf16BigEndian(std::string_view asciiText);

// One metadata atom: size, code, payload.
Bytes atom(std::uint32_t code, const Bytes& payload);
Bytes stringAtom(std::uint32_t code, std::string_view text, std::uint16_t type = 0);
Bytes shortAtom(std::uint32_t code, std::uint16_t value);
Bytes rationalAtom(std::uint32_t code, std::uint32_t numerator, std::uint32_t denominator);

struct CacheEntry {
    std::uint32_t inUse;
    std::uint32_t key;
};
// A segment cache whose item i is filled with its index's low byte, except
// that `firstPixel` is written at the start of every item.
Bytes segmentCache(std::uint32_t itemSize, const std::vector<CacheEntry>& entries,
                   std::initializer_list<std::uint8_t> firstPixel = {10, 20, 30, 40});

struct Photo {
    std::int32_t key;
    std::int32_t roll; // 0: a roll entry
    std::string caption;
    std::string fileName;
    std::vector<std::int32_t> keywordKeys;
    Bytes userData;
};

struct Library {
    int version = 60;
    std::vector<Photo> photos;
    // (key, name) of each roll.
    std::vector<std::pair<std::int32_t, std::string>> rolls;
    std::vector<std::pair<std::int32_t, std::string>> keywords;
    bool withAlbumData = true;    // "AlbumData.xml"
    bool withMasterList = true;   // its "Master Image List" (one entry per photo)
    bool withDirData = true;      // "Dir.data", folder key 1 -> "Originals/2004"
    bool withAlbumsFolder = true; // the "Albums" folder of old layouts
    std::string archivePath;      // "Archive Path" of AlbumData.xml; the folder when empty
    int thumbnails = 0;           // items in the thumbnail cache, keys of the first photos
};

// A library of `photos` photos in `rolls` rolls with two keywords, every
// photo with metadata atoms.
Library sampleLibrary(int version, int photos = 3, int rolls = 1);

// The library file body for `library` (typedstream head below 51, coded stream from 51).
Bytes libraryFile(const Library& library);
// Writes a library folder of `library` under `folder` (made if needed):
// the library file of its version row, "Dir.data", "AlbumData.xml", an
// "Albums" folder for old layouts and the thumbnail cache.
void writeLibraryFolder(const std::string& folder, const Library& library);
void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

} // namespace iphoto_fixtures
