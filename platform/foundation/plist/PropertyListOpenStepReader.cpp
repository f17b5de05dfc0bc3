// Reads the older text form: { key = value; }, ( a, b ), quoted and unquoted
// strings, <hex> data and C comments, as EOModel folders and ".strings"
// tables hold it. Every value of this form is a string, data or collection.
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/text/String.h"
#include "foundation/text/HexDigit.h"
#include "foundation/text/Unicode.h"

namespace ns::plist {

namespace {

// Parses text by recursive descent into dictionary, array, data and string objects. read() takes
// one value and falls back to table() when a string is followed by '=' or ';'. value() looks at
// the next character and hands over to entries(), array(), data() or string(); the first two call
// value() again for what they hold. They all advance the shared pos_, which also supplies the line
// for errors. text_ is a view, so the caller's text must outlive the reader, while the strings
// made from it are copies.
class OpenStepReader {
public:
    explicit OpenStepReader(std::string_view text) : text_(text) {}

    Ref<Object> read() {
        skip();
        if (atEnd()) fail("no property list");
        Ref<Object> result = value(0);
        skip();
        if (atEnd()) return result;
        // "key" = "value"; at the top level: a strings table without braces.
        if (ns::dynamicCast<String>(result.get()) && (peek() == '=' || peek() == ';')) {
            // The string just read was a table's first key, so parsing starts again at offset 0.
            // For a = b; value() has read a and stopped before the '='; table() then reads a once
            // more as a key.
            pos_ = 0;
            return table();
        }
        fail("unexpected '%@' after the property list", std::string(1, peek()));
    }

    // Entries up to the end of the text; a table may also come in braces.
    Ref<Object> table() {
        skip();
        if (!atEnd() && peek() == '{') {
            ++pos_;
            auto result = entries('}', true, 0);
            skip();
            if (!atEnd()) fail("unexpected '%@' after the table", std::string(1, peek()));
            return result;
        }
        // With '\0' as terminator the table ends where the text does, so blank text gives an empty
        // dictionary here, whereas read() refuses it.
        return entries('\0', true, 0);
    }

private:
    template <class... Args>
    [[noreturn]] void fail(std::string_view format, const Args&... args) {
        // The line comes from where pos_ stands now, so a caller that wants the start of a
        // construct named must fail before advancing.
        raiseParseError(ns::format("OpenStep property list: %@ on line %llu", ns::format(format, args...),
                                   static_cast<unsigned long long>(lineOfOffset(text_, pos_))));
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // There is no bounds check: atEnd() has to be false before this is called.
    char peek() const { return text_[pos_]; }

    void skip() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                std::size_t close = text_.find("*/", pos_ + 2);
                if (close == std::string_view::npos) fail("unterminated comment");
                pos_ = close + 2;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                std::size_t close = text_.find('\n', pos_ + 2);
                pos_ = close == std::string_view::npos ? text_.size() : close + 1;
            } else {
                return;
            }
        }
    }

    Ref<Object> value(int depth) {
        if (atEnd()) fail("unexpected end of text");
        char c = peek();
        if (c == '{' || c == '(') {
            // The outermost container has depth 0, so maxDepth containers may be nested, which
            // also bounds the recursion.
            if (depth >= maxDepth) fail("nesting deeper than %d levels", maxDepth);
            ++pos_;
            return c == '{' ? entries('}', false, depth) : array(depth);
        }
        if (c == '<') return data();
        return string();
    }

    // On entry the opening brace, if there is one, has been consumed. stringsTable is not passed
    // down: value() calls back with false, so a nested dictionary needs '=' after every key.
    Ref<Object> entries(char terminator, bool stringsTable, int depth) {
        auto dictionary = make<MutableDictionary>();
        for (;;) {
            skip();
            if (atEnd()) {
                if (terminator) fail("missing '%@'", std::string(1, terminator));
                return dictionary;
            }
            if (terminator && peek() == terminator) {
                ++pos_;
                return dictionary;
            }
            Ref<String> key = string();
            skip();
            Ref<Object> item;
            if (stringsTable && !atEnd() && peek() == ';') {
                // A key alone stands for itself.
                item = Ref<Object>(key);
            } else {
                if (atEnd() || peek() != '=') fail("expected '=' after key \"%@\"", key->string());
                ++pos_;
                skip();
                item = value(depth + 1);
                skip();
            }
            // The ';' may be left out after the last entry: { a = 1 } is accepted because '}'
            // follows, and an unbraced table may simply end. { a = 1 b = 2 } fails at b.
            if (!atEnd() && peek() == ';')
                ++pos_;
            else if (atEnd() ? terminator != '\0' : peek() != terminator)
                fail("missing ';' after the value of \"%@\"", key->string());
            dictionary->setObjectForKey(item.get(), key.get());
        }
    }

    Ref<Object> array(int depth) {
        auto array = make<MutableArray>();
        for (;;) {
            skip();
            if (atEnd()) fail("missing ')'");
            if (peek() == ')') {
                ++pos_;
                return array;
            }
            array->storage().push_back(value(depth + 1));
            skip();
            if (atEnd()) fail("missing ')'");
            // A comma before ')' is accepted, so ( a, b, ) has two items: the next turn of the
            // loop sees the ')'.
            if (peek() == ',')
                ++pos_;
            else if (peek() != ')')
                fail("expected ',' or ')' in array");
        }
    }

    Ref<Object> data() {
        ++pos_;
        std::vector<std::uint8_t> bytes;
        // high is -1 between bytes and otherwise holds the first digit of a pair. For <0f a1> the
        // digits 0 and f make 0 << 4 | 15 = 15, then a and 1 make 161; skip() passes the space.
        int high = -1;
        for (;;) {
            skip();
            if (atEnd()) fail("missing '>' after data");
            char c = peek();
            ++pos_;
            if (c == '>') break;
            int v = hexDigitValue(c);
            if (v < 0) fail("invalid character '%@' in data", std::string(1, c));
            if (high < 0) {
                high = v;
            } else {
                bytes.push_back(static_cast<std::uint8_t>(high << 4 | v));
                high = -1;
            }
        }
        if (high >= 0) fail("odd number of hex digits in data");
        return make<Data>(std::move(bytes));
    }

    Ref<String> string() {
        if (atEnd()) fail("expected a string");
        char c = peek();
        if (c == '"' || c == '\'') return quoted(c);
        std::size_t start = pos_;
        while (!atEnd() && isUnquotedCharacter(peek())) ++pos_;
        if (pos_ == start) fail("unexpected character '%@'", std::string(1, c));
        return make<String>(std::string(text_.substr(start, pos_ - start)));
    }

    Ref<String> quoted(char quote) {
        ++pos_;
        std::string out;
        std::u16string units; // \U escapes, gathered so that surrogate pairs join
        auto flushUnits = [&] {
            if (!units.empty()) out += utf8FromUtf16(units);
            units.clear();
        };
        for (;;) {
            if (atEnd()) fail("unterminated string");
            char c = text_[pos_++];
            if (c == quote) break;
            if (c != '\\') {
                flushUnits();
                // Copies the run up to the next quote or backslash at once. Both are ASCII, so
                // neither can occur inside a multi-byte UTF-8 sequence.
                std::size_t stop = text_.find_first_of(std::string_view(quote == '"' ? "\"\\" : "'\\"), pos_);
                if (stop == std::string_view::npos) stop = text_.size();
                out += c;
                out.append(text_.substr(pos_, stop - pos_));
                pos_ = stop;
                continue;
            }
            if (atEnd()) fail("unterminated string");
            char e = text_[pos_++];
            if (e == 'U' || e == 'u') {
                std::uint32_t unit = 0;
                int count = 0;
                for (; count < 4 && !atEnd() && hexDigitValue(peek()) >= 0; ++count) unit = unit << 4 | static_cast<std::uint32_t>(hexDigitValue(text_[pos_++]));
                if (count == 0) fail("\\U without hex digits");
                units += static_cast<char16_t>(unit);
                continue;
            }
            flushUnits();
            if (e >= '0' && e <= '7') {
                // Up to three octal digits name a byte; above 127 it is taken as Latin-1.
                unsigned byte = static_cast<unsigned>(e - '0');
                // \101 is worked out as (1 * 8 + 0) * 8 + 1 = 65, an A; \777 comes to 511 and is
                // cut to 255 by the mask.
                for (int i = 1; i < 3 && !atEnd() && peek() >= '0' && peek() <= '7'; ++i) byte = byte * 8 + static_cast<unsigned>(text_[pos_++] - '0');
                out += utf8FromCodePoint(byte & 0xFF);
                continue;
            }
            switch (e) {
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'v': out += '\v'; break;
            // Escaped quotes and backslashes arrive here too, as does an unknown escape, which
            // loses its backslash.
            default: out += e;
            }
        }
        // A string ending in a \U escape still has its units pending.
        flushUnits();
        return make<String>(std::move(out));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

Ref<Object> readOpenStep(std::string_view text) { return OpenStepReader(text).read(); }

Ref<Object> readStringsTable(std::string_view text) { return OpenStepReader(text).table(); }

} // namespace ns::plist
