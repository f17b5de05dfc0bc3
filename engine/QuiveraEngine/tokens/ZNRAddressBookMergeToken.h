#pragma once
// Fields of the user's own card in the address book (the "me" card): names,
// company, home page, picture, the primary address's parts, e-mail addresses
// and phone numbers, primary or by label. The value is read when printing, so
// a layout always carries the sender's current details; without a card, or a
// card without the field, the token prints nothing.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include <vector>

namespace ns {
class AddressBook;
class Person;
}

class NS_EXPORT ZNRAddressBookMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRAddressBookMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRAddressBookMergeToken>& b);

    static ns::Ref<ZNRAddressBookMergeToken> myFirstNameMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myLastNameMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myTitleMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> mySuffixMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myJobTitleMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myCompanyNameMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myHomePageMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPictureMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myAddressStreetMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myAddressCityMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myAddressStateMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myAddressZIPMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myAddressCountryMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myEmailMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myEmailHomeMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myEmailWorkMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPhoneNumberMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPhoneMainMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPhoneHomeMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPhoneWorkMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPhoneMobileMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myPhonePagerMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myFaxHomeMergeToken();
    static ns::Ref<ZNRAddressBookMergeToken> myFaxWorkMergeToken();
    // All of the above, in that order.
    static std::vector<ns::Ref<ZNRAddressBookMergeToken>> addressBookMergeTokens();

    // The book whose "me" card the tokens read: the shared one unless set.
    static ns::AddressBook* addressBook();
    static void setAddressBook(ns::AddressBook* book);

    // The field of the card (strings; the picture as an image); nil when
    // the card lacks it or the token names no field of ours.
    ns::Ref<ns::Object> valueForPerson(const ns::Person* person) const;
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;

    ns::Ref<ns::Object> copy() const override {
        return ns::Ref<ZNRAddressBookMergeToken>::adopt(new ZNRAddressBookMergeToken(*this));
    }

protected:
    ZNRAddressBookMergeToken() = default;
    ZNRAddressBookMergeToken(const ZNRAddressBookMergeToken& other) = default;
};
