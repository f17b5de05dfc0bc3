#pragma once
// The names of a person's properties (what valueForProperty: takes), the keys
// of an address, and the labels of multi-value entries.
#include "foundation/runtime/Export.h"

namespace ns {

NS_EXPORT_STRINGS(ABUIDProperty, ABFirstNameProperty, ABLastNameProperty, ABMiddleNameProperty);
extern NS_EXPORT const char* const ABTitleProperty;        // "Dr.", "Ms."
extern NS_EXPORT const char* const ABSuffixProperty;       // "Jr."
NS_EXPORT_STRINGS(ABNicknameProperty, ABOrganizationProperty, ABDepartmentProperty, ABJobTitleProperty);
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

NS_EXPORT_STRINGS(ABAddressStreetKey, ABAddressCityKey, ABAddressStateKey, ABAddressZIPKey,
                  ABAddressCountryKey);

NS_EXPORT_STRINGS(ABHomeLabel, ABWorkLabel, ABOtherLabel, ABPhoneMainLabel, ABPhoneMobileLabel,
                  ABPhonePagerLabel, ABPhoneHomeFAXLabel, ABPhoneWorkFAXLabel, ABHomePageLabel);

} // namespace ns
