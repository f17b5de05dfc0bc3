#pragma once
// Positions in text counted two ways: UTF-16 units, which lengths, indexes and
// ranges count (as the platform did, so archived offsets and ranges agree), and
// UTF-8 bytes, which we store and which the text layout library counts.
//
// Text stays UTF-8. A TextIndex over it keeps one checkpoint every
// `unitsPerCheckpoint` UTF-16 units: the byte offset of the character holding
// that unit, and for well-formed text the bytes each unit of the block takes
// (1 to 3; the two units of a pair take 2 each), two bits a unit in one word.
// The offset of a unit is then its checkpoint's plus a population count over
// the bits before it: O(1). Malformed text is scanned from the checkpoint, at
// most one block, still O(1). Mapping a byte offset back searches the
// checkpoints, O(log n). Building is one pass over the text, and pure ASCII
// text (unit i is byte i) needs no checkpoints at all.
//
// Where a position falls inside a character (a UTF-16 index on the second half
// of a surrogate pair, a byte offset inside a UTF-8 sequence), a range start
// moves back to the character's start and a range end forward to its end, so a
// converted range covers every character the original touched.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ns {

// A range of bytes in UTF-8 text.
struct NS_EXPORT ByteRange {
    std::size_t location = 0, length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

class NS_EXPORT TextIndex {
public:
    static constexpr std::size_t unitsPerCheckpoint = 32;

    // Keeps a view of `text`, which must outlive the index and not change.
    explicit TextIndex(std::string_view text);

    std::string_view text() const { return text_; }
    // Length in UTF-16 units.
    std::size_t length() const { return length_; }
    bool isAscii() const { return length_ == text_.size(); }

    // The UTF-16 unit at `index`; raises NSRangeException unless index < length().
    char16_t characterAtIndex(std::size_t index) const;
    // The byte offset of the character holding UTF-16 unit `index`
    // (0 ≤ index ≤ length(); length() answers the text's size).
    std::size_t byteOffsetOfIndex(std::size_t index) const;
    // The UTF-16 index of the character holding byte `offset`
    // (0 ≤ offset ≤ size; the size answers length()).
    std::size_t indexOfByteOffset(std::size_t offset) const;

    // Conversions of ranges; raise NSRangeException for a range beyond the text.
    ByteRange byteRangeOfRange(Range range) const;
    Range rangeOfByteRange(ByteRange range) const;

private:
    struct Place {
        std::size_t offset;   // byte offset of the character
        std::size_t index;    // UTF-16 index of its first unit
        std::uint32_t codePoint;
        std::size_t next;     // byte offset after it
    };
    // The character holding UTF-16 unit `index` (< length()).
    Place locate(std::size_t index) const;
    // The character holding byte `offset` (< size).
    Place locateByte(std::size_t offset) const;
    std::size_t checkpointOffset(std::size_t k) const { return checkpoints_[k] & offsetMask; }
    std::size_t checkpointIndex(std::size_t k) const {
        return k * unitsPerCheckpoint - (checkpoints_[k] >> lowHalfShift);
    }

    // The top bit marks a checkpoint whose unit is the second half of a pair:
    // its character starts one unit earlier.
    static constexpr unsigned lowHalfShift = 31;
    static constexpr std::uint32_t offsetMask = (1u << lowHalfShift) - 1;

    std::string_view text_;
    std::size_t length_ = 0;
    // Well-formed text steps by lead bytes; other text goes through the decoder.
    bool wellFormed_ = true;
    // Empty for ASCII and for text beyond 2 GiB, which is then scanned from the start.
    std::vector<std::uint32_t> checkpoints_;
    // Per block of well-formed text: two bits a unit, its byte count less one.
    std::vector<std::uint64_t> unitBytes_;
};

// Single conversions over plain UTF-8 text, one pass each; for many over the
// same text, build one TextIndex. Raise NSRangeException beyond the text.
NS_EXPORT ByteRange utf8RangeOfUtf16Range(std::string_view text, Range range);
NS_EXPORT Range utf16RangeOfUtf8Range(std::string_view text, ByteRange range);

} // namespace ns
