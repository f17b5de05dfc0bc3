// The vCard reader: physical lines are unfolded into logical ones (a line
// that starts with a space or tab continues the one before; a
// quoted-printable value that ends in "=" continues on the next line), each
// logical line is one property, and BEGIN/END:VCARD group properties into
// cards. One pass over the text: each card is handed on when it ends.
#include "addressbook/VCard.h"
#include "addressbook/VCardDecoding.h"

#include "foundation/runtime/Format.h"
#include "foundation/values/Base64.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace ns {

namespace {

// A line longer than this is damage, not a card (photos are folded).
constexpr std::size_t maxLogicalLine = 64u << 20;

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::toupper(c); });
    return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool containsIgnoringCase(std::string_view text, std::string_view wanted) {
    // Every line's head is searched: only places that start like `wanted` are compared.
    const int first = std::tolower(static_cast<unsigned char>(wanted.front()));
    for (std::size_t i = 0; i + wanted.size() <= text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) == first &&
            equalsIgnoringCase(text.substr(i, wanted.size()), wanted))
            return true;
    return false;
}

struct LogicalLine {
    std::string text;
    std::size_t line;
};

// Where the value starts: the first ":" outside a quoted parameter value.
std::size_t valueColon(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) return i;
    }
    return std::string_view::npos;
}

// What the part before the value names, learnt as a logical line grows: each
// added piece is looked at once, so a head whose quote never closes does not
// make every continuation read the whole line again.
class PropertyHead {
public:
    void scan(std::string_view text) {
        if (colon_ != std::string_view::npos) return;
        std::size_t from = std::min(scanned_, text.size());
        std::size_t end = text.size();
        for (std::size_t i = from; i < text.size(); ++i) {
            if (text[i] == '"')
                quoted_ = !quoted_;
            else if (text[i] == ':' && !quoted_) {
                colon_ = end = i;
                break;
            }
        }
        // An encoding's name may straddle what was seen before and what was added.
        std::size_t back = std::min<std::size_t>(from, quotedPrintableName.size() - 1);
        std::string_view added = text.substr(from - back, end - (from - back));
        quotedPrintable_ = quotedPrintable_ || containsIgnoringCase(added, quotedPrintableName);
        base64_ = base64_ || containsIgnoringCase(added, "BASE64");
        scanned_ = end;
    }
    // The line lost its last character, a soft break's "=": what is added
    // next is read from there.
    void droppedLast(std::size_t size) { scanned_ = std::min(scanned_, size); }
    bool quotedPrintable() const { return quotedPrintable_; }
    // vCard 2.1 ends a base64 value with a blank line; some exporters do not
    // indent the lines before it.
    bool base64() const { return base64_; }

private:
    static constexpr std::string_view quotedPrintableName = "QUOTED-PRINTABLE";
    std::size_t scanned_ = 0;
    std::size_t colon_ = std::string_view::npos;
    bool quoted_ = false, quotedPrintable_ = false, base64_ = false;
};

bool isBase64Text(std::string_view line) {
    return !line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '/' || c == '=' || c == ' ' || c == '\t';
    });
}

// Physical lines. CR LF, LF, CR and CR CR LF (written by some phones) each end one.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        line = peek();
        at_ += line.size();
        if (at_ < text_.size() && text_[at_] == '\r') {
            ++at_;
            if (text_.substr(at_, 2) == "\r\n")
                at_ += 2;
            else if (at_ < text_.size() && text_[at_] == '\n')
                ++at_;
        } else if (at_ < text_.size()) {
            ++at_;
        }
        ++number_;
        return true;
    }
    bool peekContinues() const { return at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'); }
    // The next physical line, without taking it.
    std::string_view peek() const {
        // A plain scan: find_first_of looks each character up in the set of two.
        std::size_t end = at_;
        while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
        return text_.substr(at_, end - at_);
    }
    bool atEnd() const { return at_ >= text_.size(); }
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// The next logical line, or false at the end of the text; empty lines are skipped.
bool nextLogicalLine(LineSplitter& splitter, LogicalLine& logical,
                     const std::function<void(VCardProblem&&)>& problem) {
    std::string_view physical;
    while (splitter.next(physical)) {
        logical.text.assign(physical);
        logical.line = splitter.number();
        PropertyHead head;
        head.scan(logical.text);
        bool tooLong = false;
        for (;;) {
            bool softBreak = !logical.text.empty() && logical.text.back() == '=' && head.quotedPrintable();
            if (splitter.peekContinues()) {
                splitter.next(physical);
                // A fold that adds nothing ends a soft line break there, or the
                // break would take the card's END:VCARD into the value.
                if (physical.size() == 1 && softBreak) {
                    logical.text.pop_back();
                    head.droppedLast(logical.text.size());
                } else
                    logical.text.append(physical.substr(1));
            } else if (softBreak && !splitter.atEnd()) {
                logical.text.pop_back();
                head.droppedLast(logical.text.size());
                splitter.next(physical);
                logical.text.append(physical);
            } else if (head.base64() && isBase64Text(splitter.peek())) {
                splitter.next(physical);
                logical.text.append(physical);
            } else {
                break;
            }
            if (logical.text.size() > maxLogicalLine) {
                tooLong = true;
                logical.text.clear();
                head = PropertyHead();
            }
            head.scan(logical.text);
        }
        if (tooLong) {
            problem({logical.line, "a property longer than 64 MB"});
            continue;
        }
        if (!logical.text.empty()) return true;
    }
    return false;
}

// Splits "a;b=\"c;d\";e" at the semicolons outside quotes.
std::vector<std::string_view> splitParameters(std::string_view head) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"') quoted = !quoted;
        if (i == head.size() || (head[i] == ';' && !quoted)) {
            parts.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool isEncodingName(std::string_view name) {
    for (std::string_view encoding : {"QUOTED-PRINTABLE", "BASE64", "B", "8BIT", "7BIT"})
        if (equalsIgnoringCase(name, encoding)) return true;
    return false;
}

bool isValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

// Parses one logical line; a reason when it cannot be read.
std::optional<std::string> parseProperty(const LogicalLine& line, VCardProperty& property) {
    std::string_view text = line.text;
    std::size_t colon = valueColon(text);
    if (colon == std::string_view::npos) return std::string("no \":\" between name and value");
    auto parts = splitParameters(text.substr(0, colon));
    std::string_view name = parts.front();
    if (std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        property.group = std::string(name.substr(0, dot));
        name = name.substr(dot + 1);
        if (!isValidName(property.group)) return ns::format("the group \"%@\" is not a name", property.group);
    }
    if (!isValidName(name)) return ns::format("\"%@\" is not a property name", name);
    property.name = upper(name);
    property.line = line.line;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string_view parameter = parts[i];
        std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) {
            // vCard 2.1 writes bare types and encodings: "TEL;HOME;VOICE:".
            property.parameters.emplace_back(isEncodingName(parameter) ? "ENCODING" : "TYPE", std::string(parameter));
            continue;
        }
        std::string value(parameter.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        property.parameters.emplace_back(upper(parameter.substr(0, equals)), value);
    }
    std::string_view raw = text.substr(colon + 1);
    std::string encoding = upper(property.parameter("ENCODING").value_or(""));
    auto charset = property.parameter("CHARSET");
    if (encoding == "BASE64" || encoding == "B") {
        property.binary = ns::base64Decode(raw);
        if (!property.binary) return std::string("the base64 value cannot be decoded");
        return std::nullopt;
    }
    if (equalsIgnoringCase(raw.substr(0, 5), "data:")) {
        // vCard 4 carries photos inline as data: URIs.
        property.binary = vcard::decodeDataURI(raw.substr(5));
        if (!property.binary) return std::string("the data: value cannot be decoded");
        return std::nullopt;
    }
    std::string bytes = encoding == "QUOTED-PRINTABLE" ? vcard::decodeQuotedPrintable(raw) : std::string(raw);
    if (charset && !equalsIgnoringCase(*charset, "UTF-8")) {
        auto converted = vcard::convertToUTF8(bytes, *charset);
        if (!converted) return ns::format("the charset \"%@\" is unknown", *charset);
        bytes = std::move(*converted);
    } else if (!charset && !vcard::isValidUTF8(bytes)) {
        // Older exports wrote their system's 8-bit text without saying so.
        bytes = vcard::convertToUTF8(bytes, "WINDOWS-1252").value_or(bytes);
    }
    property.value = std::move(bytes);
    return std::nullopt;
}

} // namespace

void readVCards(std::string_view bytes, const std::function<void(VCard&&)>& cardRead,
                const std::function<void(VCardProblem&&)>& problem) {
    std::string converted;
    LineSplitter splitter(vcard::fileTextAsUTF8(bytes, converted));
    std::optional<VCard> card;
    bool reportedOutside = false;
    auto finish = [&](std::size_t line, bool terminated) {
        if (!terminated)
            problem({card->line, ns::format("the card has no END:VCARD (line %@ ends it)", line)});
        cardRead(std::move(*card));
        card.reset();
    };
    LogicalLine line;
    std::size_t lastLine = 0;
    while (nextLogicalLine(splitter, line, problem)) {
        lastLine = line.line;
        VCardProperty property;
        if (auto reason = parseProperty(line, property)) {
            problem({line.line, std::move(*reason)});
            continue;
        }
        if (property.name == "BEGIN" && equalsIgnoringCase(property.text(), "VCARD")) {
            if (card) finish(line.line, false);
            card.emplace();
            card->line = line.line;
            reportedOutside = false;
        } else if (property.name == "END" && equalsIgnoringCase(property.text(), "VCARD")) {
            if (card) finish(line.line, true);
            else
                problem({line.line, "END:VCARD without BEGIN:VCARD"});
        } else if (!card) {
            if (!reportedOutside) problem({line.line, "a property outside any card"});
            reportedOutside = true;
        } else {
            if (property.name == "VERSION") {
                card->version = property.text();
                if (card->version != "2.1" && card->version != "3.0" && card->version != "4.0")
                    problem({line.line, ns::format("version %@ is read as 3.0", card->version)});
            }
            card->properties.push_back(std::move(property));
        }
    }
    if (card) finish(lastLine, false);
}

VCardReadResult readVCards(std::string_view bytes) {
    VCardReadResult result;
    readVCards(
        bytes, [&](VCard&& card) { result.cards.push_back(std::move(card)); },
        [&](VCardProblem&& problem) { result.problems.push_back(std::move(problem)); });
    return result;
}

} // namespace ns
