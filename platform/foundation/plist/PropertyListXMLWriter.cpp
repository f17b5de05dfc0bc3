// Writes XML property lists as the platform did: its header and DOCTYPE,
// tab indentation, <dict/> and <array/> when empty, and <data> in lines of
// base64 at the indentation of the element.
#include "foundation/values/Array.h"
#include "foundation/values/Base64.h"
#include "foundation/time/DateISO8601.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"
#include "foundation/text/XMLCharacters.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace ns::plist {

namespace {

// Serves one document: write() frames it and value() recurses through the object tree, both
// appending to the caller's string. Nothing is rolled back, so a raise from value() leaves the
// header and the elements written so far in that string.
class XMLWriter {
public:
    explicit XMLWriter(std::string& out) : out_(out) {}

    void write(const Object* root) {
        // Comes before the first append, so a refusal here leaves `out` as it was.
        refuseExpansionBeyondBudget(root);
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                "<plist version=\"1.0\">\n";
        // The root has depth 0, so its tag stands flush left like the plist tag, and its children
        // get one tab.
        value(root, 0);
        out_ += "</plist>\n";
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    // Appends `text` unescaped, so it may be given only text that cannot hold markup: digits,
    // formatted dates, the fixed UID key. Strings taken from the list go through textElement().
    void element(int depth, std::string_view name, std::string_view text) {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        out_ += text;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // The check covers the whole text before any of it is appended. Quotes pass unchanged, which
    // is enough for element content but would not be for an attribute value. Going byte by byte
    // cannot split a UTF-8 character, since the bytes of a multi-byte one are all 0x80 or above
    // and match none of the cases.
    void escaped(std::string_view text) {
        // XML has no way to hold these, escaped or not: readers would refuse the file.
        if (auto problem = firstCharacterXMLCannotHold(text))
            raise(NSInvalidArgumentException,
                  "Property list string cannot be written as XML: it holds %@ at byte %lu (XML 1.0 cannot hold it)",
                  problem->character, problem->offset);
        for (char c : text) {
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            // XML readers turn a raw carriage return into a line feed.
            case '\r': out_ += "&#13;"; break;
            default: out_ += c;
            }
        }
    }

    void textElement(int depth, std::string_view name, std::string_view text) {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        escaped(text);
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // Leaf types return early, so the depth and cycle checks below concern only arrays and
    // dictionaries. A nil object raises, whether it is the root or an item.
    void value(const Object* object, int depth) {
        if (!object) raiseUnsupportedObject(object);
        if (auto* s = ns::dynamicCast<const String>(object)) return textElement(depth, "string", s->string());
        if (auto* n = ns::dynamicCast<const Number>(object)) return number(n, depth);
        if (auto* d = ns::dynamicCast<const Data>(object)) {
            indent(depth);
            out_ += "<data>\n";
            base64Encode(d->span(), out_, 76, std::string(static_cast<std::size_t>(depth), '\t'));
            indent(depth);
            out_ += "</data>\n";
            return;
        }
        // Written as a dictionary with one entry. A UID of 5 at depth 1 gives dict tags after one
        // tab, and the CF$UID key and the integer 5 after two.
        if (auto* u = ns::dynamicCast<const KeyedArchiveUID>(object)) {
            indent(depth);
            out_ += "<dict>\n";
            element(depth + 1, "key", "CF$UID");
            element(depth + 1, "integer", std::to_string(u->value()));
            indent(depth);
            out_ += "</dict>\n";
            return;
        }
        // Left unset on purpose: it is read only when dateInterval() has returned true.
        double seconds;
        if (dateInterval(object, seconds)) return element(depth, "date", formatISO8601Date(seconds));
        auto* array = ns::dynamicCast<const Array>(object);
        auto* dictionary = ns::dynamicCast<const Dictionary>(object);
        if (!array && !dictionary) raiseUnsupportedObject(object);
        // Bounds the recursion. Depth counts from 0 at the root, so a container at exactly
        // maxDepth is still written and maxDepth + 1 nested containers fit.
        if (depth > maxDepth) raise(NSInvalidArgumentException, "Property list nested deeper than %d levels", maxDepth);
        // Compares by address: two equal but separate arrays may be nested, while an array that
        // holds itself fails its second insert at depth 1.
        if (!open_.insert(object).second) raise(NSInvalidArgumentException, "Property list contains itself: %@", object->className());
        std::string_view name = array ? "array" : "dict";
        indent(depth);
        if ((array && array->empty()) || (dictionary && dictionary->count() == 0)) {
            out_ += '<';
            out_ += name;
            out_ += "/>\n";
        } else {
            out_ += '<';
            out_ += name;
            out_ += ">\n";
            if (array) {
                for (const auto& item : *array) value(item.get(), depth + 1);
            } else {
                // Entries come out in the order the dictionary iterates them; nothing is sorted
                // here.
                for (const auto& [key, item] : *dictionary) {
                    auto* keyString = ns::dynamicCast<const String>(key.get());
                    if (!keyString) raise(NSInvalidArgumentException, "Property list dictionary key is not a string: %@", key->className());
                    textElement(depth + 1, "key", keyString->string());
                    value(item.get(), depth + 1);
                }
            }
            indent(depth);
            out_ += "</";
            out_ += name;
            out_ += ">\n";
        }
        // The container leaves the current path, so it may appear again elsewhere: an array
        // holding B twice writes B twice, while B somewhere inside B is refused.
        open_.erase(object);
    }

    // Signed and unsigned values are converted apart because 18446744073709551615 fits only the
    // unsigned type; read as signed, the same bits would give -1.
    void number(const Number* n, int depth) {
        switch (n->kind()) {
        case Number::Kind::Bool:
            indent(depth);
            out_ += n->boolValue() ? "<true/>\n" : "<false/>\n";
            return;
        case Number::Kind::Signed: return element(depth, "integer", std::to_string(n->longLongValue()));
        case Number::Kind::Unsigned: return element(depth, "integer", std::to_string(n->unsignedLongLongValue()));
        case Number::Kind::Float:
        case Number::Kind::Double: return element(depth, "real", realText(n->doubleValue()));
        }
    }

    // The shortest text that reads back as the same double.
    static std::string realText(double v) {
        if (std::isnan(v)) return "nan";
        // std::to_chars would write "inf", so the infinities are spelled out here, with an
        // explicit sign for both.
        if (std::isinf(v)) return v > 0 ? "+infinity" : "-infinity";
        // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters,
        // so the conversion fits. std::to_chars adds no terminator, hence the string built up to
        // result.ptr. The value 1.0 comes out as "1"; the real element around it is what tells it
        // from an integer.
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, result.ptr);
    }

    std::string& out_;
    // The arrays and dictionaries begun but not yet closed, from the root down to the current one.
    std::unordered_set<const Object*> open_;
};

} // namespace

void writeXML(const Object* plist, std::string& out) { XMLWriter(out).write(plist); }

} // namespace ns::plist
