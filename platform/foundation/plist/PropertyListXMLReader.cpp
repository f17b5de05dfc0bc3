// Reads XML property lists with a dedicated scanner: the format has ten
// element names and no namespaces, and a scanner that takes text straight
// out of the buffer (copying only where entities or CDATA need it) reads a
// large music library into objects in less time than a general XML reader's
// streaming pass needs to scan it.
#include "foundation/values/Array.h"
#include "foundation/values/Base64.h"
#include "foundation/time/DateISO8601.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/plist/PropertyListUniquing.h"
#include "foundation/text/String.h"
#include "foundation/text/Unicode.h"
#include "foundation/files/FileBuffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace ns::plist {

namespace {

// Scans XML text from front to back and builds objects as elements close. read() skips the prolog,
// opens <plist> if there is one, and value() picks a conversion by element name, recursing through
// dictionary() and array(). These steps move the shared p_ forward, and content() hands text on
// either as a view of the input or from scratch_. Finished entries wait on entryStack_ or
// itemStack_ until their container closes. With an owner, releaseBehind() gives back text already
// passed, so nothing may look behind released_ afterwards.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Setting bit 0x20 folds ASCII letters: 'I' (0x49) becomes 'i' (0x69). It also pairs up some other
// characters, so one side should be all letters, as the names in real() are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

constexpr std::size_t maxSharedStringLength = 40;
// How far the reader gets past the text it has given back before giving more.
constexpr std::size_t releaseStep = std::size_t(4) << 20;

// One object reads one text. A raise leaves entries on the stacks and p_ in mid-text, so the
// object cannot be used again afterwards. p_ equals end_ when the text is used up, and has to be
// compared with it before it is read.
class XMLReader {
public:
    XMLReader(std::string_view text, FileBuffer* owner)
        : text_(text), p_(text.data()), end_(text.data() + text.size()), owner_(owner) {}

    Ref<Object> read() {
        skipMisc(true);
        if (p_ == end_) fail("no property list");
        Tag tag = openTag();
        Ref<Object> result;
        if (tag.name == "plist") {
            if (tag.empty) fail("empty <plist>");
            skipMisc(false);
            result = value(openTag(), 0);
            skipMisc(false);
            // A second value inside <plist> fails here, because the end tag must follow the first.
            closeTag("plist");
        } else {
            result = value(tag, 0);
        }
        skipMisc(false);
        if (p_ != end_) fail("unexpected text after the property list");
        return result;
    }

private:
    struct Tag {
        std::string_view name;
        bool empty = false;
    };

    template <class... Args>
    [[noreturn]] void fail(std::string_view format, const Args&... args) {
        std::size_t offset = static_cast<std::size_t>(p_ - text_.data());
        std::size_t line = releasedLines_ + lineOfOffset(text_.substr(released_), offset - released_);
        raiseParseError(ns::format("XML property list: %@ on line %llu", ns::format(format, args...),
                                   static_cast<unsigned long long>(line)));
    }

    // Between the entries of a container nothing before the reader is looked
    // at again: errors name lines by the count kept of the text given back.
    void releaseBehind() {
        std::size_t offset = static_cast<std::size_t>(p_ - text_.data());
        if (!owner_ || offset - released_ < releaseStep) return;
        // The newlines must be counted before the text is given back; starting at released_ counts
        // each stretch once.
        releasedLines_ += static_cast<std::size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(released_),
                                                              text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        released_ = offset;
        // The owner counts from the start of its own bytes, whereas text_ may begin after a byte
        // order mark, so offset cannot be passed here.
        owner_->releaseBefore(static_cast<std::size_t>(p_ - reinterpret_cast<const char*>(owner_->bytes().data())));
    }

    bool startsWith(std::string_view prefix) const {
        // The length test comes first, so that memcmp does not read past end_.
        return static_cast<std::size_t>(end_ - p_) >= prefix.size() && std::memcmp(p_, prefix.data(), prefix.size()) == 0;
    }

    void skipPast(std::string_view terminator, std::string_view what) {
        std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        std::size_t at = rest.find(terminator);
        if (at == std::string_view::npos) fail("unterminated %@", what);
        p_ += at + terminator.size();
    }

    void skipDoctype() {
        // The DOCTYPE may carry an internal subset in brackets, with its own '>'s.
        int brackets = 0;
        // A '>' inside brackets does not end the declaration, and quoted values are jumped over
        // whole. In <!DOCTYPE plist [<!ENTITY a "]>">]> the quoted ']' and '>' are not seen, the
        // next '>' falls inside the brackets, and the last one ends it.
        for (; p_ < end_; ++p_) {
            char c = *p_;
            if (c == '[') ++brackets;
            else if (c == ']') --brackets;
            else if (c == '"' || c == '\'') {
                const char* close = static_cast<const char*>(std::memchr(p_ + 1, c, static_cast<std::size_t>(end_ - p_ - 1)));
                if (!close) break;
                p_ = close;
            } else if (c == '>' && brackets <= 0) {
                ++p_;
                return;
            }
        }
        fail("unterminated DOCTYPE");
    }

    // White space, comments and processing instructions (and, in the prolog, the DOCTYPE).
    void skipMisc(bool prolog) {
        for (;;) {
            while (p_ < end_ && isSpace(*p_)) ++p_;
            if (startsWith("<!--")) {
                // Stepping over the opener first keeps its own dashes from counting towards the
                // closing -->, as they would in <!-->.
                p_ += 4;
                skipPast("-->", "comment");
            } else if (startsWith("<?")) {
                skipPast("?>", "processing instruction");
            } else if (prolog && startsWith("<!DOCTYPE")) {
                skipDoctype();
            } else {
                return;
            }
        }
    }

    Tag openTag() {
        if (p_ == end_ || *p_ != '<') fail("expected an element");
        ++p_;
        const char* start = p_;
        while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z'))) ++p_;
        Tag tag{std::string_view(start, static_cast<std::size_t>(p_ - start))};
        if (tag.name.empty()) fail("expected an element name");
        // Attributes (only <plist version="1.0"> has any) are skipped.
        while (p_ < end_ && *p_ != '>') {
            if (*p_ == '"' || *p_ == '\'') {
                const char* close = static_cast<const char*>(std::memchr(p_ + 1, *p_, static_cast<std::size_t>(end_ - p_ - 1)));
                if (!close) break;
                p_ = close;
            } else if (*p_ == '<') {
                fail("malformed <%@> tag", tag.name);
            }
            ++p_;
        }
        if (p_ == end_) fail("unterminated <%@> tag", tag.name);
        // In <true/> p_ stands on '>' and the byte before it is '/'. There is a byte to look at
        // because '<' and a name were consumed.
        tag.empty = p_[-1] == '/';
        ++p_;
        return tag;
    }

    void closeTag(std::string_view name) {
        if (!startsWith("</")) fail("expected </%@>", name);
        p_ += 2;
        // This matches a mere prefix, and the test for '>' below completes it: </dictionary> does
        // not close a dict.
        if (!startsWith(name)) fail("expected </%@>", name);
        p_ += name.size();
        while (p_ < end_ && isSpace(*p_)) ++p_;
        if (p_ == end_ || *p_ != '>') fail("expected </%@>", name);
        ++p_;
    }

    // The text of an element up to its end tag. Plain text is answered as a
    // view of the input; entities, CDATA and comments are resolved into scratch_.
    std::string_view content(const Tag& tag) {
        // The view returned is good until the next call, which may refill scratch_, so callers
        // turn it into an object or value first. An empty element has no end tag to consume.
        if (tag.empty) return {};
        const char* start = p_;
        const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
        if (!lt) fail("unterminated <%@>", tag.name);
        // The quick path needs the next '<' to begin an end tag and no '&' before it. For
        // <key>Name</key> the four bytes of Name are returned in place, and p_ ends after </key>.
        if (lt + 1 < end_ && lt[1] == '/' && !std::memchr(start, '&', static_cast<std::size_t>(lt - start))) {
            p_ = lt;
            closeTag(tag.name);
            return {start, static_cast<std::size_t>(lt - start)};
        }
        // p_ is still at the start of the text, so the slow path goes over all of it piece by
        // piece.
        scratch_.clear();
        for (;;) {
            if (p_ == end_) fail("unterminated <%@>", tag.name);
            char c = *p_;
            if (c == '&') {
                entity();
            } else if (c != '<') {
                const char* stop = p_;
                while (stop < end_ && *stop != '<' && *stop != '&') ++stop;
                scratch_.append(p_, static_cast<std::size_t>(stop - p_));
                p_ = stop;
            } else if (startsWith("</")) {
                closeTag(tag.name);
                return scratch_;
            } else if (startsWith("<![CDATA[")) {
                p_ += 9;
                const char* from = p_;
                skipPast("]]>", "CDATA section");
                // skipPast() has moved beyond ]]>, so three bytes come off. Entities inside are
                // not resolved, as CDATA is literal.
                scratch_.append(from, static_cast<std::size_t>(p_ - 3 - from));
            } else if (startsWith("<!--")) {
                p_ += 4;
                skipPast("-->", "comment");
            } else if (startsWith("<?")) {
                skipPast("?>", "processing instruction");
            } else {
                fail("unexpected element inside <%@>", tag.name);
            }
        }
    }

    void entity() {
        const char* start = ++p_;
        // Looking at 12 bytes at most stops a lone '&' from pairing with a distant ';'. The name
        // can have up to 11 characters; #x10FFFF needs 8.
        const char* semicolon = static_cast<const char*>(std::memchr(p_, ';', std::min<std::size_t>(static_cast<std::size_t>(end_ - p_), 12)));
        if (!semicolon) fail("unterminated entity");
        std::string_view name(start, static_cast<std::size_t>(semicolon - start));
        p_ = semicolon + 1;
        if (name == "amp") scratch_ += '&';
        else if (name == "lt") scratch_ += '<';
        else if (name == "gt") scratch_ += '>';
        else if (name == "quot") scratch_ += '"';
        else if (name == "apos") scratch_ += '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // from_chars stops at the first character it cannot use, so end has to be compared
            // with the end of digits. For &#x41; the digits 41 give 0x41, an A, while &#x4G; is
            // refused. Zero and surrogates are not characters XML allows.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x10FFFF ||
                (code >= 0xD800 && code <= 0xDFFF))
                fail("invalid character reference &%@;", name);
            scratch_ += utf8FromCodePoint(code);
        } else {
            fail("unknown entity &%@;", name);
        }
    }

    // Called with p_ just past the start tag; on return p_ is past the whole element. depth counts
    // the containers around this value.
    Ref<Object> value(const Tag& tag, int depth) {
        std::string_view name = tag.name;
        if (name == "string") {
            std::string_view text = content(tag);
            // Long strings (paths, comments) rarely repeat; short ones (artists, genres, kinds) do.
            if (text.size() <= maxSharedStringLength) return strings_.unique(text);
            return make<String>(std::string(text));
        }
        if (name == "dict") return dictionary(tag, depth);
        if (name == "array") return array(tag, depth);
        if (name == "integer") return integer(trimmed(content(tag)));
        if (name == "real") return real(trimmed(content(tag)));
        if (name == "true" || name == "false") {
            // Nothing may stand between the two tags, not even white space.
            if (!tag.empty) closeTag(name);
            return Number::withBool(name == "true");
        }
        if (name == "date") {
            std::string_view text = trimmed(content(tag));
            auto seconds = parseISO8601Date(text);
            if (!seconds) fail("invalid date \"%@\"", text);
            return makeDate(*seconds);
        }
        if (name == "data") {
            auto bytes = base64Decode(content(tag));
            if (!bytes) fail("invalid base64 in <data>");
            return make<Data>(std::move(*bytes));
        }
        fail("unexpected element <%@>", name);
    }

    // Entries and items of the open containers wait on one stack each, so a
    // container is made once at its exact size instead of growing entry by entry.
    Ref<Object> dictionary(const Tag& tag, int depth) {
        if (tag.empty) return make<MutableDictionary>();
        if (depth >= maxDepth) fail("nesting deeper than %d levels", maxDepth);
        // An index, not an iterator, because nested dictionaries push onto the same vector and may
        // reallocate it. If two outer entries are waiting, base is 2; three entries here make the
        // size 5, and once they are taken the stack is back at 2.
        std::size_t base = entryStack_.size();
        for (;;) {
            skipMisc(false);
            if (startsWith("</")) break;
            Tag keyTag = openTag();
            if (keyTag.name != "key") fail("expected <key> in <dict>, found <%@>", keyTag.name);
            // The key becomes an object at once, since reading the value may overwrite the
            // scratch_ its text lies in.
            Ref<String> key = keys_.unique(content(keyTag));
            skipMisc(false);
            if (startsWith("</")) fail("missing value for key \"%@\"", key->string());
            Ref<Object> item = value(openTag(), depth + 1);
            // Pushed after value() returns, when nested containers have removed their own entries,
            // so this dictionary's entries lie together above base.
            entryStack_.emplace_back(std::move(key), std::move(item));
            releaseBehind();
        }
        // The name is given as a literal because tag.name points into text that releaseBehind()
        // may have given back.
        closeTag("dict");
        auto first = entryStack_.begin() + static_cast<std::ptrdiff_t>(base);
        // A repeated key keeps its last value, as the platform's reader did.
        // Keys come from keys_, so equal keys are one object.
        auto dictionary = make<MutableDictionary>(
            std::vector<Dictionary::Entry>(std::make_move_iterator(first), std::make_move_iterator(entryStack_.end())),
            Dictionary::KeysSharedByIdentity{});
        entryStack_.erase(first, entryStack_.end());
        // Keyed archives in XML spell their object references this way.
        if (dictionary->count() == 1) {
            // A sole CF$UID entry with the integer 7 becomes UID 7. A string, real, boolean or
            // negative value leaves the dictionary as it is.
            auto* uid = ns::dynamicCast<Number>(dictionary->objectForKey("CF$UID"));
            if (uid && !uid->isFloatingPoint() && !uid->isBoolean() && uid->longLongValue() >= 0)
                return make<KeyedArchiveUID>(uid->unsignedLongLongValue());
        }
        return dictionary;
    }

    Ref<Object> array(const Tag& tag, int depth) {
        if (tag.empty) return make<MutableArray>();
        if (depth >= maxDepth) fail("nesting deeper than %d levels", maxDepth);
        std::size_t base = itemStack_.size();
        for (;;) {
            skipMisc(false);
            if (startsWith("</")) break;
            // value() finishes before push_back runs, so the items of an inner array are off the
            // stack by then.
            itemStack_.push_back(value(openTag(), depth + 1));
            releaseBehind();
        }
        closeTag("array");
        auto first = itemStack_.begin() + static_cast<std::ptrdiff_t>(base);
        auto array = make<MutableArray>(Array::Storage(std::make_move_iterator(first), std::make_move_iterator(itemStack_.end())));
        itemStack_.erase(first, itemStack_.end());
        return array;
    }

    Ref<Object> integer(std::string_view text) {
        std::string_view digits = text;
        bool negative = false;
        // The sign is taken off by hand because from_chars into an unsigned type accepts none; a
        // second sign then fails the check below.
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
            negative = digits[0] == '-';
            digits.remove_prefix(1);
        }
        int base = 10;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.remove_prefix(2);
        }
        std::uint64_t magnitude = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        // For a run of digits too long for 64 bits, end still passes all of them, so stray
        // characters are reported as invalid and pure digits as out of range.
        if (digits.empty() || end != digits.data() + digits.size()) fail("invalid integer \"%@\"", text);
        if (error == std::errc::result_out_of_range) fail("integer \"%@\" out of range", text);
        // 9223372036854775807 is the last value kept signed; larger ones, up to
        // 18446744073709551615, are made unsigned.
        if (!negative && magnitude > static_cast<std::uint64_t>(INT64_MAX)) return Number::withUnsigned(magnitude);
        if (negative && magnitude > std::uint64_t{1} << 63) fail("integer \"%@\" out of range", text);
        // Negating while still unsigned avoids signed overflow: for a magnitude of 2^63, 0 - 2^63
        // is 2^63 again, which converts to INT64_MIN.
        return integers_.unique(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
    }

    Ref<Object> real(std::string_view text) {
        std::string_view number = text;
        bool negative = false;
        if (!number.empty() && (number[0] == '-' || number[0] == '+')) {
            negative = number[0] == '-';
            number.remove_prefix(1);
        }
        double v = 0;
        if (equalsIgnoringCase(number, "inf") || equalsIgnoringCase(number, "infinity")) {
            v = std::numeric_limits<double>::infinity();
        } else if (equalsIgnoringCase(number, "nan")) {
            v = std::numeric_limits<double>::quiet_NaN();
        } else {
            // from_chars reads straight from the view and ignores the locale; strtod needs a
            // terminated copy, made in the out-of-range case alone. 1e400 goes that way and
            // becomes infinity.
            auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
            if (number.empty() || end != number.data() + number.size() || (error != std::errc() && error != std::errc::result_out_of_range))
                fail("invalid real \"%@\"", text);
            // from_chars leaves the value alone when out of range; strtod gives infinity or zero.
            if (error == std::errc::result_out_of_range) v = std::strtod(std::string(number).c_str(), nullptr);
        }
        // Negating v keeps the sign of zero, so -0 gives -0.0.
        return Number::withDouble(negative ? -v : v);
    }

    std::string_view text_;
    const char* p_;
    const char* end_;
    FileBuffer* owner_;
    // Offset in text_ up to which text has been given back; releasedLines_ holds the newlines
    // before it, so the two must change together.
    std::size_t released_ = 0;
    std::size_t releasedLines_ = 0;
    std::string scratch_;
    std::vector<Dictionary::Entry> entryStack_;
    Array::Storage itemStack_;
    // Keys apart from values: a file has few distinct keys, met at every
    // entry, and their table stays in the caches however many values there are.
    StringUniquer keys_;
    StringUniquer strings_;
    IntegerUniquer integers_;
};

} // namespace

// A non-null owner must hold the very bytes that text views, as releaseBehind() subtracts one
// address from the other. With null nothing is given back.
Ref<Object> readXML(std::string_view text, FileBuffer* owner) { return XMLReader(text, owner).read(); }

} // namespace ns::plist
