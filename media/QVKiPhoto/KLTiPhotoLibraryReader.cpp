// The record reader of the library file: top-level records, image records
// with their image-data sub-records, the roll stream and the album archive.
#include "QVKiPhoto/KLTiPhotoLibrary.h"

#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/FolderAlbum.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoCodes.h"
#include "QVKiPhoto/RollAlbum.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/archives/Unarchiver.h"

namespace {

// The position after a field whose first byte is `start` and whose size is
// the next word; a negative size would lead the reader backwards and is damage.
std::size_t fieldEnd(KLTiPhotoCodedStreamData* stream, std::size_t start, const char* operation) {
    // The size is only peeked at, so the stream stays on the size word and the readCoded calls
    // that follow can start there. A field at offset 100 with size 4 ends at 100 + 8 + 4 = 112.
    std::int32_t size = stream->peekInt();
    if (size < 0) {
        stream->readInt();
        stream->raiseUnexpectedCodeSizeExceptionDuring(operation);
    }
    return start + 8 + static_cast<std::size_t>(size);
}

// Absent text becomes a null reference, not an empty string, which keeps a missing caption
// distinct from an empty one.
ns::Ref<ns::Object> text(const std::optional<std::string>& value) {
    return value ? ns::Ref<ns::Object>(ns::String::with(*value)) : nullptr;
}

ns::Ref<ns::Object> dateValue(const std::optional<double>& seconds) {
    return seconds ? ns::Ref<ns::Object>(ns::make<ns::CalendarDate>(*seconds, nullptr)) : nullptr;
}

// The values of one image record's fields.
struct ImageFields {
    std::optional<std::uint32_t> key;
    // Zero sends the record down the roll-entry branch of readImageRecord, so a record without an
    // idRL field is handled as a roll entry too.
    std::int32_t roll = 0;
    std::optional<std::string> caption, comment, fileName, thumbnailPath, originalFileName;
    std::optional<double> date, modificationDate, archiveDate, metaDate;
    // Tested when idKS is met, so idNK has to come before it in the record for the keyword keys to
    // be read.
    std::int32_t keywordCount = 0;
    ns::Ref<ns::Array> keywordKeys;
    ns::Ref<ns::Data> userData;
    ns::Ref<ns::Dictionary> imageData;
};

// A null value, or one that is not a string, gives an empty path.
std::string pathText(ns::Object* value) {
    auto* s = ns::dynamicCast<ns::String>(value);
    return s ? s->string() : std::string();
}

} // namespace

// Walks the top-level records, each a four-character code, a size word and that many bytes, and
// hands the larger ones to their own readers. version_ must be set before the call, because it
// selects the layout and is compared with the version stored in the file.
void KLTiPhotoLibrary::readLibraryData(ns::Data* data) {
    // Created before the version test, so that albums_ is not null even when nothing is read;
    // numberOfAlbums uses it unchecked.
    albums_ = ns::make<ns::MutableArray>();
    if (version_ > 150) ns::Log("New iPhoto library version %d", version_);
    if (version_ < 15 || version_ > 150) return;
    auto stream = ns::make<KLTiPhotoCodedStreamData>(data);
    // Versions 15 to 50 begin with an archive that holds the version number and the keywords. The
    // coded records start behind it, so the stream is moved to the archive's cursor and then over
    // a short and an int. The version found there replaces the one passed in, and a later dbVS
    // record is compared with it.
    if (version_ <= 50) {
        auto archive = ns::Unarchiver::initForReadingWithData(data);
        std::int32_t version = 0;
        archive->decodeValueOfObjCType("i", &version);
        version_ = version;
        keywords_ = archive->decodeObject();
        stream->seekToOffset(archive->cursor());
        stream->readShort();
        stream->readInt();
    }
    std::int32_t recordCount = 0;
    while (!stream->isAtEnd()) {
        std::size_t start = stream->offset();
        std::uint32_t code = stream->readCode();
        std::size_t end = fieldEnd(stream.get(), start, "initWithData:");
        // The payload size alone, without code and size word; the payload itself starts at start +
        // 8, which is how the ranges for dbAL and dbRL are formed.
        std::size_t size = end - start - 8;
        // A value running past the data is refused before any reader looks inside it.
        if (end > stream->length()) stream->seekToOffset(end);
        switch (code) {
        case fourCharCode("dbVS"): {
            std::int32_t stored = stream->readCodedInt();
            if (stored != version_)
                ns::raise(ns::NSInternalInconsistencyException, "iPhoto library version mismatch %d vs. %d", version_, stored);
            break;
        }
        case fourCharCode("dbKW"): keywords_ = stream->readCodedArchive(); break;
        case fourCharCode("dbMD"): stream->readCodedDate(); break;
        // Only noted here and used at dbTV, so dbCT has to come first; without it the count stays
        // 0 and no image record is read.
        case fourCharCode("dbCT"): recordCount = stream->readCodedInt(); break;
        case fourCharCode("dbAL"): readAlbumDataFromStream(stream.get(), ns::Range{static_cast<unsigned>(start + 8), static_cast<unsigned>(size)}); break;
        case fourCharCode("dbRL"): readRollDataFromStream(stream.get(), ns::Range{static_cast<unsigned>(start + 8), static_cast<unsigned>(size)}); break;
        default: break;
        }
        // The next record starts at the computed end, however much of the value the case above
        // consumed; this also skips unknown codes.
        stream->seekToOffset(end);
        // The image records follow the dbTV record and are not part of its size, so this must run
        // after the seek to its end. Each readImageRecord call starts where the one before it
        // stopped.
        if (code == fourCharCode("dbTV"))
            for (std::int32_t i = 0; i < recordCount; ++i) readImageRecord(stream.get());
    }
}

// Reads one image record in two stages: the fields are first collected in any order the file has
// them, then turned into either a roll entry or a photo. The second stage needs the complete set,
// since the roll number decides the branch and missing paths are filled in from the image data.
void KLTiPhotoLibrary::readImageRecord(KLTiPhotoCodedStreamData* stream) {
    std::size_t start = stream->offset();
    stream->readInt(); // not interpreted
    // Here the size word follows the uninterpreted word, so the offsets passed in and taken off
    // again give start + 8 + size. With start 200 and size 40, fieldEnd returns 252 and the record
    // ends at 248.
    std::size_t end = fieldEnd(stream, start + 4, "readImageRecord") - 4;
    // Steps over the size word, which fieldEnd left unread, to reach the first field.
    stream->readInt();
    ImageFields f;
    f.imageData = ns::make<ns::Dictionary>();
    while (!stream->isAtEnd() && stream->offset() < end) {
        std::size_t fieldStart = stream->offset();
        std::uint32_t code = stream->readCode();
        std::size_t next = fieldEnd(stream, fieldStart, "readImageRecord");
        switch (code) {
        case fourCharCode("idKY"): f.key = static_cast<std::uint32_t>(stream->readCodedInt()); break;
        case fourCharCode("idRL"): f.roll = stream->readCodedInt(); break;
        case fourCharCode("idCP"): f.caption = stream->readCodedUTF16String(); break;
        case fourCharCode("idCM"): f.comment = stream->readCodedUTF16String(); break;
        case fourCharCode("idFN"): f.fileName = stream->readCodedUTF16String(); break;
        case fourCharCode("idTP"): f.thumbnailPath = stream->readCodedUTF16String(); break;
        case fourCharCode("idOF"): f.originalFileName = stream->readCodedUTF16String(); break;
        case fourCharCode("idDT"): f.date = stream->readCodedDate(); break;
        case fourCharCode("idMD"): f.modificationDate = stream->readCodedDate(); break;
        case fourCharCode("idAD"): f.archiveDate = stream->readCodedDate(); break;
        case fourCharCode("idMM"): f.metaDate = stream->readCodedDate(); break;
        case fourCharCode("idNK"): f.keywordCount = stream->readCodedInt(); break;
        case fourCharCode("idKS"):
            // With a count of zero the array is left unread and the seek after the switch passes
            // over it.
            if (f.keywordCount != 0) f.keywordKeys = stream->readCodedIntArray();
            break;
        case fourCharCode("idUD"): f.userData = stream->readCodedData(); break;
        // The sub-records lie behind the idNI field and are not counted in its size, so their
        // length is added to the next position. With idNI at 300 and size 4, next is 312; 500
        // bytes of sub-records move it to 812. Without this the sub-records would be taken for
        // fields of the image record.
        case fourCharCode("idNI"): {
            auto last = static_cast<std::uint32_t>(stream->readCodedInt());
            std::size_t imageDataSize = 0;
            f.imageData = readImageDataFromStream(stream, last, &imageDataSize);
            next += imageDataSize;
            break;
        }
        // From here down to idRS the values are read and dropped; the position for the next field
        // comes from the seek below in any case.
        case fourCharCode("idAF"):
        case fourCharCode("idML"):
        case fourCharCode("idUI"): stream->readCodedUTF16String(); break;
        case fourCharCode("idOD"):
        case fourCharCode("idPD"):
        case fourCharCode("idPO"):
        case fourCharCode("idTS"): stream->readCodedDouble(); break;
        case fourCharCode("idFS"): stream->readCodedLongLong(); break;
        case fourCharCode("idRK"): stream->readCodedShort(); break;
        case fourCharCode("idRO"): stream->readCodedFloat(); break;
        case fourCharCode("idSH"):
        case fourCharCode("idTC"):
        case fourCharCode("idTV"): stream->readCodedInt(); break;
        case fourCharCode("idXF"): stream->readCodedData(); break;
        case fourCharCode("idRS"): stream->readCodedArchive(); break;
        default: break;
        }
        stream->seekToOffset(next);
    }

    ns::Dictionary* imageData = f.imageData.get();
    std::optional<std::string> thumbnail = f.thumbnailPath;
    // The record's own idTP path wins; the path from the image data is used only when that field
    // is absent.
    if (!thumbnail && imageData->objectForKey("ThumbnailFileName")) thumbnail = pathText(imageData->objectForKey("ThumbnailFileName"));
    std::optional<std::string> imageFile;
    if (imageData->objectForKey("FileName")) imageFile = pathText(imageData->objectForKey("FileName"));
    // Without a separate original the image file counts as the original too, so a photo with just
    // "FileName" gets the same path for "ImagePath" and "ImageOriginalPath".
    std::optional<std::string> uneditedFile = imageFile;
    if (imageData->objectForKey("OriginalFileName")) uneditedFile = pathText(imageData->objectForKey("OriginalFileName"));
    std::string folder = directory();
    auto inLibrary = [&](const std::optional<std::string>& relative) -> ns::Ref<ns::Object> {
        return relative ? text(ns::path::appendingComponent(folder, *relative)) : nullptr;
    };

    // A roll entry carries the roll's folder as its "ImagePath" and has no original or thumbnail
    // path, keywords or user data. It is recorded for all versions that are read, while its
    // attributes need a version above 24.
    if (f.roll == 0) {
        auto info = ns::make<ns::MutableDictionary>();
        auto record = ns::make<ImageRecRef>();
        if (version_ > 24) {
            auto attributes = ns::make<AttributeMgr>();
            attributes->setModificationDate(dateValue(f.modificationDate).get());
            attributes->setAttribute(dateValue(f.archiveDate).get(), "ArchiveDate");
            attributes->setAttribute(dateValue(f.modificationDate).get(), "ModDate");
            attributes->setAttribute(dateValue(f.metaDate).get(), "MetaDate");
            attributes->setAttribute(text(f.caption).get(), "Caption");
            attributes->setAttribute(text(f.comment).get(), "Annotation");
            attributes->setAttribute(text(f.originalFileName).get(), "OrigFileName");
            record->setImageAttributes(attributes.get());
            auto rec = ns::make<ImageRec>();
            rec->setFileName(text(imageFile).get());
            rec->setDate(dateValue(f.date).get());
            record->setInfo(rec.get());
        }
        // The roll's folder is derived from the thumbnail's place, two levels up. A thumbnail
        // "2005/03/Thumbs/7.jpg" leaves "2005/03", and with the file name "Roll 4" the path is the
        // library folder followed by "2005/03/Roll 4". A missing thumbnail or file name counts as
        // an empty component.
        std::string thumbnailFolder = ns::path::deletingLastComponent(ns::path::deletingLastComponent(thumbnail.value_or("")));
        std::string rollPath = ns::path::appendingComponent(ns::path::appendingComponent(folder, thumbnailFolder), f.fileName.value_or(""));
        info->setObjectForKey(ns::String::with(rollPath).get(), "ImagePath");
        // A record without an idKY field gets key 0.
        record->setImageInfo(info.get(), f.key.value_or(0));
        imageRecRefs_->addObject(record.get());
        // Created with the first roll entry. The record goes into the common list and this one,
        // and both refer to the same object.
        if (!rollImageRecRefs_) rollImageRecRefs_ = ns::make<ns::MutableArray>();
        rollImageRecRefs_->addObject(record.get());
        return;
    }
    // Photos of versions up to 24 are not recorded from this file; the record has still been read
    // to its end, so the stream stands at the next one.
    if (version_ <= 24) return;

    // Must follow the roll branch, which uses the file name as a folder name and takes a missing
    // one as empty.
    if (!f.fileName && imageFile) f.fileName = ns::path::lastPathComponent(*imageFile);
    // A record that names no file of a kind has no path for it.
    auto info = ns::make<ns::MutableDictionary>();
    for (auto [relative, name] : {std::pair{&imageFile, "ImagePath"}, {&uneditedFile, "ImageOriginalPath"},
                                  {&thumbnail, "ImageThumbnailPath"}})
        if (*relative) info->setObjectForKey(inLibrary(*relative).get(), name);
    auto record = ns::make<ImageRecRef>();
    record->setImageInfo(info.get(), f.key.value_or(0));

    auto attributes = ns::make<AttributeMgr>();
    attributes->setModificationDate(dateValue(f.modificationDate).get());
    attributes->setAttribute(dateValue(f.archiveDate).get(), "ArchiveDate");
    attributes->setAttribute(dateValue(f.metaDate).get(), "MetaDate");
    attributes->setAttribute(text(f.caption).get(), "Caption");
    attributes->setAttribute(text(f.comment).get(), "Annotation");
    attributes->setAttribute(imageData->objectForKey("FileSize"), "FileSize");
    attributes->setAttribute(text(f.originalFileName).get(), "OrigFileName");
    attributes->setImageUserData(f.userData.get());
    // The keys are resolved while the file is still being read, so the keywords have to be loaded
    // before the image records. A photo without keys gets an empty array, not null. Both
    // temporaries live until the call has returned, so the raw pointer is valid during it.
    attributes->setAttribute(f.keywordKeys ? keywordsForKeys(f.keywordKeys.get()).get() : ns::make<ns::Array>().get(), "KeyWords");
    record->setImageAttributes(attributes.get());

    auto rec = ns::make<ImageRec>();
    // Null when the image data had no type 6 sub-record with a size; the same holds for the width,
    // and for the rotation when its field is absent.
    rec->setImageHeight(imageData->objectForKey("Image_Height"));
    rec->setImageWidth(imageData->objectForKey("Image_Width"));
    rec->setFileName(f.fileName ? text(ns::path::lastPathComponent(*f.fileName)).get() : nullptr);
    rec->setRotation(imageData->objectForKey("Rotation"));
    rec->setDate(dateValue(f.date).get());
    record->setInfo(rec.get());

    imageRecRefs_->addObject(record.get());
    if (!photoImageRecRefs_) photoImageRecRefs_ = ns::make<ns::MutableArray>();
    photoImageRecRefs_->addObject(record.get());
}

// Reads the numbered sub-records behind an idNI field and keeps selected values under the names
// that readImageRecord looks up. imageDataSize receives the number of bytes passed over, which the
// caller needs to find its next field.
ns::Ref<ns::Dictionary> KLTiPhotoLibrary::readImageDataFromStream(KLTiPhotoCodedStreamData* stream, std::uint32_t last,
                                                                  std::size_t* imageDataSize) {
    auto values = ns::make<ns::MutableDictionary>();
    std::size_t begin = stream->offset();
    *imageDataSize = 0;
    // With no sub-records announced nothing is consumed, and the reported size stays 0.
    if (last == 0) return values;
    for (;;) {
        std::size_t start = stream->offset();
        std::uint32_t index = stream->readUnsignedInt();
        // Same layout as an image record: a leading word, here the index, then the size word, so
        // the end is start + 8 + size.
        std::size_t end = fieldEnd(stream, start + 4, "_readImageDataFromStream:last:imageDataSize:") - 4;
        stream->readInt();
        // An index beyond the last ends the list, but its bytes are still skipped and counted.
        // With last = 3, the indexes 1, 2, 3 stop after 3, while 1, 2, 5 stop after passing over 5
        // unread.
        if (index > last) {
            stream->seekToOffset(end);
            break;
        }
        // Reset for each sub-record. The fields below are sorted by it, so idTY has to precede
        // them; until it is read the type is 0 and their values are dropped.
        std::int32_t type = 0;
        while (stream->offset() < end) {
            std::size_t fieldStart = stream->offset();
            std::uint32_t code = stream->readCode();
            std::size_t next = fieldEnd(stream, fieldStart, "_readImageDataFromStream:last:imageDataSize:");
            switch (code) {
            case fourCharCode("idTY"): type = stream->readCodedInt(); break;
            case fourCharCode("idFP"): {
                std::string path = stream->readCodedUTF16String();
                // Types 6, 5 and 1 name the image, the thumbnail and the original; paths of other
                // types are ignored. If a type occurs twice, the later path replaces the earlier
                // one.
                const char* name = type == 6 ? "FileName" : type == 5 ? "ThumbnailFileName" : type == 1 ? "OriginalFileName" : nullptr;
                if (name) values->setObjectForKey(ns::String::with(path).get(), name);
                break;
            }
            case fourCharCode("idFS"): {
                auto fileSize = static_cast<std::uint64_t>(stream->readCodedLongLong());
                if (type == 6) values->setObjectForKey(ns::Number::withUnsigned(fileSize).get(), "FileSize");
                break;
            }
            case fourCharCode("idIS"): {
                ns::Size size = stream->readCodedNSSize();
                // Width, height, file size and rotation are taken from type 6 alone, so the
                // thumbnail's or the original's figures cannot overwrite those of the image.
                if (type == 6) {
                    values->setObjectForKey(ns::Number::withFloat(size.width).get(), "Image_Width");
                    values->setObjectForKey(ns::Number::withFloat(size.height).get(), "Image_Height");
                }
                break;
            }
            case fourCharCode("idRO"): {
                float rotation = stream->readCodedFloat();
                if (type == 6) values->setObjectForKey(ns::Number::withFloat(rotation).get(), "Rotation");
                break;
            }
            case fourCharCode("idFO"): stream->readCodedFloat(); break;
            case fourCharCode("idIF"):
            case fourCharCode("idRR"): stream->readCodedInt(); break;
            default: break;
            }
            stream->seekToOffset(next);
        }
        stream->seekToOffset(end);
        if (index == last) break;
    }
    *imageDataSize = stream->offset() - begin;
    return values;
}

// Reads the rolls through a separate stream over just this range, so offsets count from the start
// of the roll data and isAtEnd means the end of the rolls, not of the file. The caller's stream is
// not moved.
void KLTiPhotoLibrary::readRollDataFromStream(KLTiPhotoCodedStreamData* stream, ns::Range range) {
    const std::uint8_t* bytes = stream->data()->bytes() + range.location;
    auto rolls = ns::make<KLTiPhotoCodedStreamData>(ns::Data::with(std::span<const std::uint8_t>(bytes, range.length)).get());
    rolls->readInt();
    while (!rolls->isAtEnd()) {
        std::size_t start = rolls->offset();
        std::int32_t size = rolls->readInt();
        // A roll's size includes its own size word, unlike a field's: a roll at 4 with size 60
        // ends at 64. A size of zero or less gives an empty roll, which the key test below drops,
        // and the loop still advances by the word just read.
        std::size_t end = size > 0 ? start + static_cast<std::size_t>(size) : start;
        std::uint32_t key = 0;
        std::optional<std::string> name, comment;
        ns::Ref<ns::Array> photoKeys;
        while (!rolls->isAtEnd() && rolls->offset() < end) {
            std::size_t fieldStart = rolls->offset();
            std::uint32_t code = rolls->readCode();
            std::size_t next = fieldEnd(rolls.get(), fieldStart, "_readRollDataFromStream:range:");
            switch (code) {
            case fourCharCode("stKY"): key = static_cast<std::uint32_t>(rolls->readCodedInt()); break;
            case fourCharCode("rlNM"): name = rolls->readCodedUTF16String(); break;
            case fourCharCode("rlCM"): comment = rolls->readCodedUTF16String(); break;
            case fourCharCode("stPK"): photoKeys = rolls->readCodedIntArray(); break;
            case fourCharCode("rlDT"): rolls->readCodedDate(); break;
            case fourCharCode("rlDR"): rolls->readCodedArchive(); break;
            case fourCharCode("rlEM"):
            case fourCharCode("rlOR"): rolls->readCodedShort(); break;
            case fourCharCode("slUI"): rolls->readCodedUTF16String(); break;
            default: break;
            }
            rolls->seekToOffset(next);
        }
        // Key 0 means that no stKY field was found or that it held zero; such a roll is not added.
        if (key == 0) continue;
        auto entry = ns::make<ns::MutableDictionary>();
        entry->setObjectForKey(ns::String::with(name.value_or("")).get(), "AlbumName");
        entry->setObjectForKey(ns::Number::withUnsigned(key).get(), "AlbumKey");
        entry->setObjectForKey(ns::String::with(comment.value_or("")).get(), "Annotation");
        // The list is present even when the roll has no photos, as an empty array.
        entry->setObjectForKey(photoKeys ? photoKeys.get() : ns::make<ns::Array>().get(), "KeyList");
        addRoll(Album::withDictionary<RollAlbum>(entry.get()).get());
    }
}

// Decodes the album objects from their range of the file and sorts them by class: plain and filter
// albums are added, an archive album is kept apart, and folders are replaced by their contents.
void KLTiPhotoLibrary::readAlbumDataFromStream(KLTiPhotoCodedStreamData* stream, ns::Range range) {
    auto archive = ns::Unarchiver::initForReadingWithData(stream->data(), range.location, range.length);
    std::int32_t ignored = 0;
    archive->decodeValueOfObjCType("i", &ignored);
    // The cursor is compared with a position in the whole file, so the range's location is
    // included. The sum is formed in size_t, which is wider than the range's unsigned members on
    // 64-bit platforms.
    const std::size_t end = std::size_t(range.location) + range.length;
    while (archive->cursor() < end) {
        ns::Ref<ns::Object> object = archive->decodeObject();
        // The exact class is compared, so a subclass of Album does not match the first test. The
        // general Album test has to stay behind these, or it would swallow folders and the archive
        // album.
        ns::Class* cls = object ? object->isa() : nullptr;
        if (cls == Album::classObject() || cls == FilterAlbum::classObject()) {
            addAlbum(static_cast<Album*>(object.get()));
        } else if (cls == ArchiveAlbum::classObject()) {
            archiveAlbum_ = ns::dynamicCast<ArchiveAlbum>(object);
        } else if (cls == FolderAlbum::classObject()) {
            // The folder itself is not added, only the albums it holds, so the library's list does
            // not show the grouping.
            addAlbums(static_cast<FolderAlbum*>(object.get())->albums().get());
        } else if (ns::dynamicCast<Album>(object.get())) {
            // the other kinds are the application's own views of the library
        } else if (auto* number = iphoto::asNumber(object.get()); number && number->longLongValue() == 0) {
            // A number equal to zero closes the list, even if bytes of the range remain.
            break;
        } else {
            // Reached for a nil object, a nonzero number or an object of a foreign class; the
            // exception abandons the rest of the library file as well.
            ns::raise(ns::NSInternalInconsistencyException, "Unexpected object %@ %@ while loading album data",
                      object ? object->className() : std::string("<nil>"), object ? object->description() : std::string());
        }
    }
}
