/*
 * Describes an address book's records as two entities, Person for the class ABPerson and Group for
 * ABGroup, and hands the description to ZNRSharedDataModel under the name "AddressBook".
 * ZNRAddressBookResource answers the result as its model.
 */
#include "AddressBookResource/ZNRAddressBookModel.h"

#include "QuiveraEngineDataResources/ZNRDataModel.h"

#include "QuiveraEngine/ZNREngineConstants.h"

KLTModel* ZNRAddressBookModel() {
    // Plain keys carry one of these value class names. The keys parentGroups and members leave it
    // empty and name the other entity instead. Entity names must match those compared in
    // loadedRecordsForEntityName, or the records come back empty.
    const std::string text = ZNRValueClassNameString, flag = ZNRValueClassNameBoolean;
    return ZNRSharedDataModel(
        "AddressBook",
        {
            // What an address label prints comes first: a report made from
            // the people starts with these columns.
            {"Person",
             "ABPerson",
             {{"displayName", text},    {"street", text},      {"city", text},         {"zip", text},
              {"state", text},          {"country", text},     {"mailingAddress", text}, {"primaryEmail", text},
              {"primaryPhone", text},   {"homeEmail", text},   {"workEmail", text},    {"homePhone", text},
              {"workPhone", text},      {"mobilePhone", text}, {"firstName", text},    {"middleName", text},
              {"lastName", text},       {"title", text},       {"suffix", text},       {"nickname", text},
              {"jobTitle", text},       {"companyName", text}, {"department", text},   {"homePage", text},
              {"note", text},           {"isCompanyvCard", flag}, {"uniqueId", text},
              {"parentGroups", {}, "Group", true}}},
            {"Group", "ABGroup", {{"name", text}, {"uniqueId", text}, {"members", {}, "Person", true}}},
        });
}
