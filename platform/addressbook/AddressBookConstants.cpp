/*
 * Defines the texts behind the property, address and label names. The header must be included
 * here: a const at namespace scope is local to its file unless an earlier declaration makes it
 * extern, and other files could not link to it.
 */
#include "addressbook/AddressBookConstants.h"

namespace ns {

// Record::setUniqueId stores the UID under this name as well as in its own field.
const char* const ABUIDProperty = "UID";
const char* const ABFirstNameProperty = "First";
const char* const ABLastNameProperty = "Last";
const char* const ABMiddleNameProperty = "Middle";
const char* const ABTitleProperty = "Title";
const char* const ABSuffixProperty = "Suffix";
const char* const ABNicknameProperty = "Nickname";
const char* const ABOrganizationProperty = "Organization";
const char* const ABDepartmentProperty = "Department";
const char* const ABJobTitleProperty = "JobTitle";
const char* const ABHomePageProperty = "HomePage";
const char* const ABURLsProperty = "URLs";
const char* const ABEmailProperty = "Email";
const char* const ABPhoneProperty = "Phone";
const char* const ABAddressProperty = "Address";
const char* const ABBirthdayProperty = "Birthday";
const char* const ABNoteProperty = "Note";
const char* const ABPersonFlags = "PersonFlags";
// Group keeps its name as an ordinary property under this key.
const char* const ABGroupNameProperty = "GroupName";

const char* const ABAddressStreetKey = "Street";
const char* const ABAddressCityKey = "City";
const char* const ABAddressStateKey = "State";
const char* const ABAddressZIPKey = "ZIP";
const char* const ABAddressCountryKey = "Country";

// MultiValue::valueForLabel compares labels by their characters, case included, so "home" does not
// find "Home".
const char* const ABHomeLabel = "Home";
const char* const ABWorkLabel = "Work";
const char* const ABOtherLabel = "Other";
const char* const ABPhoneMainLabel = "Main";
const char* const ABPhoneMobileLabel = "Mobile";
const char* const ABPhonePagerLabel = "Pager";
const char* const ABPhoneHomeFAXLabel = "HomeFAX";
const char* const ABPhoneWorkFAXLabel = "WorkFAX";
const char* const ABHomePageLabel = "HomePage";

} // namespace ns
