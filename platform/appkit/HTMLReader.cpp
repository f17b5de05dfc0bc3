// An HTML reader for text and basic formatting: <b>/<strong>, <i>/<em>, <u>,
// <font face size color>, <p>/<div>/<center> with their alignment, <br>,
// headings, character references; scripts, styles and the head are left out.
// White space collapses as a browser shows it. Tags that do not close or
// close out of order end where the next matching end tag or the text ends.
#include "appkit/RichTextBuilder.h"
#include "appkit/RichTextReaders.h"

#include "appkit/AttributeNames.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <vector>

namespace ns {

namespace {

// The copy is lowered byte by byte. The cast to unsigned char is needed because tolower is
// undefined for negative values, which bytes above 127 become where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A no-break space is not in this set, so neither &nbsp; nor its UTF-8 form collapses with the
// spaces around it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Takes a colour name, or three or six hex digits with or without '#', in either case. Anything
// else answers nothing, and the caller then keeps the inherited colour.
std::optional<RGBA> parseColor(std::string value) {
    value = lower(value);
    static const std::map<std::string, RGBA> named = {
        {"black", {0, 0, 0, 1}}, {"white", {1, 1, 1, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 128 / 255.0, 0, 1}},
        {"blue", {0, 0, 1, 1}}, {"yellow", {1, 1, 0, 1}}, {"gray", {128 / 255.0, 128 / 255.0, 128 / 255.0, 1}},
        {"grey", {128 / 255.0, 128 / 255.0, 128 / 255.0, 1}}, {"silver", {192 / 255.0, 192 / 255.0, 192 / 255.0, 1}},
        {"maroon", {128 / 255.0, 0, 0, 1}}, {"navy", {0, 0, 128 / 255.0, 1}}, {"purple", {128 / 255.0, 0, 128 / 255.0, 1}},
        {"orange", {1, 165 / 255.0, 0, 1}}};
    if (auto found = named.find(value); found != named.end()) return found->second;
    if (!value.empty() && value[0] == '#') value.erase(0, 1);
    // Each digit of the short form is doubled: "f80" becomes "ff8800".
    if (value.size() == 3) value = {value[0], value[0], value[1], value[1], value[2], value[2]};
    // Checking the length and every digit first also guarantees that stoul below cannot throw.
    if (value.size() != 6 || !std::all_of(value.begin(), value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    unsigned long rgb = std::stoul(value, nullptr, 16);
    // For "ff8000" the shifts give 255, 128 and 0, so red is 1, green about 0.502 and blue 0;
    // alpha is always 1.
    return RGBA{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

std::optional<TextAlignment> parseAlignment(const std::string& value) {
    std::string v = lower(value);
    if (v == "left") return TextAlignment::Left;
    if (v == "right") return TextAlignment::Right;
    if (v == "center") return TextAlignment::Center;
    if (v == "justify") return TextAlignment::Justified;
    return std::nullopt;
}

// Sizes 1 to 7 of <font size>, relative ones ("+1") counted from 3. Any
// number is taken, however large ("+9223372036854775807" is size 7).
float fontSizeFor(const std::string& value, float current) {
    static const float sizes[] = {8, 10, 12, 14, 18, 24, 36};
    if (value.empty()) return current;
    char* end = nullptr;
    // Clamping before the 3 is added keeps a huge number from overflowing and loses nothing: 7 + 3
    // and -7 + 3 already lie beyond both ends of the table.
    long n = std::clamp(std::strtol(value.c_str(), &end, 10), -7L, 7L);
    // No digits were read, so the size in force stays.
    if (end == value.c_str()) return current;
    if (value[0] == '+' || value[0] == '-') n += 3;
    // "+1" gives 1 + 3 = 4 and so 14 points, "-2" gives 1 and so 8 points, and a plain "5" gives
    // 18.
    return sizes[std::clamp(n, 1L, 7L) - 1];
}

// A parsed start or end tag. The name and the attribute keys are in lower case, so they can be
// compared directly; the values stay as written.
struct Tag {
    std::string name;
    bool closing = false;
    std::map<std::string, std::string> attributes;
};

// Reads the input in one pass: read() cuts it into text runs, which go through text() to
// character(), and tags, which go through parseTag() to handle(). Open tags form a stack whose
// entries hold the complete style in force inside them, not just the change, so dropping entries
// brings the outer style back. The flags and the stack are not reset, so an instance serves a
// single read.
class HTMLReader {
public:
    explicit HTMLReader(std::string_view input) : in_(input) {}
    Ref<AttributedString> read(Ref<Dictionary>* documentAttributes);

private:
    Tag parseTag(std::size_t& i);
    void handle(const Tag& tag);
    void text(std::string_view raw);
    void character(char32_t c);
    void breakLine();
    void breakParagraph();
    // The style for the next character: that of the innermost open tag, or the base style outside
    // them all. The reference points into open_, so it does not survive an open() or close();
    // handle() works on a copy.
    RichTextStyle& style() { return open_.empty() ? base_ : open_.back().second; }
    void open(const std::string& name, const RichTextStyle& style);
    void close(const std::string& name);

    // Only a view: the caller's text must outlive the reader.
    std::string_view in_;
    RichTextBuilder builder_;
    RichTextStyle base_;
    std::vector<std::pair<std::string, RichTextStyle>> open_;
    // Where in open_ each tag name is open, innermost last: an end tag finds
    // its start tag, or that there is none, without a scan.
    std::unordered_map<std::string, std::vector<std::size_t>> openByName_;
    // True until the first character and after each newline; white space is dropped while it
    // holds.
    bool atLineStart_ = true;
    // White space was seen but not written yet. It carries over from one text run to the next, so
    // "a <b> b" gets one space, and white space at the end of the input is never written.
    bool pendingSpace_ = false;
    bool wroteText_ = false;
};

// The index is recorded before the entry is added, so it is the position the entry is about to
// take.
void HTMLReader::open(const std::string& name, const RichTextStyle& style) {
    openByName_[name].push_back(open_.size());
    open_.emplace_back(name, style);
}

// Ends the innermost open tag of that name and every tag opened inside it.
void HTMLReader::close(const std::string& name) {
    auto found = openByName_.find(name);
    if (found == openByName_.end() || found->second.empty()) return;
    std::size_t at = found->second.back();
    // Going from the innermost entry down to `at` itself, the last index listed under each name is
    // the one being removed, so pop_back keeps both structures in step. In "<b><i>x</b>y</i>" the
    // </b> removes i and b, y is plain, and the later </i> finds an empty list and is ignored.
    for (std::size_t i = open_.size(); i-- > at;)
        openByName_[open_[i].first].pop_back();
    open_.resize(at);
}

void HTMLReader::character(char32_t c) {
    // The held-back space takes the style of the character after it, not of the text before it.
    if (pendingSpace_ && !atLineStart_) builder_.append(" ", style());
    pendingSpace_ = false;
    builder_.appendCodePoint(c, style());
    atLineStart_ = false;
    wroteText_ = true;
}

// Adds a newline unconditionally, so two <br> in a row leave an empty line; a space waiting before
// the break is dropped.
void HTMLReader::breakLine() {
    pendingSpace_ = false;
    builder_.append("\n", style());
    atLineStart_ = true;
}

// A paragraph starts on a line of its own; empty paragraphs add nothing.
void HTMLReader::breakParagraph() {
    pendingSpace_ = false;
    if (wroteText_ && !atLineStart_) breakLine();
}

// Decodes one run between tags into code points. White space only sets a flag here; character()
// decides whether a space is written.
void HTMLReader::text(std::string_view raw) {
    static const std::map<std::string, char32_t> entities = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}, {"copy", 0xA9},
        {"reg", 0xAE}, {"trade", 0x2122}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026},
        {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"euro", 0x20AC},
        {"bull", 0x2022}, {"deg", 0xB0}, {"eacute", 0xE9}, {"egrave", 0xE8}, {"agrave", 0xE0}, {"uuml", 0xFC},
        {"ouml", 0xF6}, {"auml", 0xE4}, {"szlig", 0xDF}, {"ccedil", 0xE7}};
    for (std::size_t i = 0; i < raw.size();) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (isSpace(static_cast<char>(c))) {
            pendingSpace_ = true;
            ++i;
            continue;
        }
        if (c == '&') {
            // Names are short: look no further, or text of many "&" reads the rest for each.
            std::size_t semicolon = raw.substr(0, i + 11).find(';', i);
            if (semicolon != std::string_view::npos) {
                std::string_view name = raw.substr(i + 1, semicolon - i - 1);
                std::optional<char32_t> value;
                // Numeric references: "&#233;" and "&#xE9;" both give 0xE9. strtoul must stop at
                // the end of the digits, so "&#12z;" is not taken as a reference.
                if (name.size() > 1 && name[0] == '#') {
                    bool hex = name[1] == 'x' || name[1] == 'X';
                    std::string digits(name.substr(hex ? 2 : 1));
                    char* end = nullptr;
                    unsigned long n = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                    if (!digits.empty() && *end == 0) value = static_cast<char32_t>(std::min(n, 0x110000UL));
                } else if (auto found = entities.find(std::string(name)); found != entities.end()) {
                    value = found->second;
                }
                if (value) {
                    character(*value);
                    i = semicolon + 1;
                    continue;
                }
            }
            // No known reference starts here: the '&' is written as text and what follows is read
            // as ordinary characters.
            character('&');
            ++i;
            continue;
        }
        // UTF-8; a byte that starts no valid sequence reads as Latin-1.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The lead byte gives its low bits and each following byte six more: C3 A9 starts as 3,
        // then (3 << 6) | 0x29 = 0xE9.
        char32_t value = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 0 && i + length <= raw.size();
        for (int k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(raw[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            value = (value << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only this one byte is consumed, so reading resumes at the very next one.
            character(c);
            ++i;
        } else {
            character(value);
            i += static_cast<std::size_t>(length);
        }
    }
}

// Leaves i after the closing '>', or at the end of the input if the tag is never closed.
Tag HTMLReader::parseTag(std::size_t& i) {
    // i is just after '<'.
    Tag tag;
    if (i < in_.size() && in_[i] == '/') {
        tag.closing = true;
        ++i;
    }
    std::size_t nameStart = i;
    while (i < in_.size() && (std::isalnum(static_cast<unsigned char>(in_[i])) || in_[i] == '-')) ++i;
    tag.name = lower(in_.substr(nameStart, i - nameStart));
    while (i < in_.size() && in_[i] != '>') {
        if (isSpace(in_[i]) || in_[i] == '/') {
            ++i;
            continue;
        }
        // A stray '=' gives an empty key; it is consumed with its value below and not stored, so
        // the loop still moves forward.
        std::size_t keyStart = i;
        while (i < in_.size() && !isSpace(in_[i]) && in_[i] != '=' && in_[i] != '>') ++i;
        std::string key = lower(in_.substr(keyStart, i - keyStart));
        std::string value;
        while (i < in_.size() && isSpace(in_[i])) ++i;
        if (i < in_.size() && in_[i] == '=') {
            ++i;
            while (i < in_.size() && isSpace(in_[i])) ++i;
            if (i < in_.size() && (in_[i] == '"' || in_[i] == '\'')) {
                char quote = in_[i++];
                // A quoted value runs to the same quote mark and may contain '>' or spaces;
                // without a closing quote it takes the rest of the input.
                std::size_t end = in_.find(quote, i);
                if (end == std::string_view::npos) end = in_.size();
                value = in_.substr(i, end - i);
                i = std::min(end + 1, in_.size());
            } else {
                std::size_t valueStart = i;
                while (i < in_.size() && !isSpace(in_[i]) && in_[i] != '>') ++i;
                value = in_.substr(valueStart, i - valueStart);
            }
        }
        // emplace keeps the first value when an attribute is repeated.
        if (!key.empty()) tag.attributes.emplace(std::move(key), std::move(value));
    }
    if (i < in_.size()) ++i;  // '>'
    return tag;
}

void HTMLReader::handle(const Tag& tag) {
    const std::string& n = tag.name;
    bool block = n == "p" || n == "div" || n == "center" || n == "h1" || n == "h2" || n == "h3" || n == "h4" ||
                 n == "h5" || n == "h6" || n == "li" || n == "tr" || n == "blockquote" || n == "ul" || n == "ol" ||
                 n == "table";
    if (tag.closing) {
        // Breaking before close() gives the newline the style still in force inside the block.
        if (block) breakParagraph();
        close(n);
        return;
    }
    if (n == "br") {
        breakLine();
        return;
    }
    if (block) breakParagraph();
    // Only these tags go on the stack. Others, such as table, tr, ul and ol, at most break the
    // line, and their end tags find nothing to close.
    static const char* const styling[] = {"b", "strong", "i", "em", "u", "font", "p", "div", "center", "span",
                                          "h1", "h2", "h3", "h4", "h5", "h6", "a", "blockquote", "li"};
    if (std::find_if(std::begin(styling), std::end(styling), [&](const char* s) { return n == s; }) == std::end(styling))
        return;
    // Starting from a copy of the current style makes nested tags add up: <i> inside <b> is both.
    RichTextStyle s = style();
    if (n == "b" || n == "strong") s.bold = true;
    else if (n == "i" || n == "em") s.italic = true;
    else if (n == "u") s.underline = true;
    else if (n == "center") s.alignment = TextAlignment::Center;
    else if (n.size() == 2 && n[0] == 'h') {
        static const float headings[] = {24, 18, 14, 12, 10, 8};
        s.bold = true;
        // Of the tags let through above, only h1 to h6 have two characters and start with 'h', so
        // the index is 0 to 5; h2 gives 18.
        s.size = headings[n[1] - '1'];
    } else if (n == "font") {
        if (auto face = tag.attributes.find("face"); face != tag.attributes.end())
            s.family = face->second.substr(0, face->second.find(','));
        if (auto size = tag.attributes.find("size"); size != tag.attributes.end()) s.size = fontSizeFor(size->second, s.size);
        if (auto color = tag.attributes.find("color"); color != tag.attributes.end())
            if (auto rgba = parseColor(color->second)) s.color = rgba;
    }
    // Comes after the tag's own settings, so an align attribute on <center> wins. An unknown value
    // keeps the inherited alignment.
    if (auto align = tag.attributes.find("align"); align != tag.attributes.end() && block)
        if (auto alignment = parseAlignment(align->second)) s.alignment = *alignment;
    open(n, s);
}

Ref<AttributedString> HTMLReader::read(Ref<Dictionary>* documentAttributes) {
    std::size_t i = 0;
    // Skips a UTF-8 byte order mark, which would otherwise be read as a character.
    if (in_.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < in_.size()) {
        std::size_t lt = in_.find('<', i);
        if (lt == std::string_view::npos) lt = in_.size();
        text(in_.substr(i, lt - i));
        i = lt;
        if (i >= in_.size()) break;
        // Must come before the general "<!" case, which would end a comment at the first '>'
        // inside it.
        if (in_.substr(i, 4) == "<!--") {
            std::size_t end = in_.find("-->", i + 4);
            i = end == std::string_view::npos ? in_.size() : end + 3;
            continue;
        }
        // Declarations and processing instructions, such as a doctype, are dropped up to the next
        // '>'.
        if (i + 1 < in_.size() && (in_[i + 1] == '!' || in_[i + 1] == '?')) {
            std::size_t end = in_.find('>', i);
            i = end == std::string_view::npos ? in_.size() : end + 1;
            continue;
        }
        if (i + 1 >= in_.size() || !(std::isalpha(static_cast<unsigned char>(in_[i + 1])) || in_[i + 1] == '/')) {
            character('<');  // a '<' that starts no tag is text
            ++i;
            continue;
        }
        ++i;
        Tag tag = parseTag(i);
        // Their content is no text to show; skip to the matching end tag.
        if (!tag.closing && (tag.name == "script" || tag.name == "style" || tag.name == "head" || tag.name == "title")) {
            std::string closing = "</" + tag.name;
            std::size_t at = i;
            // Tests each "</" for the wanted name, ignoring case, so other end tags and any '<' in
            // a script are passed over. If none matches, the rest of the input is dropped.
            while (at < in_.size()) {
                at = in_.find("</", at);
                if (at == std::string_view::npos) break;
                if (lower(in_.substr(at, closing.size())) == closing) break;
                at += 2;
            }
            if (at == std::string_view::npos || at >= in_.size()) i = in_.size();
            else {
                std::size_t end = in_.find('>', at);
                // The end tag is skipped here too and never reaches handle(), as its start tag was
                // never opened.
                i = end == std::string_view::npos ? in_.size() : end + 1;
            }
            continue;
        }
        handle(tag);
    }
    if (documentAttributes) {
        auto attributes = make<MutableDictionary>();
        attributes->setObjectForKey(String::with(NSHTMLTextDocumentType).get(), NSDocumentTypeDocumentAttribute);
        *documentAttributes = Ref<Dictionary>(attributes.get());
    }
    return builder_.finish();
}

} // namespace

// The unnamed string parameter is never written: malformed markup is read as far as it makes
// sense, not reported. `documentAttributes` may be null; otherwise it receives a dictionary
// holding just the document type.
Ref<AttributedString> attributedStringFromHTML(std::string_view html, Ref<Dictionary>* documentAttributes,
                                               std::string*) {
    return HTMLReader(html).read(documentAttributes);
}

} // namespace ns
