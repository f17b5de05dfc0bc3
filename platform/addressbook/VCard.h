#pragma once
// Cards as the vCard reader hands them over: each property with its group,
// name and parameters and its value decoded (quoted-printable, charsets,
// base64) but not yet split or unescaped, since only the property's meaning
// says whether ";" and "," separate components.
#include "foundation/runtime/Export.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ns {

struct NS_EXPORT VCardProperty {
    std::string group;  // "item1" of "item1.TEL", as written
    std::string name;   // upper case
    // Parameter names in upper case; a bare 2.1 parameter ("HOME") is a TYPE,
    // or an ENCODING when it names one.
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string value;                         // text, UTF-8
    std::optional<std::vector<std::uint8_t>> binary;  // for base64 and data: values
    std::size_t line = 0;

    std::optional<std::string> parameter(std::string_view name) const;
    // Every TYPE, split at commas, in lower case ("home", "pref", "cell").
    std::vector<std::string> types() const;
    bool hasType(std::string_view type) const;
    // The value unescaped (\n, \, \; \\).
    std::string text() const;
    // The value split at unescaped ";" (structured values such as N and ADR), each unescaped.
    std::vector<std::string> components() const;
    // The value split at unescaped "," (CATEGORIES, NICKNAME), each unescaped.
    std::vector<std::string> list() const;
};

struct NS_EXPORT VCard {
    std::string version;
    std::size_t line = 0;  // of its BEGIN:VCARD
    std::vector<VCardProperty> properties;

    const VCardProperty* first(std::string_view name) const;
    std::vector<const VCardProperty*> all(std::string_view name) const;
    // The X-ABLabel of a property's group ("item1.X-ABLabel:Assistant"), if any.
    std::optional<std::string> labelOf(const VCardProperty& property) const;
};

struct NS_EXPORT VCardProblem {
    std::size_t line = 0;
    std::string reason;
};

struct NS_EXPORT VCardReadResult {
    std::vector<VCard> cards;
    std::vector<VCardProblem> problems;
};

// Reads vCards 2.1, 3.0 and 4.0 from a file's bytes (UTF-8, or UTF-16 with
// its byte-order mark). Damage is reported by line and skipped: a property
// that cannot be read is left out, a card without END:VCARD keeps what it
// had, and reading goes on with the next line.
NS_EXPORT VCardReadResult readVCards(std::string_view bytes);
// The same reading, handing over each card as soon as it ends and each
// problem as it is met, so that a large file's cards are never all held at once.
NS_EXPORT void readVCards(std::string_view bytes, const std::function<void(VCard&&)>& card,
                          const std::function<void(VCardProblem&&)>& problem);

} // namespace ns
