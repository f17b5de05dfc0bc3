#include "AddressBookResource/ZNRAddressBookModel.h"

#include "QuiveraEngineDataResources/ZNRDataModel.h"

#include "QuiveraEngine/ZNREngineConstants.h"

KLTModel* ZNRAddressBookModel() {
    const std::string text = ZNRValueClassNameString, flag = ZNRValueClassNameBoolean;
    return ZNRSharedDataModel(
        "AddressBook",
        {
            {"Person",
             "ABPerson",
             {{"displayName", text},    {"firstName", text},   {"middleName", text},   {"lastName", text},
              {"title", text},          {"suffix", text},      {"nickname", text},     {"jobTitle", text},
              {"companyName", text},    {"department", text},  {"homePage", text},     {"note", text},
              {"primaryEmail", text},   {"primaryPhone", text}, {"isCompanyvCard", flag}, {"uniqueId", text},
              {"parentGroups", {}, "Group", true}}},
            {"Group", "ABGroup", {{"name", text}, {"uniqueId", text}, {"members", {}, "Person", true}}},
        });
}
