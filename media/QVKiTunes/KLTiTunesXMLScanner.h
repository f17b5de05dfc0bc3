#pragma once
// A pull reader of XML property lists for the music library file, which is
// large (100 MB for 50,000 tracks): it walks the bytes in place and hands out
// keys and scalar values as text, so the reader builds its tracks without a
// property-list object tree in between. Malformed XML raises
// NSParseErrorException with the line.
#include "foundation/runtime/Export.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class NS_EXPORT KLTiTunesXMLScanner {
public:
    enum class Kind { Dict, Array, String, Integer, Real, Date, True, False, Data };

    // A value's opening: its kind, whether it was written empty (<dict/>),
    // and where it starts in the bytes.
    struct Value {
        Kind kind = Kind::String;
        bool empty = false;
        std::size_t start = 0;
    };

    explicit KLTiTunesXMLScanner(std::string_view bytes) : bytes_(bytes) {}

    // Reads up to and including <plist ...> and answers the top-level value.
    Value beginDocument();
    // In a dictionary: the next key, or nothing at its end. The text is valid
    // until the next call that reads text.
    std::optional<std::string_view> nextKey(const Value& dictionary);
    // The value after a key, or the next element of an array (nothing at its end).
    Value nextValue();
    std::optional<Value> nextElement(const Value& array);
    // In an array: the next element when it is a playlist item written the
    // usual way, <dict><key>Track ID</key><integer>N</integer></dict> with
    // white space between tags, read in one step: its track ID. Anything
    // else answers nothing and leaves the position where it was.
    std::optional<std::uint32_t> nextTrackIdItem(const Value& array);
    // The text of a scalar value, entities resolved, with its closing tag read.
    std::string_view text(const Value& value);
    long long integer(const Value& value);
    // Seconds since 2001-01-01 of a date value.
    double date(const Value& value);
    bool boolean(const Value& value) { return value.kind == Kind::True; }
    // Passes over a value of any kind, nested values included.
    void skip(const Value& value);
    // The bytes from a value's start to the current position.
    std::size_t position() const { return position_; }
    // Bytes before `offset` (and from no kept offset on) are not read again:
    // every few megabytes they go to the release hook, which may free them.
    // Line numbers of errors still count them.
    void forgetBefore(std::size_t offset);
    void keepFrom(std::size_t offset) { kept_ = std::min(kept_, offset); }
    void setReleaseHook(std::function<void(std::size_t before)> hook) { release_ = std::move(hook); }
    std::string_view sourceSince(std::size_t start) const { return bytes_.substr(start, position_ - start); }

    static const char* nameOf(Kind kind);

private:
    struct Tag {
        std::string_view name;
        bool closing = false;
        bool empty = false;
        std::size_t start = 0;
    };
    Tag nextTag();
    Value valueFromTag(const Tag& tag);
    void expectClosing(std::string_view name);
    std::string_view textClosedBy(const Value& value, std::string_view name);
    void skipMisc();
    [[noreturn]] void fail(std::string_view what) const;

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::string scratch_;
    std::function<void(std::size_t)> release_;
    std::size_t forgotten_ = 0, forgottenLines_ = 0, kept_ = static_cast<std::size_t>(-1);
};
