/*
 * Makes tokens for the fields of a person's card and reads their values back from it. One table
 * drives both directions: a factory picks a row by its enum index and copies the row's
 * descriptions into a new token, and reading finds the row again by the token's key path and calls
 * its reader. The token itself keeps no index or reader. The book that supplies the card is
 * process-wide state, shared by the tokens.
 */
#include "QuiveraEngine/tokens/ZNRAddressBookMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QVKAddressBook/Person+KLTAddressBookAdditions.h"

#include "addressbook/AddressBook.h"
#include "addressbook/AddressBookConstants.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"

#include <functional>

NS_DEFINE_CLASS(ZNRAddressBookMergeToken)

namespace {

using PersonReader = std::function<ns::Ref<ns::Object>(const ns::Person*)>;

// One row of the table. The key path links a token to its reader, so it must be unique among the
// rows; the class name, display name and default length are only copied into new tokens. The
// strings are held as bare pointers and have to outlive the table.
struct PersonField {
    const char* keyPath;
    const char* valueClassName;
    const char* displayName;
    unsigned defaultLength;
    PersonReader read;
};

// Turns a missing text into nil, which is how the readers here report a field the card lacks.
ns::Ref<ns::Object> boxed(std::optional<std::string> text) {
    return text ? ns::Ref<ns::Object>(ns::String::with(*text)) : nullptr;
}

// Wraps a plain accessor function as a reader, so that the table can hold it beside the readers
// that capture a key or a label.
PersonReader text(std::optional<std::string> (*accessor)(const ns::Person*)) {
    return [accessor](const ns::Person* person) { return boxed(accessor(person)); };
}

// Empty strings print as nothing, like a missing entry.
ns::Ref<ns::Object> nonEmpty(ns::Ref<ns::Object> value) {
    // Only strings are tested; a value of another class, or nil, fails the cast and is passed on
    // unchanged.
    auto* string = ns::dynamicCast<ns::String>(value.get());
    return string && string->string().empty() ? nullptr : value;
}

PersonReader addressPart(const char* key) {
    // The lambda keeps the key's pointer, not its text, so the key must live as long as the table,
    // as a constant does. A card without a primary address gives nil for each of its parts.
    return [key](const ns::Person* person) -> ns::Ref<ns::Object> {
        auto* address = ns::dynamicCast<ns::Dictionary>(KLTPersonPrimaryAddress(person).get());
        return address ? nonEmpty(ns::Ref<ns::Object>(address->objectForKey(key))) : nullptr;
    };
}

// A null label asks for the primary address instead of a labelled one; the plain "email" row uses
// this.
PersonReader email(const char* label) {
    return [label](const ns::Person* person) {
        return nonEmpty(label ? KLTPersonEmailForLabel(person, label) : KLTPersonPrimaryEmail(person));
    };
}

// Works like email, with null for the primary number. The fax rows go through here as well, since
// a fax number is found as a phone entry with a fax label.
PersonReader phone(const char* label) {
    return [label](const ns::Person* person) {
        return nonEmpty(label ? KLTPersonPhoneForLabel(person, label) : KLTPersonPrimaryPhone(person));
    };
}

// The photo's bytes: whoever shows it decodes it (ZNRMergePhotos), once, and
// reports a photo it cannot decode.
ns::Ref<ns::Object> picture(const ns::Person* person) {
    return ns::Ref<ns::Object>(person->imageData());
}

// The order must match the rows of personFields, which is indexed with these values unchecked:
// Picture is 7 and so is the "picture" row. A new field needs an entry and a row at the same
// position, ahead of FieldCount, which has to stay last because it ends the loop in
// addressBookMergeTokens.
enum PersonFieldIndex {
    FirstName, LastName, Title, Suffix, JobTitle, CompanyName, HomePage, Picture,
    Street, City, State, ZIP, Country,
    Email, EmailHome, EmailWork,
    PhoneNumber, PhoneMain, PhoneHome, PhoneWork, PhoneMobile, PhonePager, FaxHome, FaxWork,
    FieldCount
};

const std::vector<PersonField>& personFields() {
    // Built once, on first use, and constant afterwards, so references to its rows stay good.
    static const std::vector<PersonField> table = [] {
        const char* text_ = ZNRValueClassNameString;
        std::vector<PersonField> all = {
            {"firstName", text_, "My First Name", 12, text(KLTPersonFirstName)},
            {"lastName", text_, "My Last Name", 16, text(KLTPersonLastName)},
            {"title", text_, "My Title", 6, text(KLTPersonTitle)},
            {"suffix", text_, "My Suffix", 6, text(KLTPersonSuffix)},
            {"jobTitle", text_, "My Job Title", 20, text(KLTPersonJobTitle)},
            {"companyName", text_, "My Company", 24, text(KLTPersonCompanyName)},
            {"homePage", text_, "My Home Page", 30, text(KLTPersonHomePage)},
            {"picture", ZNRValueClassNameImage, "My Picture", 0, picture},
            {"address.street", text_, "My Street", 30, addressPart(ns::ABAddressStreetKey)},
            {"address.city", text_, "My City", 20, addressPart(ns::ABAddressCityKey)},
            {"address.state", text_, "My State", 10, addressPart(ns::ABAddressStateKey)},
            {"address.ZIP", text_, "My ZIP", 10, addressPart(ns::ABAddressZIPKey)},
            {"address.country", text_, "My Country", 16, addressPart(ns::ABAddressCountryKey)},
            {"email", text_, "My Email", 28, email(nullptr)},
            {"email.home", text_, "My Home Email", 28, email(ns::ABHomeLabel)},
            {"email.work", text_, "My Work Email", 28, email(ns::ABWorkLabel)},
            {"phone", text_, "My Phone", 16, phone(nullptr)},
            {"phone.main", text_, "My Main Phone", 16, phone(ns::ABPhoneMainLabel)},
            {"phone.home", text_, "My Home Phone", 16, phone(ns::ABHomeLabel)},
            {"phone.work", text_, "My Work Phone", 16, phone(ns::ABWorkLabel)},
            {"phone.mobile", text_, "My Mobile Phone", 16, phone(ns::ABPhoneMobileLabel)},
            {"phone.pager", text_, "My Pager", 16, phone(ns::ABPhonePagerLabel)},
            {"fax.home", text_, "My Home Fax", 16, phone(ns::ABPhoneHomeFAXLabel)},
            {"fax.work", text_, "My Work Fax", 16, phone(ns::ABPhoneWorkFAXLabel)},
        };
        return all;
    }();
    return table;
}

// Makes a new token on each call, so a caller can change the one it gets without affecting others.
// The reader is not passed on; valueForPerson looks it up again through the key path set here.
ns::Ref<ZNRAddressBookMergeToken> personTokenFor(PersonFieldIndex index) {
    const PersonField& field = personFields()[index];
    auto token = ns::make<ZNRAddressBookMergeToken>();
    token->setEntityName("Me");
    token->setKeyPath(field.keyPath);
    token->setValueClassName(field.valueClassName);
    token->setDisplayName(field.displayName);
    token->setDefaultLength(field.defaultLength);
    return token;
}

// Holds the book set by setAddressBook; nil means that none was chosen and the shared one applies.
ns::Ref<ns::AddressBook>& chosenBook() {
    static ns::Ref<ns::AddressBook> book;
    return book;
}

// The flag exists only to run this initializer at start-up. The reset it registers drops the
// chosen book, so that addressBook falls back to the shared one afterwards.
[[maybe_unused]] const bool addressBookMergeTokenResetRegistered = [] {
    ns::addProcessReset([] { chosenBook() = nullptr; });
    return true;
}();

} // namespace

void ZNRAddressBookMergeToken::describeClass(ns::ClassBuilder<ZNRAddressBookMergeToken>& b) {
    NS_METHODS(b, myFirstNameMergeToken, myLastNameMergeToken, myTitleMergeToken, mySuffixMergeToken,
               myJobTitleMergeToken, myCompanyNameMergeToken, myHomePageMergeToken, myPictureMergeToken,
               myAddressStreetMergeToken, myAddressCityMergeToken, myAddressStateMergeToken,
               myAddressZIPMergeToken, myAddressCountryMergeToken, myEmailMergeToken, myEmailHomeMergeToken,
               myEmailWorkMergeToken, myPhoneNumberMergeToken, myPhoneMainMergeToken, myPhoneHomeMergeToken,
               myPhoneWorkMergeToken, myPhoneMobileMergeToken, myPhonePagerMergeToken, myFaxHomeMergeToken,
               myFaxWorkMergeToken);
}

using PersonToken = ns::Ref<ZNRAddressBookMergeToken>;
// These factories differ only in the row they name; what a token says about itself comes from the
// table.
PersonToken ZNRAddressBookMergeToken::myFirstNameMergeToken() { return personTokenFor(FirstName); }
PersonToken ZNRAddressBookMergeToken::myLastNameMergeToken() { return personTokenFor(LastName); }
PersonToken ZNRAddressBookMergeToken::myTitleMergeToken() { return personTokenFor(Title); }
PersonToken ZNRAddressBookMergeToken::mySuffixMergeToken() { return personTokenFor(Suffix); }
PersonToken ZNRAddressBookMergeToken::myJobTitleMergeToken() { return personTokenFor(JobTitle); }
PersonToken ZNRAddressBookMergeToken::myCompanyNameMergeToken() { return personTokenFor(CompanyName); }
PersonToken ZNRAddressBookMergeToken::myHomePageMergeToken() { return personTokenFor(HomePage); }
PersonToken ZNRAddressBookMergeToken::myPictureMergeToken() { return personTokenFor(Picture); }
PersonToken ZNRAddressBookMergeToken::myAddressStreetMergeToken() { return personTokenFor(Street); }
PersonToken ZNRAddressBookMergeToken::myAddressCityMergeToken() { return personTokenFor(City); }
PersonToken ZNRAddressBookMergeToken::myAddressStateMergeToken() { return personTokenFor(State); }
PersonToken ZNRAddressBookMergeToken::myAddressZIPMergeToken() { return personTokenFor(ZIP); }
PersonToken ZNRAddressBookMergeToken::myAddressCountryMergeToken() { return personTokenFor(Country); }
PersonToken ZNRAddressBookMergeToken::myEmailMergeToken() { return personTokenFor(Email); }
PersonToken ZNRAddressBookMergeToken::myEmailHomeMergeToken() { return personTokenFor(EmailHome); }
PersonToken ZNRAddressBookMergeToken::myEmailWorkMergeToken() { return personTokenFor(EmailWork); }
PersonToken ZNRAddressBookMergeToken::myPhoneNumberMergeToken() { return personTokenFor(PhoneNumber); }
PersonToken ZNRAddressBookMergeToken::myPhoneMainMergeToken() { return personTokenFor(PhoneMain); }
PersonToken ZNRAddressBookMergeToken::myPhoneHomeMergeToken() { return personTokenFor(PhoneHome); }
PersonToken ZNRAddressBookMergeToken::myPhoneWorkMergeToken() { return personTokenFor(PhoneWork); }
PersonToken ZNRAddressBookMergeToken::myPhoneMobileMergeToken() { return personTokenFor(PhoneMobile); }
PersonToken ZNRAddressBookMergeToken::myPhonePagerMergeToken() { return personTokenFor(PhonePager); }
PersonToken ZNRAddressBookMergeToken::myFaxHomeMergeToken() { return personTokenFor(FaxHome); }
PersonToken ZNRAddressBookMergeToken::myFaxWorkMergeToken() { return personTokenFor(FaxWork); }

std::vector<PersonToken> ZNRAddressBookMergeToken::addressBookMergeTokens() {
    std::vector<PersonToken> tokens;
    // Counts through the enum, so a field added before FieldCount is included without a change
    // here.
    for (int i = 0; i < FieldCount; ++i) tokens.push_back(personTokenFor(static_cast<PersonFieldIndex>(i)));
    return tokens;
}

ns::AddressBook* ZNRAddressBookMergeToken::addressBook() {
    // Setting a nil book therefore goes back to the shared one.
    return chosenBook() ? chosenBook().get() : ns::AddressBook::sharedAddressBook();
}

void ZNRAddressBookMergeToken::setAddressBook(ns::AddressBook* book) { chosenBook() = book; }

ns::Ref<ns::Object> ZNRAddressBookMergeToken::valueForPerson(const ns::Person* person) const {
    if (!person) return nullptr;
    // Matches the whole key path: "address.city" finds its row, while "address" alone finds none
    // and gives nil. Searching by key path rather than by index lets a copied token, or one given
    // its key path later, find its reader.
    for (const PersonField& field : personFields())
        if (keyPath() == field.keyPath) return field.read(person);
    return nullptr;
}

ns::Ref<ns::Object> ZNRAddressBookMergeToken::valueInPageSet(const ZNRMergePageSet&) const {
    // The page set is ignored, since the value depends on the user's card and not on the record
    // being printed. The book and the card can each be absent: the book is checked here, the card
    // in valueForPerson.
    ns::AddressBook* book = addressBook();
    return book ? valueForPerson(book->me()) : nullptr;
}
