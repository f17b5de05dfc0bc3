#include "QVKAddressBook/Person+KLTAddressBookAdditions.h"

#include "addressbook/AddressBookConstants.h"
#include "addressbook/MultiValue.h"

#include "foundation/runtime/Category.h"
#include "foundation/values/Number.h"

namespace {

std::optional<std::string> text(const ns::Person* person, const char* property) {
    auto* value = ns::dynamicCast<ns::String>(person->valueForProperty(property));
    if (!value || value->string().empty()) return std::nullopt;
    return value->string();
}

ns::Ref<ns::Object> labelled(const ns::Person* person, const char* property, const std::string& label) {
    auto* values = ns::dynamicCast<ns::MultiValue>(person->valueForProperty(property));
    return ns::Ref<ns::Object>(values ? values->valueForLabel(label) : nullptr);
}

ns::Ref<ns::Object> primary(const ns::Person* person, const char* property) {
    auto* values = ns::dynamicCast<ns::MultiValue>(person->valueForProperty(property));
    if (!values) return nullptr;
    return ns::Ref<ns::Object>(values->valueAtIndex(values->indexForIdentifier(values->primaryIdentifier())));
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

bool KLTPersonIsCompanyvCard(const ns::Person* p) {
    auto* flags = ns::dynamicCast<ns::Number>(p->valueForProperty(ns::ABPersonFlags));
    return flags && (flags->longLongValue() & ns::ABShowAsCompany) != 0;
}

std::optional<std::string> KLTPersonDisplayName(const ns::Person* p) {
    if (KLTPersonIsCompanyvCard(p)) return KLTPersonCompanyName(p);
    auto first = KLTPersonFirstName(p), last = KLTPersonLastName(p);
    if (first && last) return *first + " " + *last;
    return first ? first : last;
}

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
        .method("primaryAddress", &KLTPersonPrimaryAddress);
}
