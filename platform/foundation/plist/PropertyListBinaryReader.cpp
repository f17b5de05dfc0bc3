// Reads "bplist00" property lists. Every offset, count and reference taken
// from the file is checked against its size before use, objects referenced
// more than once are read once and shared, and a container that refers back
// to one of its ancestors is refused, so no input can loop or blow up; a file
// whose sharing would expand beyond the tree budget is refused too.
//
// The same reader serves BinaryPropertyListObjects, which reads one object at
// a time and keeps nothing between reads but the dictionary keys, which a
// large file shares among all its dictionaries.
#include "foundation/plist/BinaryPropertyListObjects.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"
#include "foundation/text/Unicode.h"
#include "foundation/time/DateRange.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/ObjectGraph.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace ns::plist {

namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

} // namespace

class BinaryReader {
public:
    // A lazy reader keeps what it reads only for the read under way.
    BinaryReader(std::span<const std::uint8_t> bytes, bool lazy) : bytes_(bytes), lazy_(lazy) {
        if (lazy_) leaves_.resize(4096);
    }

    Ref<Object> read() { return readRoot(open()); }

    // One object and what it holds, read afresh; only dictionary keys are kept.
    Ref<Object> readOne(std::size_t index) {
        if (index >= objectCount_) fail(tableOffset_, "object %llu beyond the %llu objects", index, objectCount_);
        // Clearing costs the bucket array, which a read of a long array grew.
        if (sparse_.bucket_count() > 64)
            std::unordered_map<std::size_t, Slot>().swap(sparse_);
        else
            sparse_.clear();
        distinct_ = 0;
        measured_ = 0;
        return readRoot(index);
    }

    // Where an array's references lie and how many there are, none of them
    // read; the last array asked for is remembered, as a reader goes through
    // one list of many.
    std::pair<std::size_t, std::size_t> arrayReferences(std::size_t index) {
        if (index == lastArray_) return lastArrayReferences_;
        std::size_t offset = containerAt(index, 0xA, "an array");
        std::size_t cursor = offset + 1;
        std::uint64_t n = count(cursor, bytes_[offset]);
        if (n > objectsEnd_) fail(offset, "array count %llu too large", n);
        need(cursor, n * refSize_, offset);
        lastArray_ = index;
        lastArrayReferences_ = {cursor, static_cast<std::size_t>(n)};
        return lastArrayReferences_;
    }

    std::size_t arrayCount(std::size_t index) { return arrayReferences(index).second; }

    std::size_t arrayElement(std::size_t index, std::size_t position) {
        auto [first, n] = arrayReferences(index);
        if (position >= n) fail(first, "element %llu beyond the array's %llu", position, n);
        return reference(first + position * refSize_);
    }

    std::vector<std::pair<std::string, std::size_t>> dictionaryEntries(std::size_t index) {
        std::size_t offset = containerAt(index, 0xD, "a dictionary");
        std::size_t cursor = offset + 1;
        std::uint64_t n = count(cursor, bytes_[offset]);
        if (n > objectsEnd_) fail(offset, "dictionary count %llu too large", n);
        need(cursor, n * 2 * refSize_, offset);
        std::size_t values = cursor + static_cast<std::size_t>(n) * refSize_;
        std::vector<std::pair<std::string, std::size_t>> entries;
        entries.reserve(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            auto* key = dynamicCast<String>(readOne(reference(cursor + i * refSize_)).get());
            if (!key) fail(offset, "dictionary key that is not a string");
            entries.emplace_back(key->string(), reference(values + i * refSize_));
        }
        return entries;
    }

    // Checks the header, the trailer and the offset table; answers the top object.
    std::size_t open() {
        if (bytes_.size() < headerSize + trailerSize + 1)
            fail(0, "file too short for a binary property list");
        if (std::memcmp(bytes_.data(), "bplist0", 7) != 0) fail(0, "missing \"bplist0\" header");
        std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = bytes_[trailer + 6];
        refSize_ = bytes_[trailer + 7];
        std::uint64_t objectCount = bigEndian(trailer + 8, 8);
        std::uint64_t top = bigEndian(trailer + 16, 8);
        std::uint64_t tableOffset = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8)
            fail(trailer + 6, "offset size %d out of range", int(offsetSize_));
        if (refSize_ < 1 || refSize_ > 8)
            fail(trailer + 7, "object reference size %d out of range", int(refSize_));
        if (objectCount == 0) fail(trailer + 8, "no objects");
        if (top >= objectCount)
            fail(trailer + 16, "top object %llu beyond the %llu objects", top, objectCount);
        if (tableOffset < headerSize + 1 || tableOffset > trailer)
            fail(trailer + 24, "offset table at %llu outside the object area", tableOffset);
        if (objectCount > (trailer - tableOffset) / offsetSize_)
            fail(trailer + 8, "%llu objects do not fit the offset table", objectCount);
        tableOffset_ = static_cast<std::size_t>(tableOffset);
        objectsEnd_ = tableOffset_;
        objectCount_ = static_cast<std::size_t>(objectCount);
        if (!lazy_) dense_.resize(objectCount_);
        return static_cast<std::size_t>(top);
    }

private:
    enum class State : std::uint8_t { Unread, Reading, Done };
    // What is known of one object: each container's measure (values a walk
    // treating it as a tree would visit); 0 for leaves.
    struct Slot {
        Ref<Object> object;
        std::uint64_t expanded = 0;
        State state = State::Unread;
    };

    Slot& slot(std::size_t index) { return lazy_ ? sparse_[index] : dense_[index]; }
    // What is known of an object, without making a slot for it.
    const Slot* known(std::size_t index) const {
        if (!lazy_) return &dense_[index];
        auto found = sparse_.find(index);
        return found == sparse_.end() ? nullptr : &found->second;
    }

    Ref<Object> readRoot(std::size_t top) {
        Ref<Object> root = object(top, 0);
        // Shared objects are kept shared, but whoever takes the result may walk
        // it as a tree (compare, write as XML, describe): a few hundred bytes
        // must not stand for more than that work can bear. The graph is
        // measured as it is read (see measureObjectGraph), each container once.
        ObjectGraphSize size;
        const Slot* slot = known(top);
        std::uint64_t expanded = slot ? slot->expanded : 0;
        if (expanded == 0)
            size = {1, 1};
        else
            size = {distinct_, expanded};
        if (expandsBeyondBudget(size))
            fail(tableOffset_, "%llu objects shared so often that they stand for more than %llu values",
                 size.distinct, treeExpansionBudget(size.distinct));
        return root;
    }

    std::size_t containerAt(std::size_t index, std::uint8_t kind, const char* what) {
        if (index >= objectCount_) fail(tableOffset_, "object %llu beyond the %llu objects", index, objectCount_);
        std::size_t offset = objectOffset(index);
        if ((bytes_[offset] >> 4) != kind) fail(offset, "object %llu is not %s", index, what);
        return offset;
    }

    static std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
        return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                                 : a + b;
    }

    // What a child read at `index` adds to its container's measure: a leaf
    // counts once (and as one more distinct value) wherever it is held, a
    // container with all it holds.
    std::uint64_t measureChild(std::size_t index, std::uint64_t& leaves) {
        if (const Slot* slot = known(index); slot && slot->expanded != 0) return slot->expanded;
        ++leaves;
        return 1;
    }

    // A dictionary whose file repeated a key holds fewer entries than it
    // listed: it is measured by what it holds.
    std::uint64_t measureEntries(const Dictionary* dictionary, const std::vector<std::size_t>& children,
                                 std::uint64_t& leaves) {
        std::uint64_t expanded = 1;
        for (const auto& [key, value] : *dictionary) {
            expanded = saturatingAdd(expanded, 1);
            ++leaves;
            std::uint64_t held = 0;
            for (std::size_t child : children)
                if (const Slot* slot = known(child); slot && slot->object.get() == value.get() && slot->expanded != 0)
                    held = slot->expanded;
            if (held == 0) ++leaves;
            expanded = saturatingAdd(expanded, held == 0 ? 1 : held);
        }
        return expanded;
    }

    template <class... Args>
    [[noreturn]] void fail(std::size_t offset, std::string_view format, const Args&... args) {
        raiseParseError(ns::format("Binary property list: %@ at byte offset %llu",
                                   ns::format(format, args...), static_cast<unsigned long long>(offset)));
    }

    std::uint64_t bigEndian(std::size_t offset, std::size_t size) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v = (v << 8) | bytes_[offset + i];
        return v;
    }

    // Bytes [offset, offset + size) must lie in the object area.
    void need(std::size_t offset, std::uint64_t size, std::size_t at) {
        if (offset > objectsEnd_ || size > objectsEnd_ - offset) fail(at, "object runs past the object area");
    }

    std::size_t objectOffset(std::size_t index) {
        std::size_t entry = tableOffset_ + index * offsetSize_;
        std::uint64_t offset = bigEndian(entry, offsetSize_);
        if (offset < headerSize || offset >= objectsEnd_)
            fail(entry, "object %llu at offset %llu outside the object area", index, offset);
        return static_cast<std::size_t>(offset);
    }

    Ref<Object> object(std::size_t index, int depth) {
        if (lazy_) {
            if (auto key = keys_.find(index); key != keys_.end()) return key->second;
            // Numbers, dates and references are found again in a small
            // cache rather than a slot of the read: they are most of what a
            // form holds, and the same one held many times is still shared.
            std::size_t offset = objectOffset(index);
            if (std::uint8_t kind = bytes_[offset] >> 4; kind <= 0x3 || kind == 0x8) {
                auto& [cachedIndex, leaf] = leaves_[index % leaves_.size()];
                if (cachedIndex != index || !leaf) {
                    leaf = parse(offset, depth);
                    cachedIndex = index;
                }
                return leaf;
            }
        }
        // Slots stay where they are while the object is read: the vector is
        // never resized then, and a map's elements never move.
        Slot& slot = this->slot(index);
        switch (slot.state) {
        case State::Done:
            return slot.object;
        case State::Reading:
            fail(objectOffset(index), "object %llu contains itself", index);
        case State::Unread:
            break;
        }
        if (depth > maxDepth) fail(objectOffset(index), "nesting deeper than %d levels", maxDepth);
        slot.state = State::Reading;
        measured_ = 0;
        slot.object = parse(objectOffset(index), depth);
        // Containers leave their measure in measured_; leaves leave 0.
        slot.expanded = measured_;
        measured_ = 0;
        slot.state = State::Done;
        return slot.object;
    }

    // The count that follows a marker: its low nibble, or an integer object after it.
    std::uint64_t count(std::size_t& cursor, std::uint8_t marker) {
        std::size_t at = cursor - 1;
        if ((marker & 0x0F) != 0x0F) return marker & 0x0F;
        need(cursor, 1, at);
        std::uint8_t intMarker = bytes_[cursor++];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) fail(at, "malformed count");
        std::size_t size = std::size_t{1} << (intMarker & 0x0F);
        need(cursor, size, at);
        std::uint64_t n = bigEndian(cursor, size);
        cursor += size;
        return n;
    }

    std::size_t reference(std::size_t offset) {
        std::uint64_t ref = bigEndian(offset, refSize_);
        if (ref >= objectCount_)
            fail(offset, "reference %llu beyond the %llu objects", ref, objectCount_);
        return static_cast<std::size_t>(ref);
    }

    Ref<Object> parse(std::size_t offset, int depth) {
        std::uint8_t marker = bytes_[offset];
        std::size_t cursor = offset + 1;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08) return Number::no();
            if (marker == 0x09) return Number::yes();
            break;
        case 0x1:
            return integer(offset, marker);
        case 0x2: {
            std::size_t size = std::size_t{1} << (marker & 0x0F);
            if (size != 4 && size != 8) break;
            need(cursor, size, offset);
            std::uint64_t bits = bigEndian(cursor, size);
            if (size == 4) return Number::withFloat(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
            return Number::withDouble(std::bit_cast<double>(bits));
        }
        case 0x3: {
            if (marker != 0x33) break;
            need(cursor, 8, offset);
            double seconds = std::bit_cast<double>(bigEndian(cursor, 8));
            // NaN or an instant no calendar can show would make every later use of the date raise.
            if (!isCalendarTimeInterval(seconds))
                fail(offset, "date %g beyond the calendar's range", seconds);
            return makeDate(seconds);
        }
        case 0x4: {
            std::uint64_t n = count(cursor, marker);
            need(cursor, n, offset);
            return Data::with(bytes_.subspan(cursor, static_cast<std::size_t>(n)));
        }
        case 0x5: {
            std::uint64_t n = count(cursor, marker);
            need(cursor, n, offset);
            std::string text(reinterpret_cast<const char*>(bytes_.data() + cursor),
                             static_cast<std::size_t>(n));
            for (unsigned char c : text)
                if (c >= 0x80) fail(offset, "non-ASCII byte in an ASCII string");
            return make<String>(std::move(text));
        }
        case 0x6: {
            std::uint64_t n = count(cursor, marker);
            if (n > objectsEnd_) fail(offset, "string length %llu too large", n);
            need(cursor, n * 2, offset);
            std::u16string units(static_cast<std::size_t>(n), u'\0');
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<char16_t>(bigEndian(cursor + 2 * i, 2));
            return make<String>(utf8FromUtf16(units));
        }
        case 0x8: {
            std::size_t size = (marker & 0x0F) + 1u;
            if (size > 8) break;
            need(cursor, size, offset);
            return make<KeyedArchiveUID>(bigEndian(cursor, size));
        }
        case 0xA: {
            std::uint64_t n = count(cursor, marker);
            if (n > objectsEnd_) fail(offset, "array count %llu too large", n);
            need(cursor, n * refSize_, offset);
            auto array = make<MutableArray>();
            array->storage().reserve(static_cast<std::size_t>(n));
            std::uint64_t expanded = 1, leaves = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t child = reference(cursor + i * refSize_);
                array->storage().push_back(object(child, depth + 1));
                expanded = saturatingAdd(expanded, measureChild(child, leaves));
            }
            distinct_ += leaves + 1;
            measured_ = expanded;
            return array;
        }
        case 0xD: {
            std::uint64_t n = count(cursor, marker);
            if (n > objectsEnd_) fail(offset, "dictionary count %llu too large", n);
            need(cursor, n * 2 * refSize_, offset);
            auto dictionary = make<MutableDictionary>();
            // Sized once for what the file lists, within reason: a hostile
            // count costs no more than the entries it really holds.
            dictionary->reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, 4096)));
            std::size_t values = cursor + static_cast<std::size_t>(n) * refSize_;
            std::uint64_t expanded = 1, leaves = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t keyIndex = reference(cursor + i * refSize_);
                Ref<Object> key = object(keyIndex, depth + 1);
                if (!dynamicCast<String>(key.get())) fail(offset, "dictionary key that is not a string");
                if (lazy_) keys_.emplace(keyIndex, key);
                const std::size_t valueIndex = reference(values + i * refSize_);
                Ref<Object> value = object(valueIndex, depth + 1);
                dictionary->setObjectForKey(value.get(), key.get());
                expanded = saturatingAdd(expanded, measureChild(keyIndex, leaves));
                expanded = saturatingAdd(expanded, measureChild(valueIndex, leaves));
            }
            if (dictionary->count() != n) {
                std::vector<std::size_t> children;
                for (std::size_t i = 0; i < n; ++i)
                    children.push_back(reference(values + i * refSize_));
                leaves = 0;
                expanded = measureEntries(dictionary.get(), children, leaves);
            }
            distinct_ += leaves + 1;
            measured_ = expanded;
            return dictionary;
        }
        default:
            break;
        }
        fail(offset, "unknown object marker 0x%02x", int(marker));
    }

    Ref<Object> integer(std::size_t offset, std::uint8_t marker) {
        std::size_t size = std::size_t{1} << (marker & 0x0F);
        if (size > 16) fail(offset, "integer of %llu bytes", size);
        need(offset + 1, size, offset);
        if (size == 16) {
            // 128-bit integers carry unsigned 64-bit values (and negative ones
            // from some writers); anything wider than 64 bits is refused.
            std::uint64_t high = bigEndian(offset + 1, 8);
            std::uint64_t low = bigEndian(offset + 9, 8);
            if (high == 0) return Number::withUnsigned(low);
            if (high == ~std::uint64_t{0} && (low >> 63))
                return Number::withInt(static_cast<std::int64_t>(low));
            fail(offset, "integer wider than 64 bits");
        }
        std::uint64_t v = bigEndian(offset + 1, size);
        // 8-byte integers are signed, shorter ones unsigned: both fit a signed 64-bit value.
        return Number::withInt(static_cast<std::int64_t>(v));
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::size_t tableOffset_ = 0;
    std::size_t objectsEnd_ = 0;
    std::size_t objectCount_ = 0;
    bool lazy_ = false;
    std::size_t lastArray_ = std::size_t(-1);
    std::pair<std::size_t, std::size_t> lastArrayReferences_;
    // Every object of an eager read; a lazy read's own objects, by index.
    std::vector<Slot> dense_;
    std::unordered_map<std::size_t, Slot> sparse_;
    // A lazy reader's dictionary keys, read once for all its reads, and its
    // cache of small values by index.
    std::unordered_map<std::size_t, Ref<Object>> keys_;
    std::vector<std::pair<std::size_t, Ref<Object>>> leaves_;
    // Counts containers once and leaves once for each container holding
    // them, as measureObjectGraph does.
    std::uint64_t distinct_ = 0;
    std::uint64_t measured_ = 0;
};

Ref<Object> readBinary(std::span<const std::uint8_t> bytes) {
    return BinaryReader(bytes, false).read();
}

} // namespace ns::plist

namespace ns {

bool BinaryPropertyListObjects::isBinary(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 7 && std::memcmp(bytes.data(), "bplist0", 7) == 0;
}

BinaryPropertyListObjects::BinaryPropertyListObjects(std::span<const std::uint8_t> bytes)
    : reader_(std::make_unique<plist::BinaryReader>(bytes, true)) {
    top_ = reader_->open();
}

BinaryPropertyListObjects::~BinaryPropertyListObjects() = default;

Ref<Object> BinaryPropertyListObjects::objectAt(std::size_t index) { return reader_->readOne(index); }

std::size_t BinaryPropertyListObjects::arrayCountAt(std::size_t index) { return reader_->arrayCount(index); }

std::size_t BinaryPropertyListObjects::arrayElementAt(std::size_t index, std::size_t position) {
    return reader_->arrayElement(index, position);
}

std::vector<std::pair<std::string, std::size_t>> BinaryPropertyListObjects::dictionaryEntriesAt(std::size_t index) {
    return reader_->dictionaryEntries(index);
}

} // namespace ns
