// Tokens of the user's own card, bound from a small address book.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRAddressBookMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergePhotos.h"

#include "addressbook/AddressBook.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

#include <gtest/gtest.h>

#include <set>

using namespace ns;

namespace {

// A 1 x 1 pixel PNG.
const char* const photo = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

// Two cards in one text, so that the id given to the book decides which one the tokens read. The
// preferred address, mail and phone stand after others of their kind: a token without a label that
// took the first entry would print 0001 for the phone in place of 0003. The fax lines carry home
// or work as well, so the phone tokens must tell 0002 from 0006. The form of address comes from
// the fourth part of N, "Countess", and the job from TITLE.
std::string meCard() {
    return std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:me-card\r\n"
                       "N:Lovelace;Ada;King;Countess;FRS\r\nFN:Ada Lovelace\r\n"
                       "ORG:Analytical Engines Ltd;Research\r\nTITLE:Analyst\r\n"
                       "URL:https://ada.example\r\n"
                       "ADR;TYPE=home:;;1 Home Row;Ockham;SRY;GU23 6NT;England\r\n"
                       "ADR;TYPE=work,pref:;;12 St James's Square;London;LDN;SW1Y 4JH;United Kingdom\r\n"
                       "EMAIL;TYPE=home:ada@home.example\r\nEMAIL;TYPE=work,pref:ada@work.example\r\n"
                       "TEL;TYPE=main:0001\r\nTEL;TYPE=home:0002\r\nTEL;TYPE=work,pref:0003\r\n"
                       "TEL;TYPE=cell:0004\r\nTEL;TYPE=pager:0005\r\n"
                       "TEL;TYPE=home,fax:0006\r\nTEL;TYPE=work,fax:0007\r\n"
                       "PHOTO;ENCODING=b;TYPE=PNG:") +
           photo + "\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:someone-else\r\nN:Babbage;Charles;;;\r\nEND:VCARD\r\n";
}

// The book the tokens read for the length of a test.
struct FixtureBook {
    Ref<AddressBook> book = make<AddressBook>();
    // The book is class-wide state of the tokens, so only one fixture can be in force at a time.
    // An id that matches no card is allowed and stands for a user without a card.
    explicit FixtureBook(const char* meUniqueId) {
        book->addCardsFromData(meCard(), "fixture.vcf");
        book->setMeUniqueId(meUniqueId);
        ZNRAddressBookMergeToken::setAddressBook(book.get());
    }
    // Runs before the member book is released, so the class setting is cleared while the book
    // still exists, and no later test reads it.
    ~FixtureBook() { ZNRAddressBookMergeToken::setAddressBook(nullptr); }
};

// The page set is made from null, 0 and null, so the text can come only from the token and the
// address book set on its class.
std::string printed(ZNRMergeToken* token) {
    return ZNRMergePageSet::pageSet(nullptr, 0, nullptr)->stringForMergeToken(token);
}

// Calls the class operation by name through the runtime, which also shows that it can be found
// under that name. A result of another class becomes null in the cast.
Ref<ZNRMergeToken> bySelector(const char* selector) {
    return dynamicCast<ZNRMergeToken>(ZNRAddressBookMergeToken::classObject()->performSelector(SEL(selector)));
}

// One class operation and the text it must print for the me card. A null value marks a field that
// is not text, which is the picture.
struct Expected {
    const char* selector;
    const char* value;
};
// In the order the token palette adds them.
const Expected fields[] = {
    {"myFirstNameMergeToken", "Ada"},
    {"myLastNameMergeToken", "Lovelace"},
    {"myTitleMergeToken", "Countess"},
    {"mySuffixMergeToken", "FRS"},
    {"myJobTitleMergeToken", "Analyst"},
    {"myCompanyNameMergeToken", "Analytical Engines Ltd"},
    {"myHomePageMergeToken", "https://ada.example"},
    {"myPictureMergeToken", nullptr},
    {"myAddressStreetMergeToken", "12 St James's Square"},
    {"myAddressCityMergeToken", "London"},
    {"myAddressStateMergeToken", "LDN"},
    {"myAddressZIPMergeToken", "SW1Y 4JH"},
    {"myAddressCountryMergeToken", "United Kingdom"},
    {"myEmailMergeToken", "ada@work.example"},
    {"myEmailHomeMergeToken", "ada@home.example"},
    {"myEmailWorkMergeToken", "ada@work.example"},
    {"myPhoneNumberMergeToken", "0003"},
    {"myPhoneMainMergeToken", "0001"},
    {"myPhoneHomeMergeToken", "0002"},
    {"myPhoneWorkMergeToken", "0003"},
    {"myPhoneMobileMergeToken", "0004"},
    {"myPhonePagerMergeToken", "0005"},
    {"myFaxHomeMergeToken", "0006"},
    {"myFaxWorkMergeToken", "0007"},
};

} // namespace

TEST(AddressBookMergeToken, EachFieldOfTheMeCardByItsClassOperation) {
    FixtureBook fixture("me-card");
    // The message is evaluated only when the check fails, and then the list has a front element to
    // print.
    ASSERT_TRUE(fixture.book->problems().empty()) << fixture.book->problems().front();
    std::set<std::string> names;
    auto listed = ZNRAddressBookMergeToken::addressBookMergeTokens();
    // Must stop the test on a mismatch, since the loop reads listed by the index of fields.
    ASSERT_EQ(listed.size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Expected& field = fields[i];
        auto token = bySelector(field.selector);
        ASSERT_NE(token, nullptr) << field.selector;
        // Compares by value with the token at the same place in the class's own list, so both the
        // content and the order are held to the table.
        EXPECT_TRUE(token->isEqual(listed[i].get())) << field.selector << " out of order";
        // The set refuses a name it already holds, so second is false for a duplicate display
        // name.
        EXPECT_TRUE(names.insert(token->displayName()).second) << token->displayName() << " named twice";
        // The picture has no text to compare; it is checked after the loop.
        if (field.value) {
            EXPECT_EQ(token->valueClassName(), ZNRValueClassNameString) << field.selector;
            EXPECT_EQ(printed(token.get()), field.value) << field.selector;
        }
    }
    auto picture = ZNRAddressBookMergeToken::myPictureMergeToken();
    EXPECT_TRUE(picture->hasImageValueClass());
    // The photo's bytes, which the image graphic showing it decodes once.
    auto photo = ZNRMergePageSet::pageSet(nullptr, 0, nullptr)->valueForMergeToken(picture.get());
    // The value is the encoded bytes and not a finished image, so decoding is left to the next
    // call.
    ASSERT_NE(dynamicCast<Data>(photo.get()), nullptr);
    auto image = ZNRMergePhotos::imageForValue(photo.get(), nullptr, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 1);
}

TEST(AddressBookMergeToken, WithoutAMeCardOrAFieldTheTokenPrintsNothing) {
    {
        // The braces end this fixture, and clear its book, before the second one sets its own.
        FixtureBook fixture("no-such-card");
        // The table includes the picture token, so that one must print as empty text too.
        for (const Expected& field : fields) EXPECT_EQ(printed(bySelector(field.selector).get()), "") << field.selector;
    }
    // A card that lacks the fields: someone else's, with a name only.
    FixtureBook fixture("someone-else");
    // A name that does print shows that the card was found, so the empty results below come from
    // its missing fields and not from a missing card.
    EXPECT_EQ(printed(ZNRAddressBookMergeToken::myFirstNameMergeToken().get()), "Charles");
    EXPECT_EQ(printed(ZNRAddressBookMergeToken::myAddressCityMergeToken().get()), "");
    EXPECT_EQ(printed(ZNRAddressBookMergeToken::myFaxWorkMergeToken().get()), "");
    // A missing photo is a null value, not an empty block of data, so callers can test for it
    // before decoding.
    EXPECT_EQ(ZNRMergePageSet::pageSet(nullptr, 0, nullptr)
                  ->valueForMergeToken(ZNRAddressBookMergeToken::myPictureMergeToken().get()),
              nullptr);
}

TEST(AddressBookMergeToken, ArchivesCopiesAndPastesAsItsOwnFamily) {
    FixtureBook fixture("me-card");
    auto token = ZNRAddressBookMergeToken::myAddressCityMergeToken();
    // The token is duplicated in three ways: by copy, through a keyed archive and over the
    // pasteboard. The loop below holds the three results to the same rules.
    auto copy = dynamicCast<ZNRMergeToken>(token->copy());
    auto archived = dynamicCast<ZNRMergeToken>(
        KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(token.get()).get()));
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    ASSERT_TRUE(token->writeToPasteboard(pasteboard));
    // Asked of the base class, which has to find the right subclass from what the pasteboard
    // holds.
    auto pasted = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
    for (const auto& other : {copy, archived, pasted}) {
        ASSERT_NE(other, nullptr);
        // Equality alone would not name the class; this makes sure that the duplicate did not come
        // back as a plain merge token.
        EXPECT_TRUE(isa<ZNRAddressBookMergeToken>(other.get()));
        EXPECT_TRUE(other->isEqual(token.get()));
        EXPECT_EQ(other->defaultLength(), token->defaultLength());
        // Printing reads the book again, so a duplicate must have kept its link to the city field
        // and not just its name.
        EXPECT_EQ(printed(other.get()), "London");
    }
    // A record token of the same key path is another token.
    EXPECT_FALSE(ZNRMergeToken::mergeToken("Me", "address.city", ZNRValueClassNameString, "My City")
                     ->isEqual(token.get()));
}
