/*
 * Reads the properties of an address-book person as optional text or as objects, and enters the
 * readers in the person class under short names. Single strings go through text(); multi-value
 * lists go through labelled() or primary(), whose result plain() narrows to text. Address fields
 * take one more step, since the primary address is itself a dictionary. Nothing is cached, so a
 * call asks the person again, and the person must not be null because it is used without a check.
 */
#include "QVKAddressBook/Person+KLTAddressBookAdditions.h"

#include "addressbook/AddressBookConstants.h"
#include "addressbook/MultiValue.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

#include <vector>

namespace {

// An empty string counts as no value, so callers test only for presence. KLTPersonDisplayName
// relies on this: first name "Ann" with an empty last name gives "Ann", without a trailing space.
std::optional<std::string> text(const ns::Person* person, const char* property) {
    auto* value = ns::dynamicCast<ns::String>(person->valueForProperty(property));
    if (!value || value->string().empty()) return std::nullopt;
    return value->string();
}

// Gives an empty reference when the property holds no multi-value, so the result can go straight
// to plain().
ns::Ref<ns::Object> labelled(const ns::Person* person, const char* property, const std::string& label) {
    auto* values = ns::dynamicCast<ns::MultiValue>(person->valueForProperty(property));
    return ns::Ref<ns::Object>(values ? values->valueForLabel(label) : nullptr);
}

// The primary entry is known by identifier, not by position, so the identifier is first turned
// into an index and the value is read there.
ns::Ref<ns::Object> primary(const ns::Person* person, const char* property) {
    auto* values = ns::dynamicCast<ns::MultiValue>(person->valueForProperty(property));
    if (!values) return nullptr;
    return ns::Ref<ns::Object>(values->valueAtIndex(values->indexForIdentifier(values->primaryIdentifier())));
}

std::optional<std::string> plain(const ns::Ref<ns::Object>& value) {
    auto* text = ns::dynamicCast<ns::String>(value.get());
    if (!text || text->string().empty()) return std::nullopt;
    return text->string();
}

// Narrows in two stages: the primary address must be a dictionary, then the entry under the key
// must be a non-empty string. Failing either gives nullopt, so a missing address and a missing
// field look alike to the caller.
std::optional<std::string> addressField(const ns::Person* person, const char* key) {
    auto* address = ns::dynamicCast<ns::Dictionary>(primary(person, ns::ABAddressProperty).get());
    return address ? plain(ns::Ref<ns::Object>(address->objectForKey(key))) : std::nullopt;
}

} // namespace

std::optional<std::string> KLTPersonFirstName(const ns::Person* p) { return text(p, ns::ABFirstNameProperty); }
std::optional<std::string> KLTPersonLastName(const ns::Person* p) { return text(p, ns::ABLastNameProperty); }
std::optional<std::string> KLTPersonMiddleName(const ns::Person* p) { return text(p, ns::ABMiddleNameProperty); }
std::optional<std::string> KLTPersonTitle(const ns::Person* p) { return text(p, ns::ABTitleProperty); }
std::optional<std::string> KLTPersonSuffix(const ns::Person* p) { return text(p, ns::ABSuffixProperty); }
std::optional<std::string> KLTPersonNickname(const ns::Person* p) { return text(p, ns::ABNicknameProperty); }
std::optional<std::string> KLTPersonJobTitle(const ns::Person* p) { return text(p, ns::ABJobTitleProperty); }
std::optional<std::string> KLTPersonCompanyName(const ns::Person* p) { return text(p, ns::ABOrganizationProperty); }
std::optional<std::string> KLTPersonDepartment(const ns::Person* p) { return text(p, ns::ABDepartmentProperty); }
std::optional<std::string> KLTPersonHomePage(const ns::Person* p) { return text(p, ns::ABHomePageProperty); }
std::optional<std::string> KLTPersonNote(const ns::Person* p) { return text(p, ns::ABNoteProperty); }

// Only the ABShowAsCompany part of the number is tested, so other flags do not matter; a card
// without a flags number counts as a person.
bool KLTPersonIsCompanyvCard(const ns::Person* p) {
    auto* flags = ns::dynamicCast<ns::Number>(p->valueForProperty(ns::ABPersonFlags));
    return flags && (flags->longLongValue() & ns::ABShowAsCompany) != 0;
}

// A company card answers with its company name alone, even when that is missing; it does not fall
// back on the personal names. Otherwise "Ann" and "Lee" give "Ann Lee", a lone "Lee" gives "Lee",
// and with neither the empty `last` is handed on.
std::optional<std::string> KLTPersonDisplayName(const ns::Person* p) {
    if (KLTPersonIsCompanyvCard(p)) return KLTPersonCompanyName(p);
    auto first = KLTPersonFirstName(p), last = KLTPersonLastName(p);
    if (first && last) return *first + " " + *last;
    return first ? first : last;
}

// The label lookups return the object itself rather than text, since an address entry is a
// dictionary, which plain() would reject.
ns::Ref<ns::Object> KLTPersonEmailForLabel(const ns::Person* p, std::string label) {
    return labelled(p, ns::ABEmailProperty, label);
}
ns::Ref<ns::Object> KLTPersonPhoneForLabel(const ns::Person* p, std::string label) {
    return labelled(p, ns::ABPhoneProperty, label);
}
ns::Ref<ns::Object> KLTPersonAddressForLabel(const ns::Person* p, std::string label) {
    return labelled(p, ns::ABAddressProperty, label);
}
ns::Ref<ns::Object> KLTPersonPrimaryEmail(const ns::Person* p) { return primary(p, ns::ABEmailProperty); }
ns::Ref<ns::Object> KLTPersonPrimaryPhone(const ns::Person* p) { return primary(p, ns::ABPhoneProperty); }
ns::Ref<ns::Object> KLTPersonPrimaryAddress(const ns::Person* p) { return primary(p, ns::ABAddressProperty); }

// There is no fallback to the primary entry: a card with only a work e-mail has no home e-mail.
std::optional<std::string> KLTPersonHomeEmail(const ns::Person* p) { return plain(KLTPersonEmailForLabel(p, ns::ABHomeLabel)); }
std::optional<std::string> KLTPersonWorkEmail(const ns::Person* p) { return plain(KLTPersonEmailForLabel(p, ns::ABWorkLabel)); }
std::optional<std::string> KLTPersonHomePhone(const ns::Person* p) { return plain(KLTPersonPhoneForLabel(p, ns::ABHomeLabel)); }
std::optional<std::string> KLTPersonWorkPhone(const ns::Person* p) { return plain(KLTPersonPhoneForLabel(p, ns::ABWorkLabel)); }
std::optional<std::string> KLTPersonMobilePhone(const ns::Person* p) {
    return plain(KLTPersonPhoneForLabel(p, ns::ABPhoneMobileLabel));
}
std::optional<std::string> KLTPersonStreet(const ns::Person* p) { return addressField(p, ns::ABAddressStreetKey); }
std::optional<std::string> KLTPersonCity(const ns::Person* p) { return addressField(p, ns::ABAddressCityKey); }
std::optional<std::string> KLTPersonState(const ns::Person* p) { return addressField(p, ns::ABAddressStateKey); }
std::optional<std::string> KLTPersonZIP(const ns::Person* p) { return addressField(p, ns::ABAddressZIPKey); }
std::optional<std::string> KLTPersonCountry(const ns::Person* p) { return addressField(p, ns::ABAddressCountryKey); }

std::optional<std::string> KLTPersonMailingAddress(const ns::Person* p) {
    std::vector<std::string> lines;
    if (auto street = KLTPersonStreet(p)) lines.push_back(*street);
    std::string place;
    // Absent parts are skipped along with their separator: ZIP "12345" and city "Bonn" without a
    // state give "12345 Bonn", and a state alone gets no leading space.
    for (const auto& part : {KLTPersonZIP(p), KLTPersonCity(p), KLTPersonState(p)})
        if (part) place += (place.empty() ? "" : " ") + *part;
    if (!place.empty()) lines.push_back(place);
    if (auto country = KLTPersonCountry(p)) lines.push_back(*country);
    // Returning here keeps front() below from being called on an empty vector, and lets a card
    // without address fields answer nullopt rather than an empty text.
    if (lines.empty()) return std::nullopt;
    std::string joined = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) joined += "\n" + lines[i];
    return joined;
}

// The strings are the names by which the operations are found, so they must stay as they are even
// if a C++ function is renamed. A colon marks an argument, as in "emailForLabel:".
NS_DEFINE_CATEGORY(KLTRegisterPersonAdditions) {
    ns::Category<ns::Person>()
        .method("firstName", &KLTPersonFirstName)
        .method("lastName", &KLTPersonLastName)
        .method("middleName", &KLTPersonMiddleName)
        .method("title", &KLTPersonTitle)
        .method("suffix", &KLTPersonSuffix)
        .method("nickname", &KLTPersonNickname)
        .method("jobTitle", &KLTPersonJobTitle)
        .method("companyName", &KLTPersonCompanyName)
        .method("department", &KLTPersonDepartment)
        .method("homePage", &KLTPersonHomePage)
        .method("note", &KLTPersonNote)
        .method("isCompanyvCard", &KLTPersonIsCompanyvCard)
        .method("displayName", &KLTPersonDisplayName)
        .method("emailForLabel:", &KLTPersonEmailForLabel)
        .method("phoneForLabel:", &KLTPersonPhoneForLabel)
        .method("addressForLabel:", &KLTPersonAddressForLabel)
        .method("primaryEmail", &KLTPersonPrimaryEmail)
        .method("primaryPhone", &KLTPersonPrimaryPhone)
        .method("primaryAddress", &KLTPersonPrimaryAddress)
        .method("homeEmail", &KLTPersonHomeEmail)
        .method("workEmail", &KLTPersonWorkEmail)
        .method("homePhone", &KLTPersonHomePhone)
        .method("workPhone", &KLTPersonWorkPhone)
        .method("mobilePhone", &KLTPersonMobilePhone)
        .method("street", &KLTPersonStreet)
        .method("city", &KLTPersonCity)
        .method("state", &KLTPersonState)
        .method("zip", &KLTPersonZIP)
        .method("country", &KLTPersonCountry)
        .method("mailingAddress", &KLTPersonMailingAddress);
}
