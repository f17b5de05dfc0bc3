// Writes the older text form, for ".strings" tables and for looking at a
// property list: strings are quoted only where they must be, and values the
// form has no notation for (numbers, booleans, dates) are written as text.
#include "foundation/values/Array.h"
#include "foundation/time/DateISO8601.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"
#include "foundation/text/Unicode.h"

#include <cstdio>
#include <unordered_set>

namespace ns::plist {

namespace {

// Turns a tree of objects into indented text appended to the caller's string. writeOpenStep()
// starts value() at depth 0; value() tests the object's class in turn, sends strings, numbers and
// dates through string(), and calls itself for what arrays and dictionaries hold. string() asks
// needsQuotes() whether the text can stand bare; empty text cannot, since nothing would mark it.
// open_ tracks the containers being written so that a cycle is refused. A raise partway leaves the
// text already appended in place.
bool needsQuotes(std::string_view text) {
    if (text.empty()) return true;
    for (char c : text)
        if (!isUnquotedCharacter(c)) return true;
    // Comment openers would be read back as comments.
    return text.find("//") != std::string_view::npos || text.find("/*") != std::string_view::npos;
}

class OpenStepWriter {
public:
    explicit OpenStepWriter(std::string& out) : out_(out) {}

    void value(const Object* object, int depth) {
        if (!object) raiseUnsupportedObject(object);
        if (auto* s = ns::dynamicCast<const String>(object)) return string(s->string());
        if (auto* n = ns::dynamicCast<const Number>(object)) return string(n->stringValue());
        if (auto* d = ns::dynamicCast<const Data>(object)) return data(*d);
        if (auto* u = ns::dynamicCast<const KeyedArchiveUID>(object)) {
            out_ += "{CF$UID = " + std::to_string(u->value()) + ";}";
            return;
        }
        double seconds;
        if (dateInterval(object, seconds)) return string(formatISO8601Date(seconds));
        auto* array = ns::dynamicCast<const Array>(object);
        auto* dictionary = ns::dynamicCast<const Dictionary>(object);
        if (!array && !dictionary) raiseUnsupportedObject(object);
        if (depth > maxDepth) raise(NSInvalidArgumentException, "Property list nested deeper than %d levels", maxDepth);
        // A container is in open_ just while its contents are being written, so a failed insert
        // means it holds itself at some depth. An array shared by two entries is not refused: it
        // has been erased by the time the second is written.
        if (!open_.insert(object).second) raise(NSInvalidArgumentException, "Property list contains itself: %@", object->className());
        if (array) {
            out_ += '(';
            bool first = true;
            for (const auto& item : *array) {
                // The separator goes in front of an item, so none follows the last one; an empty
                // array stays () on one line.
                out_ += first ? "\n" : ",\n";
                first = false;
                indent(depth + 1);
                value(item.get(), depth + 1);
            }
            if (!first) {
                out_ += '\n';
                indent(depth);
            }
            out_ += ')';
        } else {
            out_ += '{';
            if (dictionary->count()) out_ += '\n';
            for (const auto& [key, item] : *dictionary) {
                auto* keyString = ns::dynamicCast<const String>(key.get());
                if (!keyString) raise(NSInvalidArgumentException, "Property list dictionary key is not a string: %@", key->className());
                indent(depth + 1);
                string(keyString->string());
                out_ += " = ";
                value(item.get(), depth + 1);
                out_ += ";\n";
            }
            if (dictionary->count()) indent(depth);
            out_ += '}';
        }
        open_.erase(object);
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    void string(std::string_view text) {
        // Readers take the file as UTF-8: bytes that are not would come back as other text.
        if (!isValidUtf8(text)) raise(NSInvalidArgumentException, "Property list text is not valid UTF-8");
        if (!needsQuotes(text)) {
            out_ += text;
            return;
        }
        out_ += '"';
        for (char c : text) {
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\t': out_ += "\\t"; break;
            case '\r': out_ += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char octal[8];
                    // Three digits are written every time because the reader takes up to three:
                    // byte 1 followed by the character 7 becomes \0017, whereas \17 would be read
                    // as byte 15.
                    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
                    out_ += octal;
                } else {
                    out_ += c;
                }
            }
        }
        out_ += '"';
    }

    void data(const Data& d) {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += '<';
        for (std::size_t i = 0; i < d.length(); ++i) {
            // Groups of four bytes: 01 to 05 come out as <01020304 05>, and the reader skips the
            // space.
            if (i && i % 4 == 0) out_ += ' ';
            out_ += hex[d.bytes()[i] >> 4];
            out_ += hex[d.bytes()[i] & 15];
        }
        out_ += '>';
    }

    std::string& out_;
    std::unordered_set<const Object*> open_;
};

} // namespace

void writeOpenStep(const Object* plist, std::string& out) {
    // A shared container is written out at each place it occurs, so the text can far outgrow the
    // objects: ten arrays, each holding the next twice and the last holding one string twice,
    // write that string 1024 times. The check therefore comes before the writing.
    refuseExpansionBeyondBudget(plist);
    OpenStepWriter(out).value(plist, 0);
    out += '\n';
}

} // namespace ns::plist
