#pragma once
// The address book's person by plain keys: names, company, the company flag,
// and the e-mail, phone and address of a label or the primary one, so that
// key paths and merge tokens reach a card's fields by name.
#include "addressbook/Person.h"

#include <optional>
#include <string>

// Each answers nil where the card has no such value.
NS_EXPORT std::optional<std::string> KLTPersonFirstName(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonLastName(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonMiddleName(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonTitle(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonSuffix(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonNickname(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonJobTitle(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonCompanyName(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonDepartment(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonHomePage(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonNote(const ns::Person* person);
// The card stands for a company (shown by its company name).
NS_EXPORT bool KLTPersonIsCompanyvCard(const ns::Person* person);
// The company name of a company card, else first and last name, else either.
NS_EXPORT std::optional<std::string> KLTPersonDisplayName(const ns::Person* person);
// The value of the first entry with the label (ns::ABHomeLabel, ...), or nil.
NS_EXPORT ns::Ref<ns::Object> KLTPersonEmailForLabel(const ns::Person* person, std::string label);
NS_EXPORT ns::Ref<ns::Object> KLTPersonPhoneForLabel(const ns::Person* person, std::string label);
NS_EXPORT ns::Ref<ns::Object> KLTPersonAddressForLabel(const ns::Person* person, std::string label);
// The primary entry's value, or nil.
NS_EXPORT ns::Ref<ns::Object> KLTPersonPrimaryEmail(const ns::Person* person);
NS_EXPORT ns::Ref<ns::Object> KLTPersonPrimaryPhone(const ns::Person* person);
NS_EXPORT ns::Ref<ns::Object> KLTPersonPrimaryAddress(const ns::Person* person);
// The e-mail and phone of the usual labels, as plain text, or nil.
NS_EXPORT std::optional<std::string> KLTPersonHomeEmail(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonWorkEmail(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonHomePhone(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonWorkPhone(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonMobilePhone(const ns::Person* person);
// The fields of the primary address (the first when none is marked), so
// that a label lays them out as it likes; nil where the address has none.
NS_EXPORT std::optional<std::string> KLTPersonStreet(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonCity(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonState(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonZIP(const ns::Person* person);
NS_EXPORT std::optional<std::string> KLTPersonCountry(const ns::Person* person);
// The primary address as an envelope shows it: the street lines, then the
// postal code, city and state on one line, then the country.
NS_EXPORT std::optional<std::string> KLTPersonMailingAddress(const ns::Person* person);
