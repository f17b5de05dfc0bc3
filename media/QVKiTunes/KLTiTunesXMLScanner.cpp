/*
 * Reads a property list with one position that moves forward through the bytes. The caller starts
 * with beginDocument, then loops over nextKey or nextElement, and must use up each value by text,
 * integer, date, skip or a nested loop before asking for the next. Beneath these, nextTag passes
 * over white space and comments and splits one tag, valueFromTag turns it into a kind, and
 * textClosedBy reads scalar text with its closing tag. Text comes back as a view of the bytes, or
 * of a shared scratch buffer when it had to be decoded. Malformed input ends in fail, which
 * raises.
 */
#include "QVKiTunes/KLTiTunesXMLScanner.h"

#include "foundation/time/DateISO8601.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/Unicode.h"

#include <algorithm>
#include <charconv>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether `text` starts with `prefix`, a tag name of a few bytes: compared in
// place, as a call to the library's comparison costs more than the bytes.
bool startsWithShort(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (text[i] != prefix[i]) return false;
    return true;
}

// Line ends in `bytes`, a pass over the whole file in the end: 32 byte-wide
// counters the compiler keeps in one vector register, summed before any can
// overflow, run some five times faster than std::count.
std::size_t countLineEnds(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size(), total = 0;
    while (n >= 32) {
        // Each block adds at most one to a counter, so 255 blocks are the most an eight-bit
        // counter can take before it must be summed. For 100 bytes this gives 3 blocks, 96 bytes,
        // and the last loop counts the other 4.
        std::size_t blocks = std::min<std::size_t>(n / 32, 255);
        std::uint8_t counters[32] = {};
        for (std::size_t b = 0; b < blocks; ++b, p += 32)
            for (int j = 0; j < 32; ++j) counters[j] += p[j] == '\n';
        for (std::uint8_t counter : counters) total += counter;
        n -= blocks * 32;
    }
    for (; n; --n, ++p) total += *p == '\n';
    return total;
}

} // namespace

// These words must stay equal to the tag names in valueFromTag, because text uses them as the
// closing tag to expect.
const char* KLTiTunesXMLScanner::nameOf(Kind kind) {
    switch (kind) {
    case Kind::Dict: return "dict";
    case Kind::Array: return "array";
    case Kind::String: return "string";
    case Kind::Integer: return "integer";
    case Kind::Real: return "real";
    case Kind::Date: return "date";
    case Kind::True: return "true";
    case Kind::False: return "false";
    case Kind::Data: return "data";
    }
    return "value";
}

void KLTiTunesXMLScanner::fail(std::string_view what) const {
    std::size_t end = std::max(std::min(position_, bytes_.size()), forgotten_);
    auto line = 1 + static_cast<long long>(forgottenLines_) +
                std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(forgotten_),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    ns::raise(ns::NSParseErrorException, "XML property list: %@ at line %d", std::string(what), static_cast<long long>(line));
}

void KLTiTunesXMLScanner::forgetBefore(std::size_t offset) {
    // A few calls to the system per file, not one per track.
    constexpr std::size_t step = std::size_t(4) << 20;
    // Cut back to the kept offset and the current position, so bytes still to be read are not
    // released whatever the caller passes. Without a hook nothing is forgotten, and fail counts
    // from the start.
    offset = std::min({offset, kept_, position_});
    if (!release_ || offset < forgotten_ + step) return;
    // Must come before the hook, which may free the very bytes counted here.
    forgottenLines_ += countLineEnds(bytes_.substr(forgotten_, offset - forgotten_));
    forgotten_ = offset;
    release_(offset);
}

// Passes over white space, comments, processing instructions and the document type.
void KLTiTunesXMLScanner::skipMisc() {
    for (;;) {
        while (position_ < bytes_.size() && isSpace(bytes_[position_])) ++position_;
        // Nearly always a plain tag.
        if (position_ + 1 < bytes_.size() && bytes_[position_] == '<' && bytes_[position_ + 1] != '!' &&
            bytes_[position_ + 1] != '?')
            return;
        // At the end of the bytes this is an empty view, which matches none of the openings and
        // leaves the loop. What stands at the position then is for the caller to judge.
        std::string_view rest = bytes_.substr(position_);
        std::string_view close;
        if (rest.starts_with("<!--"))
            close = "-->";
        else if (rest.starts_with("<?"))
            close = "?>";
        else if (rest.starts_with("<!DOCTYPE"))
            close = ">";
        else
            return;
        std::size_t end = bytes_.find(close, position_ + 2);
        if (end == std::string_view::npos) fail("unterminated markup");
        position_ = end + close.size();
    }
}

// Reads one tag and leaves the position just after its '>'. The name is a view of the bytes and
// attributes are dropped: <plist version="1.0"> gives "plist", and <true/> gives "true" marked
// empty.
KLTiTunesXMLScanner::Tag KLTiTunesXMLScanner::nextTag() {
    skipMisc();
    if (position_ >= bytes_.size()) fail("unexpected end of file");
    if (bytes_[position_] != '<') fail("text where a tag belongs");
    Tag tag;
    tag.start = position_;
    std::size_t end = bytes_.find('>', position_);
    if (end == std::string_view::npos) fail("unterminated tag");
    std::string_view inside = bytes_.substr(position_ + 1, end - position_ - 1);
    position_ = end + 1;
    if (inside.starts_with("/")) {
        tag.closing = true;
        inside.remove_prefix(1);
    } else if (inside.ends_with("/")) {
        tag.empty = true;
        inside.remove_suffix(1);
    }
    // The name stops at white space, so <dict /> with its space before the slash still gives
    // "dict".
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && !isSpace(inside[nameEnd])) ++nameEnd;
    tag.name = inside.substr(0, nameEnd);
    if (tag.name.empty()) fail("a tag without a name");
    return tag;
}

KLTiTunesXMLScanner::Value KLTiTunesXMLScanner::valueFromTag(const Tag& tag) {
    static constexpr std::pair<std::string_view, Kind> kinds[] = {
        {"dict", Kind::Dict},       {"array", Kind::Array}, {"string", Kind::String},
        {"integer", Kind::Integer}, {"real", Kind::Real},   {"date", Kind::Date},
        {"true", Kind::True},       {"false", Kind::False}, {"data", Kind::Data},
    };
    if (tag.closing) fail("</" + std::string(tag.name) + "> where a value belongs");
    for (const auto& [name, kind] : kinds) {
        if (tag.name != name) continue;
        // A boolean written as <true></true> has its closing tag read here, so both spellings
        // leave the position after the whole value and the caller has nothing more to read.
        if ((kind == Kind::True || kind == Kind::False) && !tag.empty) expectClosing(name);
        return Value{kind, tag.empty, tag.start};
    }
    fail("<" + std::string(tag.name) + "> where a value belongs");
}

void KLTiTunesXMLScanner::expectClosing(std::string_view name) {
    Tag tag = nextTag();
    if (!tag.closing || tag.name != name) fail("<" + std::string(tag.name) + "> where </" + std::string(name) + "> belongs");
}

// Only the opening of <plist> and of the value inside it are read. The caller goes on from there
// according to the kind.
KLTiTunesXMLScanner::Value KLTiTunesXMLScanner::beginDocument() {
    Tag plist = nextTag();
    if (plist.closing || plist.name != "plist") fail("no <plist> element");
    return nextValue();
}

KLTiTunesXMLScanner::Value KLTiTunesXMLScanner::nextValue() { return valueFromTag(nextTag()); }

std::optional<std::string_view> KLTiTunesXMLScanner::nextKey(const Value& dictionary) {
    // A dictionary written <dict/> has no closing tag of its own. Reading on would take a tag that
    // belongs to whatever encloses it.
    if (dictionary.empty) return std::nullopt;
    skipMisc();
    // Shortcut for a key tag without attributes, past which the position moves by the 5 bytes of
    // "<key>". Any other spelling, and the closing </dict>, goes through nextTag below.
    if (startsWithShort(bytes_.substr(position_), "<key>")) {
        std::size_t start = position_;
        position_ += 5;
        return textClosedBy(Value{Kind::String, false, start}, "key");
    }
    Tag tag = nextTag();
    // The closing tag is used up here, so the caller must stop at the first empty answer; another
    // call would read from the enclosing value.
    if (tag.closing && tag.name == "dict") return std::nullopt;
    if (tag.closing || tag.empty || tag.name != "key") fail("<" + std::string(tag.name) + "> where a key belongs");
    return textClosedBy(Value{Kind::String, false, tag.start}, "key");
}

std::optional<KLTiTunesXMLScanner::Value> KLTiTunesXMLScanner::nextElement(const Value& array) {
    if (array.empty) return std::nullopt;
    Tag tag = nextTag();
    // As in nextKey, the end tag is consumed with this answer, and an array written empty never
    // gets this far.
    if (tag.closing && tag.name == "array") return std::nullopt;
    return valueFromTag(tag);
}

std::string_view KLTiTunesXMLScanner::text(const Value& value) { return textClosedBy(value, nameOf(value.kind)); }

std::string_view KLTiTunesXMLScanner::textClosedBy(const Value& value, std::string_view name) {
    // An empty element such as <string/> has no closing tag to look for, so the position stays
    // where it is.
    if (value.empty) return {};
    std::size_t end = bytes_.find('<', position_);
    if (end == std::string_view::npos) fail("unterminated text");
    std::string_view raw = bytes_.substr(position_, end - position_);
    // Nearly always plain text closed right after: one pass, no tag parsing.
    std::string_view after = bytes_.substr(end);
    // The size check comes first because the test of the final '>' reads the byte at name.size() +
    // 2. An '&' anywhere in the text sends it to the decoding below.
    if (after.size() > name.size() + 2 && after[1] == '/' && startsWithShort(after.substr(2), name) &&
        after[name.size() + 2] == '>' && raw.find('&') == std::string_view::npos) {
        // Three bytes for "</" and ">" plus the name: for "string" that is 9, the length of
        // </string>.
        position_ = end + 3 + name.size();
        return raw;
    }
    std::string_view result = raw;
    bool plain = raw.find('&') == std::string_view::npos && !bytes_.substr(end).starts_with("<![CDATA[");
    if (!plain) {
        scratch_.clear();
        // Each round decodes one stretch of text and then appends the CDATA section after it, if
        // there is one. For "A &amp; <![CDATA[B&C]]>D" the first round adds "A & " and then "B&C"
        // untouched, and the second adds "D" and stops at the closing tag.
        for (;;) {
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] != '&') {
                    scratch_.push_back(raw[i]);
                    continue;
                }
                std::size_t semicolon = raw.find(';', i);
                if (semicolon == std::string_view::npos) fail("unterminated entity");
                std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
                // Moves to the semicolon, and the loop's own step then passes it.
                i = semicolon;
                if (entity == "amp") scratch_.push_back('&');
                else if (entity == "lt") scratch_.push_back('<');
                else if (entity == "gt") scratch_.push_back('>');
                else if (entity == "quot") scratch_.push_back('"');
                else if (entity == "apos") scratch_.push_back('\'');
                else if (entity.starts_with("#")) {
                    bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
                    std::string_view digits = entity.substr(hex ? 2 : 1);
                    std::uint32_t code = 0;
                    auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                    // The whole of the digits must parse, so "4G" is refused. Zero, surrogates and
                    // numbers past the last Unicode code point are refused too, as they cannot
                    // stand as characters here. For "#x41" the digits are "41" in base 16, code
                    // 65, the letter A.
                    if (error != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || code == 0 ||
                        code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                        fail("bad character reference &" + std::string(entity) + ";");
                    scratch_ += ns::utf8FromCodePoint(code);
                } else {
                    fail("unknown entity &" + std::string(entity) + ";");
                }
            }
            position_ = end;
            if (!bytes_.substr(position_).starts_with("<![CDATA[")) break;
            std::size_t close = bytes_.find("]]>", position_);
            if (close == std::string_view::npos) fail("unterminated CDATA section");
            // Skips the 9 bytes of "<![CDATA[" and copies up to "]]>" as written, since entities
            // have no meaning inside.
            scratch_.append(bytes_.substr(position_ + 9, close - position_ - 9));
            position_ = close + 3;
            end = bytes_.find('<', position_);
            if (end == std::string_view::npos) fail("unterminated text");
            raw = bytes_.substr(position_, end - position_);
        }
        // The view stays good through the closing tag read below, which does not touch the buffer.
        // The next text that needs decoding overwrites it.
        result = scratch_;
    }
    // Back to the '<' that ended the text, so that nextTag reads the closing tag. It also passes
    // over a comment standing there.
    position_ = end;
    Tag closing = nextTag();
    if (!closing.closing) fail("<" + std::string(closing.name) + "> inside text");
    if (closing.name != name) fail("</" + std::string(closing.name) + "> where </" + std::string(name) + "> belongs");
    return result;
}

std::optional<std::uint32_t> KLTiTunesXMLScanner::nextTrackIdItem(const Value& array) {
    if (array.empty) return std::nullopt;
    // All matching is done on this local offset, and the position is set only once the whole item
    // has matched. An empty answer can also mean the end of the array, so the caller asks
    // nextElement next to find out which.
    std::size_t at = position_;
    auto skipSpace = [&] {
        while (at < bytes_.size() && isSpace(bytes_[at])) ++at;
    };
    // Moves the offset on only when the text matches.
    auto literal = [&](std::string_view text) {
        if (!bytes_.substr(at).starts_with(text)) return false;
        at += text.size();
        return true;
    };
    skipSpace();
    if (!literal("<dict>")) return std::nullopt;
    skipSpace();
    if (!literal("<key>Track ID</key>")) return std::nullopt;
    skipSpace();
    if (!literal("<integer>")) return std::nullopt;
    // Up to nine digits always fit; anything longer or signed goes the general way.
    std::uint32_t trackId = 0;
    std::size_t digits = 0;
    // Stops after a tenth digit, which is enough to know that the number is too long. Nine digits
    // reach at most 999,999,999, which fits in 32 bits; a tenth might wrap, but that result is
    // dropped below.
    for (; at < bytes_.size() && bytes_[at] >= '0' && bytes_[at] <= '9' && digits < 10; ++at, ++digits)
        trackId = trackId * 10 + static_cast<std::uint32_t>(bytes_[at] - '0');
    if (digits == 0 || digits > 9 || !literal("</integer>")) return std::nullopt;
    skipSpace();
    if (!literal("</dict>")) return std::nullopt;
    position_ = at;
    return trackId;
}

long long KLTiTunesXMLScanner::integer(const Value& value) {
    std::string_view digits = text(value);
    while (!digits.empty() && isSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && isSpace(digits.back())) digits.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is taken off first: " +42 "
    // becomes 42.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long number = 0;
    auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Also catches a number too large for long long, characters left over after the digits, and an
    // element with no digits at all.
    if (error != std::errc() || ptr != digits.data() + digits.size() || digits.empty())
        fail("\"" + std::string(digits) + "\" is not an integer");
    return number;
}

double KLTiTunesXMLScanner::date(const Value& value) {
    std::string_view written = text(value);
    auto seconds = ns::parseISO8601Date(written);
    if (!seconds) fail("\"" + std::string(written) + "\" is not a date");
    return *seconds;
}

void KLTiTunesXMLScanner::skip(const Value& value) {
    // Nothing is left to read for these: an empty element has no closing tag, and valueFromTag has
    // already read that of a boolean.
    if (value.empty || value.kind == Kind::True || value.kind == Kind::False) return;
    if (value.kind != Kind::Dict && value.kind != Kind::Array) {
        // Called only to move past the closing tag. It may overwrite the scratch buffer, so a
        // decoded key must be used or copied before its value is skipped.
        text(value);
        return;
    }
    // The container's own opening tag has been read, so counting starts at one. In
    // <array><dict/><dict></dict></array> the empty element changes nothing, the next tags take
    // the depth to 2 and back to 1, and </array> ends the loop.
    int depth = 1;
    while (depth > 0) {
        // Goes straight to the next '<', because nextTag raises on text and scalar contents do not
        // matter here.
        std::size_t next = bytes_.find('<', position_);
        if (next == std::string_view::npos) fail("unexpected end of file");
        position_ = next;
        std::string_view rest = bytes_.substr(position_);
        // Passed over whole, as they may contain something like "<dict>" that would otherwise be
        // counted as a tag.
        if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
            std::string_view close = rest.starts_with("<!--") ? "-->" : "]]>";
            std::size_t end = bytes_.find(close, position_);
            if (end == std::string_view::npos) fail("unterminated markup");
            position_ = end + close.size();
            continue;
        }
        Tag tag = nextTag();
        if (tag.empty) continue;
        bool container = tag.name == "dict" || tag.name == "array";
        if (!container) continue;
        depth += tag.closing ? -1 : 1;
    }
}
