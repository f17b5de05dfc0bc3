/*
 * Turns an array into one line of text and reads such a line back. Formatting first converts the
 * members to strings, then picks the separators by the number of members and the limit. Parsing
 * undoes this by splitting at the same separators, so text reads back properly only with the
 * settings that wrote it. Members come back as strings or nulls, whatever class they had before.
 * The settings are also reached by key, which is how archiving reads and writes them.
 */
#include "QVKFoundation/formatters/KLTArrayFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Array.h"
#include "foundation/values/Null.h"

#include <vector>

NS_DEFINE_CLASS(KLTArrayFormatter)

namespace {

// These serve both as archive keys and as property names for valueForKey, so each must match a
// property entered in describeClass. A setting left out here is not archived.
constexpr std::initializer_list<const char*> kKeys = {
    "memberSeparator", "lastMemberSeparator", "pairSeparator", "stringForEmpty", "limitCount",
    "stringForLimit",  "stringForNil",        "stringForNilMember"};

// Splits at every occurrence of a non-empty separator.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    // An empty separator would be found at the same place again and again, and the loop below
    // would never end.
    if (separator.empty()) return {text};
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    // The rest after the last separator is added even when empty, so the result has at least one
    // part. The parser relies on this when it calls members.back().
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

void KLTArrayFormatter::describeClass(ns::ClassBuilder<KLTArrayFormatter>& b) {
    b NS_PROPERTIES((memberSeparator, setMemberSeparator), (lastMemberSeparator, setLastMemberSeparator),
                    (pairSeparator, setPairSeparator), (stringForEmpty, setStringForEmpty),
                    (limitCount, setLimitCount), (stringForLimit, setStringForLimit),
                    (stringForNil, setStringForNil), (stringForNilMember, setStringForNilMember));
}

// Lists the settings one by one, so a new field must be added here too or copy() will give it its
// default value.
KLTArrayFormatter::KLTArrayFormatter(const KLTArrayFormatter& other)
    : ns::Formatter(), memberSeparator_(other.memberSeparator_), lastMemberSeparator_(other.lastMemberSeparator_),
      pairSeparator_(other.pairSeparator_), stringForEmpty_(other.stringForEmpty_),
      stringForLimit_(other.stringForLimit_), stringForNil_(other.stringForNil_),
      stringForNilMember_(other.stringForNilMember_), limitCount_(other.limitCount_) {}

std::optional<std::string> KLTArrayFormatter::stringForObjectValue(ns::Object* value) const {
    value = ns::nilIfNull(value);
    if (!value) return stringForNil_;
    auto* array = ns::dynamicCast<ns::Array>(value);
    if (!array) return std::nullopt;
    std::vector<std::string> members;
    for (const auto& member : *array) {
        ns::Object* object = ns::nilIfNull(member.get());
        const std::string* text = object ? object->textIfString() : nullptr;
        // A null member still takes a place in the list, strings are used as they are, and other
        // objects show their description.
        members.push_back(!object ? stringForNilMember_ : text ? *text : object->description());
    }
    if (members.empty()) return stringForEmpty_;
    // A list exactly as long as the limit is shown whole. With limit 2 and the default separators,
    // a, b, c, d gives "a, b, ...", while a, b gives "a and b". A limited list keeps at least one
    // member, so members[0] exists.
    bool limited = limitCount_ > 0 && static_cast<long long>(members.size()) > limitCount_;
    if (limited) {
        members.resize(static_cast<std::size_t>(limitCount_));
        std::string text = members[0];
        for (std::size_t i = 1; i < members.size(); ++i) text += memberSeparator_ + members[i];
        return text + stringForLimit_;
    }
    if (members.size() == 2) return members[0] + pairSeparator_ + members[1];
    std::string text = members[0];
    // Only the final step uses the last separator: a, b, c gives "a, b and c". For a single member
    // the loop does not run.
    for (std::size_t i = 1; i < members.size(); ++i)
        text += (i + 1 == members.size() ? lastMemberSeparator_ : memberSeparator_) + members[i];
    return text;
}

ns::Ref<ns::Object> KLTArrayFormatter::objectValueForString(const std::string& text, std::string* error) const {
    auto result = ns::make<ns::MutableArray>();
    // Tested before any splitting, since split returns at least one part and an empty list would
    // otherwise read back as a list of one.
    if (text == stringForEmpty_) return result;
    // The ending counts as a mark of shortening only while a limit is set; without one it is read
    // as ordinary text.
    if (limitCount_ > 0 && !stringForLimit_.empty() && text.ends_with(stringForLimit_)) {
        if (error) *error = ns::format("\"%@\" is a shortened list and cannot be read back", text);
        return nullptr;
    }
    // "a, b and c" first splits into "a" and "b and c"; the last part is then cut at the last
    // separator to give a, b, c. Without a member separator in the text, it can only be a pair or
    // a single member.
    std::vector<std::string> members = split(text, memberSeparator_);
    if (members.size() == 1) {
        members = split(text, pairSeparator_);
        // "a and b and c" gives three parts here, which no pair can produce, so the whole text is
        // kept as one member.
        if (members.size() > 2) members = {text}; // the separator is part of a member
    } else if (!lastMemberSeparator_.empty()) {
        std::string last = members.back();
        // The search runs from the end because the formatter puts this separator before the final
        // member: "b and c and d" becomes "b and c" and "d".
        std::size_t at = last.rfind(lastMemberSeparator_);
        if (at != std::string::npos) {
            members.back() = last.substr(0, at);
            members.push_back(last.substr(at + lastMemberSeparator_.size()));
        }
    }
    for (const std::string& member : members) {
        if (!stringForNilMember_.empty() && member == stringForNilMember_) result->addObject(ns::Null::null());
        else result->addObject(ns::String::with(member).get());
    }
    return result;
}

void KLTArrayFormatter::encodeWithCoder(ns::Coder* coder) const { KLTEncodeFormatterProperties(coder, this, kKeys); }

ns::Ref<ns::Object> KLTArrayFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, kKeys);
    return ns::Ref<ns::Object>(this);
}
