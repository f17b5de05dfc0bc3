// An RTF reader for text and basic formatting. Groups are kept on an explicit
// stack (no recursion, so deep nesting cannot exhaust the C stack), and every
// destination it does not know is skipped whole.
//
// The stack is bounded: groups nested deeper than maxGroupDepth are only
// counted, their text read into the deepest group kept, whose formatting they
// change until it ends. Documents nest a few dozen deep; a file of braces
// alone must not take memory in proportion.
#include "appkit/RichTextBuilder.h"
#include "appkit/RichTextReaders.h"

#include "appkit/AttributeNames.h"
#include "foundation/text/HexDigit.h"
#include "foundation/values/Value.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <vector>

namespace ns {

namespace {

constexpr std::size_t maxGroupDepth = 4096;
// Numeric parameters are at most this (RTF's own are 16 or 32 bits); longer
// digit runs saturate here.
constexpr long maxParameter = 2'147'483'647;

// Decides where a group's characters go: Text to the builder, FontTable into fonts_, ColorTable
// nowhere except that a semicolon closes a colour, Skipped nowhere at all.
enum class Destination { Text, FontTable, ColorTable, Skipped };

// An opening brace copies this state and the closing brace drops the copy, so in {\b x}y only the
// x is bold. The destination is inherited the same way, which keeps the inner groups of a font
// table or a skipped group in it.
struct GroupState {
    RichTextStyle style;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;  // \ucN: characters standing in for each \uN
};

// Bytes of the document's ANSI code page (\'hh and 8-bit text) to UTF-8.
class CodePage {
public:
    ~CodePage() { close(); }
    // Only notes the number; decode opens the converter when it next needs one. Bytes collected so
    // far belong to the former page, so the caller has to flush them first.
    void select(int number) {
        close();
        number_ = number;
    }
    // Tries the chosen page, then CP1252, and falls back to Latin-1 when iconv opens neither. The
    // converter is kept between calls until select or the destructor closes it.
    std::string decode(const std::string& bytes) {
        if (!converter_) {
            std::string name = "CP" + std::to_string(number_);
            converter_ = iconv_open("UTF-8", name.c_str());
            if (converter_ == reinterpret_cast<iconv_t>(-1)) converter_ = iconv_open("UTF-8", "CP1252");
            if (converter_ == reinterpret_cast<iconv_t>(-1)) converter_ = nullptr;
        }
        std::string out;
        if (!converter_) {
            for (unsigned char b : bytes) latin1(out, b);
            return out;
        }
        // Null input puts the kept converter back into its initial state, so that a character cut
        // off in an earlier call cannot affect this one.
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        std::string in = bytes;
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            char buffer[256];
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t done = iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // E2BIG only means that the 256-byte buffer filled up; its contents were just
            // appended, and the next round continues with the input that is left.
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // A byte the code page does not map (or a cut multi-byte one).
                out += "\xEF\xBF\xBD";
                // Stepping over one byte guarantees that the loop ends, and lets a character begin
                // at the very next byte.
                ++inPtr;
                --inLeft;
                iconv(converter_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    // Latin-1 bytes are the code points U+0000 to U+00FF, so two UTF-8 bytes are enough: 0xE9
    // becomes 0xC3 0xA9.
    static void latin1(std::string& out, unsigned char b) {
        if (b < 0x80) out += static_cast<char>(b);
        else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    void close() {
        if (converter_) iconv_close(converter_);
        converter_ = nullptr;
    }
    int number_ = 1252;
    iconv_t converter_ = nullptr;
};

// ASCII only, independent of the locale and of whether char is signed, unlike std::isalpha.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One pass over the input: read splits it into braces, control words, control symbols, hex bytes
// and plain runs. Control words change the top of groups_ or the document settings, and characters
// reach builder_ with the style of the top group. Code-page bytes wait in bytes_, so anything that
// appends other text, changes the style or ends a group must call flushBytes first, or they would
// come out in the wrong order or style. A reader serves one document.
class RTFReader {
public:
    explicit RTFReader(std::string_view input) : in_(input) {}

    Ref<AttributedString> read(Ref<Dictionary>* documentAttributes, std::string* error);

private:
    void controlWord(std::string_view word, bool hasParameter, long parameter);
    void controlSymbol(char c);
    void text(std::string_view bytes);
    void codePoint(char32_t c);
    void flushBytes();
    void endGroup();
    GroupState& state() { return groups_.back(); }
    bool skipping() const { return groups_.back().destination == Destination::Skipped; }
    // Consumes a fallback character after \uN when one is due; true when it did.
    bool skipFallback() {
        if (fallbackLeft_ <= 0) return false;
        --fallbackLeft_;
        return true;
    }

    // A view, not a copy: the caller's text must outlive the reader.
    std::string_view in_;
    // Starts with a base entry that endGroup never pops, so state() and skipping() always have a
    // top to look at.
    std::vector<GroupState> groups_{GroupState{}};
    std::size_t uncountedGroups_ = 0; // open groups deeper than maxGroupDepth
    RichTextBuilder builder_;
    CodePage codePage_;
    std::string bytes_;  // code-page bytes waiting to be decoded together
    // First half of a surrogate pair whose second half has not come yet; 0 when there is none.
    char16_t highSurrogate_ = 0;
    int fallbackLeft_ = 0;
    bool nextGroupIsIgnorable_ = false;
    std::map<long, std::string> fonts_;
    long fontNumber_ = 0;
    // Stays -1 until \deff gives a number; it is looked up only at \plain, by which time the font
    // table can have been read.
    long defaultFont_ = -1;
    std::string fontName_;
    std::vector<std::optional<RGBA>> colors_;
    RGBA colorBeingRead_{0, 0, 0, 1};
    bool colorComponentSeen_ = false;
    std::optional<Size> paperSize_, viewSize_;
};

// Decodes the waiting bytes in one go, since a character may take several: under code page 932,
// \'82\'a0 is a single kana.
void RTFReader::flushBytes() {
    if (bytes_.empty()) return;
    builder_.append(codePage_.decode(bytes_), state().style);
    bytes_.clear();
}

void RTFReader::codePoint(char32_t c) {
    flushBytes();
    if (c >= 0xD800 && c <= 0xDBFF) {
        highSurrogate_ = static_cast<char16_t>(c);
        return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate_) c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
    highSurrogate_ = 0;
    builder_.appendCodePoint(c, state().style);
}

void RTFReader::text(std::string_view bytes) {
    for (char c : bytes) {
        // Raw line breaks are mere layout of the RTF source; real ones come as \par or \line. The
        // test precedes skipFallback so that a line break does not use up a fallback character.
        if (c == '\r' || c == '\n') continue;
        if (skipFallback()) continue;
        switch (state().destination) {
        case Destination::Skipped: break;
        case Destination::FontTable:
            if (c == ';') {
                fonts_[fontNumber_] = fontName_;
                fontName_.clear();
            } else fontName_ += c;
            break;
        case Destination::ColorTable:
            if (c == ';') {
                // An entry without components means the default colour. In
                // {\colortbl;\red255\green0\blue0;} the first semicolon stores nullopt as entry 0
                // and the second stores red as entry 1, so \cf1 is red and \cf0 has no colour of
                // its own.
                colors_.push_back(colorComponentSeen_ ? std::optional<RGBA>(colorBeingRead_) : std::nullopt);
                colorBeingRead_ = {0, 0, 0, 1};
                colorComponentSeen_ = false;
            }
            break;
        case Destination::Text:
            // 8-bit bytes wait for their neighbours. An ASCII character first flushes them, which
            // keeps the text in document order.
            if (static_cast<unsigned char>(c) >= 0x80) bytes_ += c;
            else {
                flushBytes();
                builder_.append(std::string_view(&c, 1), state().style);
            }
            break;
        }
    }
}

void RTFReader::controlSymbol(char c) {
    switch (c) {
    // Escaped characters take the path of plain text, so they too count as a fallback character or
    // become part of a font name.
    case '\\': case '{': case '}': text(std::string_view(&c, 1)); break;
    case '*': nextGroupIsIgnorable_ = true; break;
    case '~': if (!skipping() && !skipFallback()) codePoint(0xA0); break;
    case '_': if (!skipping() && !skipFallback()) codePoint(0x2011); break;
    // A backslash at the end of a line is a paragraph break. With CR LF the backslash takes the CR
    // and text() drops the LF, so only one break results.
    case '\n': case '\r': if (!skipping()) codePoint('\n'); break;
    case '-': break;  // an optional hyphen shows only where a line breaks
    default: break;
    }
}

// The order of the tests matters: destinations come first, then the words of the font and colour
// tables, document settings, characters, and last the formatting, which changes only the current
// group's style.
void RTFReader::controlWord(std::string_view w, bool has, long p) {
    GroupState& s = state();
    // Destinations: a group whose first word names something other than text.
    static const char* const skipped[] = {"info", "stylesheet", "pict", "header", "footer", "headerl", "headerr",
                                          "headerf", "footerl", "footerr", "footerf", "footnote", "object",
                                          "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
                                          "themedata", "colorschememapping", "latentstyles", "datastore", "fldinst",
                                          "filetbl", "revtbl", "bkmkstart", "bkmkend", "field_", "nonshppict"};
    if (w == "fonttbl") { s.destination = Destination::FontTable; return; }
    if (w == "colortbl") { s.destination = Destination::ColorTable; return; }
    for (const char* name : skipped)
        if (w == name) { s.destination = Destination::Skipped; return; }
    // Tested after the font and colour tables, so those are still read when written with \* in
    // front.
    if (nextGroupIsIgnorable_) {
        // \*\word: a destination this reader does not know, skipped whole.
        nextGroupIsIgnorable_ = false;
        s.destination = Destination::Skipped;
        return;
    }
    // Words such as \fswiss inside the table describe the font and must not change any style; only
    // \fN matters, as the number under which the next name is stored.
    if (s.destination == Destination::FontTable) {
        if (w == "f" && has) fontNumber_ = p;
        return;
    }
    if (s.destination == Destination::ColorTable) {
        double component = std::clamp(p, 0L, 255L) / 255.0;
        if (w == "red") colorBeingRead_.red = component, colorComponentSeen_ = true;
        else if (w == "green") colorBeingRead_.green = component, colorComponentSeen_ = true;
        else if (w == "blue") colorBeingRead_.blue = component, colorComponentSeen_ = true;
        return;
    }
    // Document settings count wherever they appear.
    auto points = [&] { return static_cast<float>(std::clamp(p, 0L, 20'000'000L) / 20.0); };
    // Sizes come in twentieths of a point: \paperw12240 is 612 points. Width and height arrive as
    // separate words in either order, so each keeps the other's value, or US Letter's until it is
    // known.
    if (w == "paperw" && has) { paperSize_ = Size{points(), paperSize_ ? paperSize_->height : 792.f}; return; }
    if (w == "paperh" && has) { paperSize_ = Size{paperSize_ ? paperSize_->width : 612.f, points()}; return; }
    if (w == "vieww" && has) { viewSize_ = Size{points(), viewSize_ ? viewSize_->height : 0.f}; return; }
    if (w == "viewh" && has) { viewSize_ = Size{viewSize_ ? viewSize_->width : 0.f, points()}; return; }
    // The flush must come before select, so that bytes already read are decoded with the page they
    // were written in.
    if (w == "ansicpg" && has) { flushBytes(); codePage_.select(static_cast<int>(std::clamp(p, 0L, 65535L))); return; }
    if (w == "deff" && has) { defaultFont_ = p; return; }
    if (w == "uc" && has) { s.unicodeSkip = static_cast<int>(std::clamp(p, 0L, 16L)); return; }
    if (s.destination == Destination::Skipped) return;
    if (w == "u" && has) {
        if (skipFallback()) return;
        // The parameter is a signed 16-bit number, so units from 0x8000 up are written negative:
        // -10179 + 65536 = 55357, which is 0xD83D.
        long v = p < 0 ? p + 65536 : p;
        codePoint(static_cast<char32_t>(std::clamp(v, 0L, 0xFFFFL)));
        fallbackLeft_ = s.unicodeSkip;
        return;
    }
    // Anything else that is text ends a pending fallback.
    static const std::map<std::string_view, char32_t> characters = {
        {"par", '\n'}, {"sect", '\n'}, {"page", 0x0C}, {"line", 0x2028}, {"tab", '\t'},
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}};
    if (auto found = characters.find(w); found != characters.end()) {
        if (skipFallback()) return;
        codePoint(found->second);
        return;
    }
    // What follows can change the style, and the waiting bytes still belong to the old one.
    flushBytes();
    // A bare \b switches on, \b0 switches off.
    bool on = !has || p != 0;
    if (w == "b") s.style.bold = on;
    else if (w == "i") s.style.italic = on;
    else if (w == "ul") s.style.underline = on;
    else if (w == "ulnone") s.style.underline = false;
    else if (w == "fs" && has) s.style.size = clampedFontSize(p / 2.0);
    else if (w == "f" && has) {
        auto found = fonts_.find(p);
        s.style.family = found != fonts_.end() ? found->second : std::string();
    } else if (w == "cf" && has) {
        // A negative number becomes 0; an index past the table gives no colour instead of reading
        // outside it.
        std::size_t index = static_cast<std::size_t>(std::max(p, 0L));
        s.style.color = index < colors_.size() ? colors_[index] : std::nullopt;
    } else if (w == "plain") {
        // \plain resets character formatting only. Alignment belongs to the paragraph and is reset
        // by \pard, so it is carried over.
        TextAlignment alignment = s.style.alignment;
        s.style = RichTextStyle{};
        s.style.alignment = alignment;
        auto found = fonts_.find(defaultFont_);
        if (found != fonts_.end()) s.style.family = found->second;
    } else if (w == "pard") s.style.alignment = TextAlignment::Natural;
    else if (w == "ql") s.style.alignment = TextAlignment::Left;
    else if (w == "qr") s.style.alignment = TextAlignment::Right;
    else if (w == "qc") s.style.alignment = TextAlignment::Center;
    else if (w == "qj") s.style.alignment = TextAlignment::Justified;
}

// Everything here needs the state of the group that ends, so the pop comes last. A font name
// without its closing semicolon is stored now; after a semicolon fontName_ is already empty and
// nothing is stored twice.
void RTFReader::endGroup() {
    flushBytes();
    if (state().destination == Destination::FontTable && !fontName_.empty()) {
        fonts_[fontNumber_] = fontName_;
        fontName_.clear();
    }
    if (groups_.size() > 1) groups_.pop_back();
    fallbackLeft_ = 0;
}

Ref<AttributedString> RTFReader::read(Ref<Dictionary>* documentAttributes, std::string* error) {
    std::size_t start = in_.find_first_not_of(" \t\r\n");
    // The npos test has to come first, because substr throws for a start beyond the end. On this
    // failure documentAttributes is left untouched.
    if (start == std::string_view::npos || in_.substr(start, 5) != "{\\rtf") {
        if (error) *error = "not RTF: the text does not begin with {\\rtf";
        return nullptr;
    }
    std::size_t i = start;
    while (i < in_.size()) {
        char c = in_[i];
        if (c == '{') {
            flushBytes();
            if (groups_.size() < maxGroupDepth)
                groups_.push_back(groups_.back());
            else
                ++uncountedGroups_;
            fallbackLeft_ = 0;
            ++i;
        } else if (c == '}') {
            // The deepest groups close first, so the uncounted ones are used up before any kept
            // group is popped. Otherwise the stack would run down to its base, and reading would
            // stop, too early.
            if (uncountedGroups_ > 0) {
                flushBytes();
                --uncountedGroups_;
                fallbackLeft_ = 0;
            } else {
                endGroup();
            }
            ++i;
            if (groups_.size() == 1 && i > start + 1) break;  // the document's own group closed
        } else if (c == '\\') {
            ++i;
            if (i >= in_.size()) break;
            if (isLetter(in_[i])) {
                std::size_t wordStart = i;
                while (i < in_.size() && isLetter(in_[i]) && i - wordStart < 32) ++i;
                std::string_view word = in_.substr(wordStart, i - wordStart);
                // A minus sign belongs to the number only when a digit follows; otherwise it stays
                // in the input as text.
                bool negative = i < in_.size() && in_[i] == '-' && i + 1 < in_.size() && isDigit(in_[i + 1]);
                if (negative) ++i;
                bool has = i < in_.size() && isDigit(in_[i]);
                long value = 0;
                for (; i < in_.size() && isDigit(in_[i]); ++i)
                    value = std::min(value * 10 + (in_[i] - '0'), maxParameter);
                if (negative) value = -value;
                // One space after a control word is its delimiter and not text; a second one is
                // text.
                if (i < in_.size() && in_[i] == ' ') ++i;
                controlWord(word, has, value);
                if (word != "*") nextGroupIsIgnorable_ = false;
            } else if (in_[i] == '\'') {
                int high = i + 1 < in_.size() ? hexDigitValue(in_[i + 1]) : -1;
                int low = i + 2 < in_.size() ? hexDigitValue(in_[i + 2]) : -1;
                // Moves past the quote and the valid digits only: for \'4g that is two characters,
                // and the g is read as text.
                i += 1 + (high >= 0) + (high >= 0 && low >= 0);
                if (high < 0 || low < 0 || skipFallback() || state().destination != Destination::Text) continue;
                // Values below 0x80 wait too, because they can be the second byte of a character,
                // as in \'83\'5c under code page 932.
                bytes_ += static_cast<char>(high * 16 + low);
            } else {
                controlSymbol(in_[i]);
                ++i;
            }
        } else {
            std::size_t end = in_.find_first_of("{}\\", i);
            if (end == std::string_view::npos) end = in_.size();
            text(in_.substr(i, end - i));
            i = end;
        }
    }
    // Needed when the input ends before the document's group is closed; the text read until then
    // is still returned.
    flushBytes();
    // The document's group was entered by its first brace; the stack's base
    // stands for outside of it.
    if (documentAttributes) {
        auto attributes = make<MutableDictionary>();
        attributes->setObjectForKey(String::with(NSRTFTextDocumentType).get(), NSDocumentTypeDocumentAttribute);
        if (paperSize_) attributes->setObjectForKey(Value::with(*paperSize_).get(), NSPaperSizeDocumentAttribute);
        if (viewSize_) attributes->setObjectForKey(Value::with(*viewSize_).get(), NSViewSizeDocumentAttribute);
        *documentAttributes = Ref<Dictionary>(attributes.get());
    }
    return builder_.finish();
}

} // namespace

// Returns null and fills error only when the text does not begin with {\rtf. Damage further on is
// read as far as possible and not reported.
Ref<AttributedString> attributedStringFromRTF(std::string_view rtf, Ref<Dictionary>* documentAttributes,
                                              std::string* error) {
    return RTFReader(rtf).read(documentAttributes, error);
}

} // namespace ns
