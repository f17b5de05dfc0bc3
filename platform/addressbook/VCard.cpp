/*
 * Answers questions about a card that has already been read: which properties carry a name, which
 * types one has, and what its value says. Values are split and unescaped at each call, since the
 * same stored text is read whole by text(), at semicolons by components() and at commas by list(),
 * all through splitUnescaped. Nothing is cached or changed. The pointers from first() and all()
 * point into the card's own list and hold while that list is left alone.
 */
#include "addressbook/VCard.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace ns {

namespace {

std::string lower(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for a negative char, which a byte of
    // non-ASCII UTF-8 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Splits at `separator` (none when 0) where no backslash escapes it, then
// unescapes each part.
std::vector<std::string> splitUnescaped(std::string_view value, int separator) {
    // Starting with one empty part keeps the result from ever being empty, which text() relies on
    // when it calls front().
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // The escaped character is consumed here, so it never reaches the separator test: "a\;b;c"
        // split at ";" gives "a;b" and "c". A backslash at the very end escapes nothing and is
        // kept.
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            parts.back() += (next == 'n' || next == 'N') ? '\n' : next;
        } else if (separator && c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

} // namespace

std::optional<std::string> VCardProperty::parameter(std::string_view wanted) const {
    for (const auto& [name, value] : parameters)
        if (sameName(name, wanted)) return value;
    return std::nullopt;
}

std::vector<std::string> VCardProperty::types() const {
    std::vector<std::string> found;
    for (const auto& [name, value] : parameters) {
        if (name != "TYPE") continue;
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            std::string type = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!type.empty()) found.push_back(lower(type));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return found;
}

bool VCardProperty::hasType(std::string_view type) const {
    // As types() would find it, without making the list: the import asks a
    // dozen times for every card.
    if (type.empty()) return false;
    auto isType = [&](std::string_view written) {
        // Just the written side is lowered, so callers must pass the type in lower case.
        return written.size() == type.size() &&
               std::equal(written.begin(), written.end(), type.begin(),
                          [](unsigned char c, char wanted) { return std::tolower(c) == wanted; });
    };
    for (const auto& [name, value] : parameters) {
        if (name != "TYPE") continue;
        std::string_view rest = value;
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
            if (isType(rest.substr(0, comma))) return true;
        if (isType(rest)) return true;
    }
    return false;
}

std::string VCardProperty::text() const { return splitUnescaped(value, 0).front(); }
std::vector<std::string> VCardProperty::components() const { return splitUnescaped(value, ';'); }
std::vector<std::string> VCardProperty::list() const { return splitUnescaped(value, ','); }

const VCardProperty* VCard::first(std::string_view name) const {
    // The comparison is exact, so the name must be given in upper case, as properties hold theirs.
    for (const auto& property : properties)
        if (property.name == name) return &property;
    return nullptr;
}

std::vector<const VCardProperty*> VCard::all(std::string_view name) const {
    std::vector<const VCardProperty*> found;
    for (const auto& property : properties)
        if (property.name == name) found.push_back(&property);
    return found;
}

std::optional<std::string> VCard::labelOf(const VCardProperty& property) const {
    if (property.group.empty()) return std::nullopt;
    for (const auto& other : properties)
        if (other.name == "X-ABLABEL" && sameName(other.group, property.group)) return other.text();
    return std::nullopt;
}

} // namespace ns
