/*
 * Translates positions between UTF-16 units and UTF-8 bytes. The constructor makes one pass over
 * the text and settles how later lookups go: equal unit and byte counts map one to one,
 * well-formed text gets checkpoints and per-unit byte counts, and the rest is scanned from a
 * checkpoint or from the start. The public queries check bounds before they use locate or
 * locateByte, which assume that the position holds a character. Range conversions combine two
 * lookups and round outward.
 */
#include "foundation/text/TextIndex.h"

#include "foundation/runtime/Exception.h"
#include "foundation/text/Utf8Decode.h"

#include <bit>
#include <cstring>

namespace ns {
namespace {

constexpr std::size_t B = TextIndex::unitsPerCheckpoint;

// Bytes of a well-formed sequence from its lead byte.
inline std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Decodes the well-formed sequence at `offset`, answering where it ends.
inline std::uint32_t decodeWellFormed(std::string_view text, std::size_t offset, std::size_t& next) {
    // Reads without bounds checks, so it may be used just where wellFormed_ holds. E2 82 AC gives
    // 2 << 12 | 2 << 6 | 0x2C, which is U+20AC.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + offset;
    switch (sequenceLength(p[0])) {
    case 1: next = offset + 1; return p[0];
    case 2: next = offset + 2; return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    case 3: next = offset + 3; return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    default: next = offset + 4; return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    }
}

bool isAsciiText(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size(), i = 0;
    // Tests the top bits of eight bytes at once; memcpy keeps the read legal at any alignment.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

} // namespace

TextIndex::TextIndex(std::string_view text) : text_(text) {
    if (isAsciiText(text)) {
        length_ = text.size();
        return;
    }
    const bool indexed = text.size() <= offsetMask;
    // Blocks begin in order, so a unit's block is the last one or the next.
    auto noteBytes = [&](std::size_t unit, std::uint64_t bytes) {
        if (unit / B == unitBytes_.size()) unitBytes_.push_back(0);
        unitBytes_.back() |= (bytes - 1) << (2 * (unit % B));
    };
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        std::uint32_t cp = utf8::decode(text, i);
        // The decoder answers U+FFFD both for bad bytes and for a real U+FFFD, so the source bytes
        // decide.
        if (cp == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") wellFormed_ = false;
        std::size_t units = utf8::units(cp);
        if (indexed) {
            // A pair at units 31 and 32 straddles two blocks: unit 32 gets a checkpoint at the
            // pair's own offset with the top bit set, and checkpointIndex then answers 32 - 1 =
            // 31. Without it block 1 would have no checkpoint.
            if (n % B == 0) checkpoints_.push_back(static_cast<std::uint32_t>(at));
            else if (units == 2 && (n + 1) % B == 0)
                checkpoints_.push_back(static_cast<std::uint32_t>(at) | (1u << lowHalfShift));
            if (units == 1) {
                noteBytes(n, i - at);
            } else {
                noteBytes(n, 2);
                noteBytes(n + 1, 2);
            }
        }
        n += units;
    }
    length_ = n;
    // An empty unitBytes_ is what sends locate to its scanning paths; the swap also gives the
    // memory back.
    if (!wellFormed_ || !indexed) std::vector<std::uint64_t>().swap(unitBytes_);
}

TextIndex::Place TextIndex::locate(std::size_t index) const {
    std::size_t offset = 0, at = 0;
    if (!unitBytes_.empty()) {
        const std::size_t k = index / B, j = index % B;
        // The checkpoint's unit starts at the character, or two bytes into it for a pair's second half.
        offset = checkpointOffset(k) + 2 * (checkpoints_[k] >> lowHalfShift);
        // The mask keeps the units of the block before j; j = 0 is split off because a shift by 64
        // is undefined. Characters of 1, 2 and 3 bytes store the codes 0, 1 and 2, so at j = 3 the
        // sum is 3 + 1 + 2 * 1 = 6 bytes.
        const std::uint64_t before = j ? unitBytes_[k] & (~std::uint64_t{0} >> (64 - 2 * j)) : 0;
        offset += j + std::popcount(before & 0x5555555555555555ull) + 2 * std::popcount(before & 0xAAAAAAAAAAAAAAAAull);
        at = index;
        if ((static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80) {
            // Inside a pair, whose two units took two bytes each.
            offset -= 2;
            at = index - 1;
        }
        std::size_t next;
        std::uint32_t cp = decodeWellFormed(text_, offset, next);
        return {offset, at, cp, next};
    }
    if (!checkpoints_.empty()) {
        std::size_t k = index / B;
        offset = checkpointOffset(k);
        at = checkpointIndex(k);
    }
    // Well-formed text without unit counts is text too large to index, stepped through from its
    // start by lead bytes.
    if (wellFormed_) {
        for (;;) {
            std::size_t bytes = sequenceLength(static_cast<unsigned char>(text_[offset]));
            std::size_t units = bytes == 4 ? 2 : 1;
            // An index on a pair's second half stops at the pair. Callers pass an index below
            // length_, which keeps the loop inside the text.
            if (at + units > index) break;
            at += units;
            offset += bytes;
        }
        std::size_t next;
        std::uint32_t cp = decodeWellFormed(text_, offset, next);
        return {offset, at, cp, next};
    }
    // Malformed text has to be split by the same decoder the constructor counted with, or units
    // and offsets would drift apart.
    for (;;) {
        std::size_t next = offset;
        std::uint32_t cp = utf8::decode(text_, next);
        std::size_t units = utf8::units(cp);
        if (at + units > index) return {offset, at, cp, next};
        at += units;
        offset = next;
    }
}

char16_t TextIndex::characterAtIndex(std::size_t index) const {
    if (index >= length_)
        raise(NSRangeException, "-[NSString characterAtIndex:]: Index %lu out of bounds; string length %lu", index, length_);
    if (isAscii()) return static_cast<char16_t>(text_[index]);
    Place place = locate(index);
    if (place.codePoint < 0x10000) return static_cast<char16_t>(place.codePoint);
    // U+1F600 leaves v = 0xF600, giving 0xD83D for the first unit and 0xDE00 for the second.
    std::uint32_t v = place.codePoint - 0x10000;
    return static_cast<char16_t>(index == place.index ? 0xD800 + (v >> 10) : 0xDC00 + (v & 0x3FF));
}

std::size_t TextIndex::byteOffsetOfIndex(std::size_t index) const {
    if (index > length_)
        raise(NSRangeException, "UTF-16 index %lu out of bounds; string length %lu", index, length_);
    if (index == length_) return text_.size();
    if (isAscii()) return index;
    return locate(index).offset;
}

TextIndex::Place TextIndex::locateByte(std::size_t offset) const {
    std::size_t from = 0, at = 0;
    if (!checkpoints_.empty()) {
        // The last checkpoint at or before `offset`.
        std::size_t lo = 0, hi = checkpoints_.size();
        // Checkpoint 0 lies at byte 0, so lo starts valid; the loop keeps lo at or before the
        // offset.
        while (hi - lo > 1) {
            std::size_t mid = (lo + hi) / 2;
            (checkpointOffset(mid) <= offset ? lo : hi) = mid;
        }
        from = checkpointOffset(lo);
        at = checkpointIndex(lo);
    }
    for (;;) {
        std::size_t next = from;
        std::uint32_t cp = utf8::decode(text_, next);
        if (next > offset) return {from, at, cp, next};
        at += utf8::units(cp);
        from = next;
    }
}

std::size_t TextIndex::indexOfByteOffset(std::size_t offset) const {
    if (offset > text_.size())
        raise(NSRangeException, "Byte offset %lu out of bounds; text size %lu", offset, text_.size());
    if (offset == text_.size()) return length_;
    if (isAscii()) return offset;
    return locateByte(offset).index;
}

ByteRange TextIndex::byteRangeOfRange(Range range) const {
    if (range.location > length_ || range.length > length_ - range.location)
        raise(NSRangeException, "Range {%u, %u} out of bounds; string length %lu", range.location, range.length, length_);
    std::size_t start = byteOffsetOfIndex(range.location);
    if (range.length == 0) return {start, 0};
    std::size_t endIndex = std::size_t(range.location) + range.length;
    std::size_t end = text_.size();
    if (endIndex < length_) {
        Place place = isAscii() ? Place{endIndex, endIndex, 0, endIndex + 1} : locate(endIndex);
        // An end inside a pair moves past it: with a one-byte character followed by a pair, units
        // {0, 2} end on the pair's second half and become bytes {0, 5}.
        end = place.index == endIndex ? place.offset : place.next;
    }
    return {start, end - start};
}

Range TextIndex::rangeOfByteRange(ByteRange range) const {
    if (range.location > text_.size() || range.length > text_.size() - range.location)
        raise(NSRangeException, "Byte range {%lu, %lu} out of bounds; text size %lu", range.location, range.length,
              text_.size());
    std::size_t start = indexOfByteOffset(range.location);
    std::size_t end = start;
    if (range.end() == text_.size()) {
        end = length_;
    } else if (range.length > 0) {
        if (isAscii()) {
            end = range.end();
        } else {
            Place place = locateByte(range.end());
            // The same rounding in the other direction: in that text, bytes {0, 3} become units
            // {0, 3}.
            end = place.offset == range.end() ? place.index : place.index + utf8::units(place.codePoint);
        }
    }
    return {static_cast<unsigned>(start), static_cast<unsigned>(end - start)};
}

ByteRange utf8RangeOfUtf16Range(std::string_view text, Range range) {
    return TextIndex(text).byteRangeOfRange(range);
}

Range utf16RangeOfUtf8Range(std::string_view text, ByteRange range) {
    return TextIndex(text).rangeOfByteRange(range);
}

} // namespace ns
