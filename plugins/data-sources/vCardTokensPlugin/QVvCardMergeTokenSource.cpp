/*
 * Fills a palette page with tokens for a fixed list of fields of the user's own address card and
 * titles its column with the name on that card. The title is worked out in browserTitleOfColumn;
 * didAttach calls it again and pushes the result into the browser, so a name that has changed
 * since the last showing is replaced.
 */
#include "QVvCardMergeTokenSource.h"

#include "QVvCardMergeTokenSourcePlugin.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QVKAddressBook/Person+KLTAddressBookAdditions.h"
#include "QuiveraEngine/tokens/ZNRAddressBookMergeToken.h"
#include "addressbook/AddressBook.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVvCardMergeTokenSource)

using namespace ns;

void QVvCardMergeTokenSource::describeClass(ClassBuilder<QVvCardMergeTokenSource>&) {}

std::string QVvCardMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QVvCardTokensString("vCard Tokens");
}

Image* QVvCardMergeTokenSource::mergeTokenSourceImage() {
    // The plugin owns the card picture; the superclass's image stands in when there is none.
    if (Image* card = QVvCardMergeTokenSourcePlugin::addressBookVCardImage()) return card;
    return QVSimpleMergeTokenSource::mergeTokenSourceImage();
}

void QVvCardMergeTokenSource::buildTokensArray() {
    using T = ZNRAddressBookMergeToken;
    // The list holds static factory functions, called one after another, so tokens are added in
    // the order written here. A new field needs its factory in this list.
    for (auto make : {&T::myFirstNameMergeToken,       &T::myLastNameMergeToken,      &T::myTitleMergeToken,
                      &T::mySuffixMergeToken,          &T::myJobTitleMergeToken,      &T::myCompanyNameMergeToken,
                      &T::myHomePageMergeToken,        &T::myPictureMergeToken,       &T::myAddressStreetMergeToken,
                      &T::myAddressCityMergeToken,     &T::myAddressStateMergeToken,  &T::myAddressZIPMergeToken,
                      &T::myAddressCountryMergeToken,  &T::myEmailMergeToken,         &T::myEmailHomeMergeToken,
                      &T::myEmailWorkMergeToken,       &T::myPhoneNumberMergeToken,   &T::myPhoneMainMergeToken,
                      &T::myPhoneHomeMergeToken,       &T::myPhoneWorkMergeToken,     &T::myPhoneMobileMergeToken,
                      &T::myPhonePagerMergeToken,      &T::myFaxHomeMergeToken,       &T::myFaxWorkMergeToken})
        addToken(make().get());
}

// The column number is ignored. A missing address book, card or name leaves the plain title; a
// card named Studio gives "My vCard (Studio)" where the text is untranslated.
std::string QVvCardMergeTokenSource::browserTitleOfColumn(Browser*, long) {
    std::string title = QVvCardTokensString("My vCard");
    AddressBook* book = ZNRAddressBookMergeToken::addressBook();
    // A card with neither a company nor a person's name keeps the plain title.
    if (Person* me = book ? book->me() : nullptr)
        if (std::optional<std::string> name = KLTPersonDisplayName(me); name && !name->empty())
            return format("%@ (%@)", title, *name);
    return title;
}

void QVvCardMergeTokenSource::didAttach() {
    // The base step comes first. Without a browser there is no column to retitle.
    QVMergeTokenSource::didAttach();
    if (QVMergeTokenBrowser* shown = browser()) shown->setTitleOfColumn(browserTitleOfColumn(shown, 0), 0);
}
