#include "tools/iphoto_fixtures.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace iphoto_fixtures {

namespace {
void put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
void put32le(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
Bytes be32(std::uint32_t value) {
    Bytes out;
    put32(out, value);
    return out;
}
Bytes be64(std::uint64_t value) {
    Bytes out = be32(static_cast<std::uint32_t>(value >> 32));
    put32(out, static_cast<std::uint32_t>(value));
    return out;
}
} // namespace

std::uint32_t code(std::string_view c) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<unsigned char>(c[3]);
}

Bytes utf16BigEndian(std::string_view text) {
    Bytes out;
    for (char c : text) put16(out, static_cast<unsigned char>(c));
    return out;
}

CodedWriter& CodedWriter::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}
CodedWriter& CodedWriter::u16(std::uint16_t value) {
    put16(bytes_, value);
    return *this;
}
CodedWriter& CodedWriter::u32(std::uint32_t value) {
    put32(bytes_, value);
    return *this;
}
CodedWriter& CodedWriter::field(std::string_view c, const Bytes& value) {
    put32(bytes_, code(c));
    put32(bytes_, static_cast<std::uint32_t>(value.size()));
    return raw(value);
}
CodedWriter& CodedWriter::intField(std::string_view c, std::int32_t value) {
    return field(c, be32(static_cast<std::uint32_t>(value)));
}
CodedWriter& CodedWriter::shortField(std::string_view c, std::int16_t value) {
    Bytes out;
    put16(out, static_cast<std::uint16_t>(value));
    return field(c, out);
}
CodedWriter& CodedWriter::longLongField(std::string_view c, std::int64_t value) {
    return field(c, be64(static_cast<std::uint64_t>(value)));
}
CodedWriter& CodedWriter::floatField(std::string_view c, float value) {
    return field(c, be32(std::bit_cast<std::uint32_t>(value)));
}
CodedWriter& CodedWriter::doubleField(std::string_view c, double value) {
    return field(c, be64(std::bit_cast<std::uint64_t>(value)));
}
CodedWriter& CodedWriter::sizeField(std::string_view c, float width, float height) {
    Bytes out = be32(std::bit_cast<std::uint32_t>(width));
    put32(out, std::bit_cast<std::uint32_t>(height));
    return field(c, out);
}
CodedWriter& CodedWriter::textField(std::string_view c, std::string_view text) {
    return field(c, utf16BigEndian(text));
}
CodedWriter& CodedWriter::intArrayField(std::string_view c, std::initializer_list<std::int32_t> values) {
    return intArrayField(c, std::vector<std::int32_t>(values));
}
CodedWriter& CodedWriter::intArrayField(std::string_view c, const std::vector<std::int32_t>& values) {
    Bytes out;
    for (std::int32_t v : values) put32(out, static_cast<std::uint32_t>(v));
    return field(c, out);
}
CodedWriter& CodedWriter::imageRecord(const CodedWriter& fields) {
    put32(bytes_, 0x1d1d1d1d);
    put32(bytes_, static_cast<std::uint32_t>(fields.bytes().size()));
    return raw(fields.bytes());
}
CodedWriter& CodedWriter::subRecord(std::uint32_t index, const CodedWriter& fields) {
    put32(bytes_, index);
    put32(bytes_, static_cast<std::uint32_t>(fields.bytes().size()));
    return raw(fields.bytes());
}
CodedWriter& CodedWriter::rollRecord(const CodedWriter& fields) {
    put32(bytes_, static_cast<std::uint32_t>(fields.bytes().size() + 4));
    return raw(fields.bytes());
}

Bytes atom(std::uint32_t c, const Bytes& payload) {
    Bytes out;
    put32(out, static_cast<std::uint32_t>(payload.size() + 8));
    put32(out, c);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
Bytes stringAtom(std::uint32_t c, std::string_view text, std::uint16_t type) {
    Bytes payload;
    put16(payload, static_cast<std::uint16_t>(text.size()));
    put16(payload, type);
    payload.insert(payload.end(), text.begin(), text.end());
    return atom(c, payload);
}
Bytes shortAtom(std::uint32_t c, std::uint16_t value) {
    Bytes payload;
    put16(payload, value);
    return atom(c, payload);
}
Bytes rationalAtom(std::uint32_t c, std::uint32_t numerator, std::uint32_t denominator) {
    Bytes payload = be32(numerator);
    put32(payload, denominator);
    return atom(c, payload);
}

Bytes segmentCache(std::uint32_t itemSize, const std::vector<CacheEntry>& entries,
                   std::initializer_list<std::uint8_t> firstPixel) {
    const std::size_t count = entries.size();
    Bytes out(4096 + count * itemSize + count * 16, 0);
    std::memcpy(out.data(), "iPhotoSegmentCache", 18);
    put32le(out, 132, itemSize);
    put32le(out, 136, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* item = out.data() + 4096 + i * itemSize;
        std::memset(item, static_cast<int>(i & 0xff), itemSize);
        std::copy(firstPixel.begin(), firstPixel.end(), item);
        std::size_t entry = 4096 + count * itemSize + i * 16;
        put32le(out, entry, entries[i].inUse);
        put32le(out, entry + 8, entries[i].key);
    }
    return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace iphoto_fixtures

// Library folders, built with the reader's own record classes and the platform archiver->
#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/DirectoryRec.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"
#include "QVKiPhoto/Key.h"
#include "QVKiPhoto/KeywordMgr.h"
#include "QVKiPhoto/Keyword.h"
#include "QVKiPhoto/RollAlbum.h"
#include "foundation/archives/Archiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"

namespace iphoto_fixtures {

namespace {

Bytes bytesOf(const ns::Data* data) { return Bytes(data->span().begin(), data->span().end()); }

ns::Ref<KeywordMgr> keywordManager(const Library& library) {
    auto used = ns::make<ns::MutableArray>();
    for (const auto& [key, name] : library.keywords) {
        auto entry = ns::make<ns::MutableDictionary>();
        entry->setObjectForKey(Key::initWithKey(static_cast<std::uint32_t>(key)).get(), "Key");
        entry->setObjectForKey(ns::String::with(name).get(), "String");
        used->addObject(Keyword::initWithDictionary(entry.get()).get());
    }
    auto manager = ns::make<KeywordMgr>();
    manager->setObjectForKey(used.get(), "UsedKeywords");
    return manager;
}

std::string photoFile(const Photo& photo) { return "Originals/2004/" + photo.fileName; }

Bytes albumArchive(const Library& library) {
    auto archiver = ns::make<ns::Archiver>();
    std::int32_t unused = 1;
    archiver->encodeValueOfObjCType("i", &unused);
    auto keys = ns::make<ns::MutableArray>();
    for (std::size_t i = 0; i < library.photos.size() && i < 2; ++i)
        if (library.photos[i].roll != 0) keys->addObject(ns::String::with(std::to_string(library.photos[i].key)).get());
    auto entry = ns::make<ns::MutableDictionary>();
    entry->setObjectForKey(ns::String::with("Holidays").get(), "AlbumName");
    entry->setObjectForKey(ns::Number::withInt(900).get(), "AlbumKey");
    entry->setObjectForKey(keys.get(), "KeyList");
    archiver->encodeObject(Album::withDictionary<Album>(entry.get()).get());
    archiver->encodeObject(Album::created<ArchiveAlbum>().get());
    archiver->encodeObject(Album::created<TrashAlbum>().get());
    auto zero = ns::Number::withInt(0);
    archiver->encodeObject(zero.get());
    return bytesOf(archiver->archiverData().get());
}

Bytes rollStream(const Library& library) {
    CodedWriter rolls;
    rolls.u32(0);
    for (const auto& [key, name] : library.rolls) {
        std::vector<std::int32_t> keys;
        for (const Photo& photo : library.photos)
            if (photo.roll == key) keys.push_back(photo.key);
        CodedWriter fields;
        fields.intField("stKY", key).textField("rlNM", name).textField("rlCM", "roll " + name).intArrayField("stPK", keys)
            .doubleField("rlDT", 1.0e8);
        rolls.rollRecord(fields);
    }
    return rolls.bytes();
}

CodedWriter imageRecords(const Library& library) {
    CodedWriter records;
    for (const auto& [key, name] : library.rolls) {
        CodedWriter fields;
        fields.intField("idKY", key).intField("idRL", 0).textField("idCP", name).textField("idFN", name)
            .textField("idTP", "Thumbs/2004/" + name + ".jpg").doubleField("idDT", 1.0e8).doubleField("idMD", 1.1e8)
            .doubleField("idAD", 1.2e8);
        records.imageRecord(fields);
    }
    for (const Photo& photo : library.photos) {
        CodedWriter image, thumbnail;
        image.intField("idTY", 6).textField("idFP", photoFile(photo)).longLongField("idFS", 1000 + photo.key)
            .sizeField("idIS", 640, 480).floatField("idRO", 90).intField("idRR", 0);
        thumbnail.intField("idTY", 5).textField("idFP", "Thumbs/2004/" + std::to_string(photo.key) + ".jpg")
            .sizeField("idIS", 1, 1);
        CodedWriter fields;
        fields.intField("idKY", photo.key).intField("idRL", photo.roll).textField("idCP", photo.caption)
            .doubleField("idDT", 1.0e8 + photo.key).doubleField("idMD", 1.1e8).doubleField("idAD", 1.2e8)
            .textField("idUI", "unused").shortField("idRK", 1);
        if (!photo.keywordKeys.empty()) fields.intField("idNK", static_cast<std::int32_t>(photo.keywordKeys.size())).intArrayField("idKS", photo.keywordKeys);
        if (!photo.userData.empty()) fields.field("idUD", photo.userData);
        fields.intField("idNI", 2).subRecord(1, image).subRecord(2, thumbnail).textField("idOF", photo.fileName);
        records.imageRecord(fields);
    }
    return records;
}

} // namespace

Library sampleLibrary(int version, int photos, int rolls) {
    Library library;
    library.version = version;
    for (int r = 0; r < rolls; ++r) library.rolls.push_back({1000 + r, "Roll " + std::to_string(r + 1)});
    library.keywords = {{1, "_Favorite_"}, {2, "Beach"}};
    for (int i = 0; i < photos; ++i) {
        Photo photo;
        photo.key = i + 1;
        photo.roll = library.rolls.empty() ? 1 : library.rolls[static_cast<std::size_t>(i % rolls)].first;
        photo.caption = "Photo " + std::to_string(i + 1);
        photo.fileName = "IMG_" + std::to_string(i + 1) + ".jpg";
        photo.keywordKeys = i % 2 == 0 ? std::vector<std::int32_t>{2} : std::vector<std::int32_t>{};
        Bytes atoms = stringAtom(KLTiPhotoUserData::codeMaker, "Canon");
        Bytes flash = shortAtom(KLTiPhotoUserData::codeFlash, 1);
        atoms.insert(atoms.end(), flash.begin(), flash.end());
        photo.userData = atoms;
        library.photos.push_back(photo);
    }
    return library;
}

Bytes libraryFile(const Library& library) {
    CodedWriter body;
    if (library.version <= 50) {
        auto archiver = ns::make<ns::Archiver>();
        std::int32_t version = library.version;
        archiver->encodeValueOfObjCType("i", &version);
        archiver->encodeObject(keywordManager(library).get());
        body.raw(bytesOf(archiver->archiverData().get())).u16(0).u32(0);
    } else {
        body.intField("dbVS", library.version);
        body.field("dbKW", bytesOf(ns::Archiver::archivedDataWithRootObject(keywordManager(library).get()).get()));
    }
    body.doubleField("dbMD", 1.5e8);
    body.field("dbAL", albumArchive(library));
    body.field("dbRL", rollStream(library));
    body.field("dbZZ", Bytes(12, 0xee));
    body.intField("dbCT", static_cast<std::int32_t>(library.rolls.size() + library.photos.size()));
    body.field("dbTV", {});
    body.raw(imageRecords(library).bytes());
    body.intField("dbVS", library.version);
    return body.bytes();
}

void writeLibraryFolder(const std::string& folder, const Library& library) {
    ns::FileManager* files = ns::FileManager::defaultManager();
    files->createDirectoryAtPath(folder, true);
    files->createDirectoryAtPath(folder + "/Originals/2004", true);
    for (const Photo& photo : library.photos) writeFile(folder + "/" + photoFile(photo), {});
    writeFile(folder + (library.version >= 51 ? "/Library6.iPhoto" : "/Library.data"), libraryFile(library));
    if (library.version >= 51) {
        // Newer libraries keep the older file too, which gives the version first.
        CodedWriter head;
        head.intField("dbVS", library.version);
        writeFile(folder + "/Library.data", head.bytes());
    }
    if (library.withDirData) {
        auto record = ns::make<DirectoryRec>();
        record->setObjectForKey(ns::Number::withInt(1).get(), "Key");
        record->setObjectForKey(ns::String::with("Originals/2004").get(), "Path");
        auto list = ns::make<ns::MutableArray>();
        list->addObject(record.get());
        auto archiver = ns::make<ns::Archiver>();
        archiver->encodeObject(ns::Number::withInt(7).get());
        archiver->encodeObject(list.get());
        writeFile(folder + "/Dir.data", bytesOf(archiver->archiverData().get()));
    }
    if (library.withAlbumData) {
        auto plist = ns::make<ns::MutableDictionary>();
        plist->setObjectForKey(ns::String::with(library.archivePath.empty() ? folder : library.archivePath).get(), "Archive Path");
        if (library.withMasterList) {
            auto master = ns::make<ns::MutableDictionary>();
            std::string root = library.archivePath.empty() ? folder : library.archivePath;
            for (const Photo& photo : library.photos) {
                auto entry = ns::make<ns::MutableDictionary>();
                entry->setObjectForKey(ns::String::with(root + "/" + photoFile(photo)).get(), "ImagePath");
                entry->setObjectForKey(ns::String::with(photo.caption).get(), "Caption");
                entry->setObjectForKey(ns::Number::withInt(photo.roll).get(), "Roll");
                entry->setObjectForKey(ns::Number::withDouble(1.0e8).get(), "DateAsTimerInterval");
                auto keywords = ns::make<ns::MutableArray>();
                for (std::int32_t k : photo.keywordKeys) keywords->addObject(ns::String::with(std::to_string(k)).get());
                entry->setObjectForKey(keywords.get(), "Keywords");
                master->setObjectForKey(entry.get(), ns::String::with(std::to_string(photo.key)).get());
            }
            plist->setObjectForKey(master.get(), "Master Image List");
        }
        auto keywords = ns::make<ns::MutableDictionary>();
        for (const auto& [key, name] : library.keywords)
            keywords->setObjectForKey(ns::String::with(name).get(), ns::String::with(std::to_string(key)).get());
        plist->setObjectForKey(keywords.get(), "List of Keywords");
        auto rolls = ns::make<ns::MutableArray>();
        for (const auto& [key, name] : library.rolls) {
            auto entry = ns::make<ns::MutableDictionary>();
            entry->setObjectForKey(ns::Number::withInt(key).get(), "AlbumId");
            entry->setObjectForKey(ns::String::with(name).get(), "RollName");
            entry->setObjectForKey(ns::Number::withDouble(1.0e8).get(), "RollDateAsTimerInterval");
            rolls->addObject(entry.get());
        }
        plist->setObjectForKey(rolls.get(), "List of Rolls");
        auto xml = ns::PropertyListSerialization::dataWithPropertyList(plist.get(), ns::PropertyListFormat::XML);
        writeFile(folder + "/AlbumData.xml", bytesOf(xml.get()));
    }
    if (library.version <= 24 && library.withAlbumsFolder) {
        files->createDirectoryAtPath(folder + "/Albums", true);
        auto archive = Album::created<ArchiveAlbum>();
        auto children = ns::make<ns::MutableArray>();
        for (const auto& [key, name] : library.rolls) {
            auto entry = ns::make<ns::MutableDictionary>();
            entry->setObjectForKey(ns::Number::withInt(key).get(), "AlbumKey");
            entry->setObjectForKey(ns::String::with(name).get(), "AlbumName");
            children->addObject(Album::withDictionary<RollAlbum>(entry.get()).get());
        }
        archive->setObjectForKey(children.get(), "Children");
        writeFile(folder + "/Albums/Photo Library", bytesOf(ns::Archiver::archivedDataWithRootObject(archive.get()).get()));
        writeFile(folder + "/Albums/Last Import",
                  bytesOf(ns::Archiver::archivedDataWithRootObject(Album::created<LastImportAlbum>().get()).get()));
        writeFile(folder + "/Albums/Pending Rotation",
                  bytesOf(ns::Archiver::archivedDataWithRootObject(Album::created<RotationAlbum>().get()).get()));
        auto holiday = Album::created<Album>();
        holiday->setAlbumName(ns::String::with("Holidays").get());
        writeFile(folder + "/Albums/Holidays", bytesOf(ns::Archiver::archivedDataWithRootObject(holiday.get()).get()));
        writeFile(folder + "/Albums/.DS_Store", {1, 2, 3});
    }
    if (library.thumbnails > 0) {
        std::vector<CacheEntry> entries;
        for (int i = 0; i < library.thumbnails && i < static_cast<int>(library.photos.size()); ++i)
            entries.push_back({1, static_cast<std::uint32_t>(library.photos[static_cast<std::size_t>(i)].key)});
        writeFile(folder + (library.version >= 51 ? "/Thumb64Segment.data" : "/Thumb64.data"), segmentCache(16384, entries));
    }
}

} // namespace iphoto_fixtures
