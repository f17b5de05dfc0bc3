#pragma once
// The names of a person's properties (what valueForProperty: takes), the keys
// of an address, and the labels of multi-value entries.
#include "foundation/runtime/Export.h"

namespace ns {

extern NS_EXPORT const char* const ABUIDProperty;
extern NS_EXPORT const char* const ABFirstNameProperty;
extern NS_EXPORT const char* const ABLastNameProperty;
extern NS_EXPORT const char* const ABMiddleNameProperty;
extern NS_EXPORT const char* const ABTitleProperty;        // "Dr.", "Ms."
extern NS_EXPORT const char* const ABSuffixProperty;       // "Jr."
extern NS_EXPORT const char* const ABNicknameProperty;
extern NS_EXPORT const char* const ABOrganizationProperty;
extern NS_EXPORT const char* const ABDepartmentProperty;
extern NS_EXPORT const char* const ABJobTitleProperty;
extern NS_EXPORT const char* const ABHomePageProperty;     // text: the first home page
extern NS_EXPORT const char* const ABURLsProperty;         // multi-value of text
extern NS_EXPORT const char* const ABEmailProperty;        // multi-value of text
extern NS_EXPORT const char* const ABPhoneProperty;        // multi-value of text
extern NS_EXPORT const char* const ABAddressProperty;      // multi-value of dictionaries
extern NS_EXPORT const char* const ABBirthdayProperty;     // text as the card writes it
extern NS_EXPORT const char* const ABNoteProperty;
extern NS_EXPORT const char* const ABPersonFlags;          // number: ABShowAsCompany and others
extern NS_EXPORT const char* const ABGroupNameProperty;

inline constexpr int ABShowAsPerson = 0;
inline constexpr int ABShowAsCompany = 1;

extern NS_EXPORT const char* const ABAddressStreetKey;
extern NS_EXPORT const char* const ABAddressCityKey;
extern NS_EXPORT const char* const ABAddressStateKey;
extern NS_EXPORT const char* const ABAddressZIPKey;
extern NS_EXPORT const char* const ABAddressCountryKey;

extern NS_EXPORT const char* const ABHomeLabel;
extern NS_EXPORT const char* const ABWorkLabel;
extern NS_EXPORT const char* const ABOtherLabel;
extern NS_EXPORT const char* const ABPhoneMainLabel;
extern NS_EXPORT const char* const ABPhoneMobileLabel;
extern NS_EXPORT const char* const ABPhonePagerLabel;
extern NS_EXPORT const char* const ABPhoneHomeFAXLabel;
extern NS_EXPORT const char* const ABPhoneWorkFAXLabel;
extern NS_EXPORT const char* const ABHomePageLabel;

} // namespace ns
