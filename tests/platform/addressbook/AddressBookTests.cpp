// The address book over the exports in tests/fixtures/vcard: people, their
// labelled values and photos, companies, groups and the "me" card.
#include "addressbook/AddressBook.h"
#include "addressbook/AddressBookConstants.h"
#include "addressbook/MultiValue.h"

#include "foundation/files/SystemFolders.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Number.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string text(ns::Record* record, const char* property) {
    return ns::format("%@", record->valueForProperty(property));
}

// "label=value" of each entry, the primary one marked with "*".
std::string entries(ns::Record* record, const char* property) {
    auto* values = ns::dynamicCast<ns::MultiValue>(record->valueForProperty(property));
    if (!values) return "(none)";
    std::string joined;
    for (std::size_t i = 0; i < values->count(); ++i) {
        bool primary = values->identifierAtIndex(i) == values->primaryIdentifier();
        joined += ns::format("%@%@%@=%@", joined.empty() ? "" : " | ", primary ? "*" : "", values->labelAtIndex(i),
                             values->valueAtIndex(i));
    }
    return joined;
}

std::string photoBytes(ns::Person* person) {
    return person->imageData() ? std::string(person->imageData()->view()) : "(none)";
}

ns::Ref<ns::AddressBook> book(const char* file) {
    return ns::AddressBook::addressBookWithContentsOfPath(std::string("fixtures/vcard/") + file);
}

const char* const jpeg = "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9";

TEST(AddressBook, DesktopExportWithLabelsPhotoAndCompany) {
    auto ab = book("desktop-3.0.vcf");
    EXPECT_TRUE(ab->problems().empty()) << ns::format("%@", ab->problemsArray());
    ASSERT_EQ(ab->people().size(), 2u);
    ns::Person* astrid = ab->people()[0].get();
    ns::Person* company = ab->people()[1].get();
    EXPECT_EQ(astrid->uniqueId(), "5B7C2E54-0D7E-4F5A-9C0D-1A2B3C4D5E6F");
    EXPECT_EQ(text(astrid, ns::ABFirstNameProperty), "Astrid");
    EXPECT_EQ(text(astrid, ns::ABLastNameProperty), "Lindqvist");
    EXPECT_EQ(text(astrid, ns::ABMiddleNameProperty), "Maria");
    EXPECT_EQ(text(astrid, ns::ABTitleProperty), "Dr.");
    EXPECT_EQ(text(astrid, ns::ABSuffixProperty), "PhD");
    EXPECT_EQ(text(astrid, ns::ABOrganizationProperty), "Nordlys Optics AB");
    EXPECT_EQ(text(astrid, ns::ABDepartmentProperty), "Research");
    EXPECT_EQ(text(astrid, ns::ABJobTitleProperty), "Head of Research");
    EXPECT_EQ(text(astrid, ns::ABNoteProperty), "Met at the optics fair, 2019.\nPrefers e-mail; calls only after 10.");
    EXPECT_EQ(text(astrid, ns::ABBirthdayProperty), "1978-04-12");
    EXPECT_EQ(entries(astrid, ns::ABEmailProperty), "*Work=astrid@nordlys.example | Home=astrid.l@mail.example");
    EXPECT_EQ(entries(astrid, ns::ABPhoneProperty),
              "*Mobile=+46 70 123 45 67 | Work=+46 8 555 010 00 | WorkFAX=+46 8 555 010 99");
    auto* addresses = ns::dynamicCast<ns::MultiValue>(astrid->valueForProperty(ns::ABAddressProperty));
    ASSERT_EQ(addresses->count(), 2u);
    auto* work = ns::dynamicCast<ns::Dictionary>(addresses->valueAtIndex(0));
    EXPECT_EQ(ns::format("%@", work->objectForKey(ns::ABAddressStreetKey)), "Ljusgatan 12\nFloor 3");
    EXPECT_EQ(ns::format("%@", work->objectForKey(ns::ABAddressZIPKey)), "114 35");
    EXPECT_EQ(addresses->labelAtIndex(1), ns::ABHomeLabel);
    EXPECT_EQ(ns::format("%@", ns::dynamicCast<ns::Dictionary>(addresses->valueAtIndex(1))->objectForKey("Street")),
              "Björkvägen 4, lgh 1102");
    EXPECT_EQ(text(astrid, ns::ABHomePageProperty), "https://nordlys.example/");
    EXPECT_EQ(photoBytes(astrid), std::string(jpeg, 22));
    EXPECT_EQ(ns::format("%@", astrid->valueForProperty(ns::ABPersonFlags)), "0");

    EXPECT_EQ(ns::format("%@", company->valueForProperty(ns::ABPersonFlags)), "1");
    EXPECT_FALSE(company->valueForProperty(ns::ABFirstNameProperty));
    EXPECT_EQ(entries(company, ns::ABPhoneProperty), "*Main=+46 8 555 010 00");

    // CATEGORIES make groups by name; a group card names its members by UID.
    ASSERT_EQ(ab->groups().size(), 3u);
    EXPECT_EQ(ab->groups()[0]->name(), "Work");
    EXPECT_EQ(ab->groups()[1]->members().size(), 1u);
    ns::Group* partners = ab->groups()[2].get();
    EXPECT_EQ(partners->name(), "Optics Partners");
    ASSERT_EQ(partners->members().size(), 2u);
    EXPECT_EQ(partners->members()[1].get(), company);
    EXPECT_EQ(astrid->parentGroups().size(), 3u);
}

TEST(AddressBook, WebMailExport) {
    auto ab = book("webmail-3.0.vcf");
    EXPECT_TRUE(ab->problems().empty());
    ASSERT_EQ(ab->people().size(), 2u);
    ns::Person* tomas = ab->people()[0].get();
    EXPECT_EQ(text(tomas, ns::ABFirstNameProperty), "Tomás");
    EXPECT_EQ(entries(tomas, ns::ABEmailProperty), "*Home=tomas.obrien@mail.example | Work=t.obrien@harbour.example");
    EXPECT_EQ(entries(tomas, ns::ABPhoneProperty), "*Mobile=+353 87 123 4567 | Home=+353 1 555 0199");
    EXPECT_EQ(entries(tomas, ns::ABURLsProperty), "*PROFILE=http://harbour.example/team/tomas");
    EXPECT_EQ(text(tomas, ns::ABHomePageProperty), "http://harbour.example/team/tomas");
    ASSERT_TRUE(ab->groupNamed("myContacts"));
    EXPECT_EQ(ab->groupNamed("myContacts")->members().size(), 2u);
    EXPECT_EQ(ab->groupNamed("Friends")->members().size(), 1u);
    // Cards without UID get one that names where they were read.
    EXPECT_EQ(ab->people()[1]->uniqueId(), "fixtures/vcard/webmail-3.0.vcf:16");
}

TEST(AddressBook, Version21Export) {
    auto ab = book("phone-2.1.vcf");
    EXPECT_TRUE(ab->problems().empty()) << ns::format("%@", ab->problemsArray());
    ASSERT_EQ(ab->people().size(), 2u);
    ns::Person* juergen = ab->people()[0].get();
    EXPECT_EQ(text(juergen, ns::ABLastNameProperty), "Müller");
    EXPECT_EQ(text(juergen, ns::ABOrganizationProperty), "Stahlbau Müller GmbH");
    EXPECT_EQ(text(juergen, ns::ABJobTitleProperty), "Geschäftsführer");
    EXPECT_EQ(entries(juergen, ns::ABPhoneProperty),
              "*Work=+49 30 555 1234 | HomeFAX=+49 30 555 9876 | Mobile=+49 171 555 4321 | Pager=+49 30 555 0000");
    EXPECT_EQ(entries(juergen, ns::ABEmailProperty), "*Other=j.mueller@stahlbau.example");
    auto* address = ns::dynamicCast<ns::Dictionary>(
        ns::dynamicCast<ns::MultiValue>(juergen->valueForProperty(ns::ABAddressProperty))->valueAtIndex(0));
    EXPECT_EQ(ns::format("%@", address->objectForKey(ns::ABAddressStreetKey)), "Hauptstraße 5\r\nHof 2");
    EXPECT_EQ(text(juergen, ns::ABNoteProperty), "Erste Zeile\r\nzweite Zeile, die nach einem weichen Umbruch weitergeht.");
    EXPECT_EQ(photoBytes(juergen), std::string(jpeg, 22));
    EXPECT_EQ(entries(ab->people()[1].get(), ns::ABPhoneProperty), "*Work=+234 1 555 0101");
}

TEST(AddressBook, Version40KindsGroupsAndDataPhotos) {
    auto ab = book("contacts-4.0.vcf");
    ASSERT_EQ(ab->people().size(), 2u);
    ns::Person* ana = ab->people()[0].get();
    EXPECT_EQ(ana->uniqueId(), "4fbe8971-0bc3-424c-9c26-36c3e1eff6b1");
    EXPECT_EQ(entries(ana, ns::ABPhoneProperty), "Home=+55-11-5555-0101 | *Mobile=+55-11-95555-0102");
    EXPECT_EQ(entries(ana, ns::ABEmailProperty), "Work=ana@cafe-do-porto.example | *Other=ana.souza@mail.example");
    EXPECT_EQ(photoBytes(ana), "\x89PNG\r\n\x1a\n" + std::string("\x00\x00\x00\rIHDR", 8));
    EXPECT_EQ(ns::format("%@", ab->people()[1]->valueForProperty(ns::ABPersonFlags)), "1");

    ASSERT_EQ(ab->groups().size(), 1u);
    ns::Group* suppliers = ab->groups()[0].get();
    EXPECT_EQ(suppliers->name(), "Suppliers");
    ASSERT_EQ(suppliers->members().size(), 2u);
    EXPECT_EQ(suppliers->members()[0].get(), ab->people()[1].get());
    EXPECT_EQ(ab->recordForUniqueId("77e1c0aa-2f0d-4e0b-9a8a-5a1b2c3d4e5f"), suppliers);
    EXPECT_EQ(ab->problems(), (std::vector<std::string>{
                                  "group Suppliers: no card with the UID 00000000-0000-0000-0000-000000000000"}));
}

TEST(AddressBook, DamagedCardsAreReportedAndTheRestRead) {
    auto ab = book("damaged.vcf");
    std::vector<std::string> names;
    for (const auto& person : ab->people()) names.push_back(text(person.get(), ns::ABFirstNameProperty));
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Bella", "Second", "Una"}));
    EXPECT_EQ(ab->people()[1]->imageData(), nullptr);
    EXPECT_EQ(entries(ab->people()[1].get(), ns::ABEmailProperty), "*Other=bella@broken.example");
    // The second card with a UID in use keeps its card under a new one.
    EXPECT_NE(ab->people()[2]->uniqueId(), "sound-first");
    std::string all;
    for (const auto& problem : ab->problems()) all += problem + "\n";
    for (const char* fragment : {"damaged.vcf:6: a property outside any card", "damaged.vcf:10: no \":\"",
                                 "damaged.vcf:11: the base64 value cannot be decoded",
                                 "damaged.vcf:12: the charset \"KLINGON-8\" is unknown",
                                 "damaged.vcf:7: the card has no END:VCARD", "a second card with the UID sound-first",
                                 "damaged.vcf:19: END:VCARD without BEGIN:VCARD", "damaged.vcf:20: the card has no END"})
        EXPECT_NE(all.find(fragment), std::string::npos) << fragment << "\n" << all;
}

TEST(AddressBook, PhotosThatCannotBeReadAreReported) {
    auto ab = book("webmail-4.0-data-photos.vcf");
    ASSERT_EQ(ab->people().size(), 3u);
    EXPECT_EQ(photoBytes(ab->people()[0].get()).size(), 216u);
    EXPECT_EQ(photoBytes(ab->people()[1].get()), "(none)");
    EXPECT_EQ(photoBytes(ab->people()[2].get()), "(none)");
    EXPECT_EQ(
        ab->problems(),
        (std::vector<std::string>{
            "fixtures/vcard/webmail-4.0-data-photos.vcf:17: the data: value cannot be decoded",
            "fixtures/vcard/webmail-4.0-data-photos.vcf:23: the photo cannot be read: it is neither encoded "
            "bytes nor a link"}));
    // A link is no damage: the photo is elsewhere.
    auto linked = ns::AddressBook::addressBookWithContentsOfPath("");
    linked->addCardsFromData("BEGIN:VCARD\nFN:A\nPHOTO;VALUE=uri:https://example.org/a.jpg\nEND:VCARD\n",
                             "x");
    EXPECT_TRUE(linked->problems().empty());
}

// Every card in one category and in one group card, each named twice: the
// members are indexed, and keep the order they joined in.
TEST(AddressBook, AGroupOfEveryCardNamedTwiceHoldsEachOnce) {
    constexpr int cards = 2000;
    std::string file, group = "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Everyone listed\r\n";
    for (int i = 0; i < cards; ++i) {
        std::string uid = "p" + std::to_string(i);
        file += "BEGIN:VCARD\r\nUID:" + uid + "\r\nFN:" + uid +
                "\r\nCATEGORIES:Everyone,Everyone\r\nEND:VCARD\r\n";
        group += "MEMBER:urn:uuid:" + uid + "\r\nMEMBER:" + uid + "\r\n";
    }
    auto book = ns::AddressBook::addressBookWithContentsOfPath("");
    book->addCardsFromData(file + group + "END:VCARD\r\n", "everyone.vcf");
    book->resolveGroupMembers();
    EXPECT_TRUE(book->problems().empty());
    ASSERT_EQ(book->people().size(), std::size_t(cards));
    ASSERT_EQ(book->groups().size(), 2u);
    for (const auto& everyone : book->groups()) {
        ASSERT_EQ(everyone->members().size(), std::size_t(cards)) << everyone->name();
        EXPECT_EQ(everyone->members()[cards - 1].get(), book->people()[cards - 1].get());
    }
    EXPECT_EQ(book->people()[0]->parentGroups().size(), 2u);
}

// The shared book lives under the tests' home, which CTest gives every test
// process alike; so that tests running side by side do not empty or fill each
// other's book, each test makes its own home below it (the test main puts
// the environment back afterwards).
class AddressBookFolder : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUIVERA_HOME", home.path().c_str(), 1);
        folder = ns::AddressBook::addressBookDirectory();
        std::filesystem::create_directories(folder);
    }
    void copy(const char* fixture, const char* name) {
        std::filesystem::copy_file(std::string("fixtures/vcard/") + fixture, folder + "/" + name);
    }
    ScratchFolder home;
    std::string folder;
};

TEST_F(AddressBookFolder, EveryCardFileInNameOrderAndTheMeCard) {
    EXPECT_NE(folder.find("test-home"), std::string::npos);  // the tests' home, never the user's
    copy("webmail-3.0.vcf", "b.vcf");
    copy("contacts-4.0.vcf", "a.VCF");
    copy("desktop-3.0.vcf", "notes.txt");
    std::ofstream(folder + "/AddressBook.plist") << "{Me = \"4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\";}";
    ns::AddressBook* shared = ns::AddressBook::sharedAddressBook();
    ASSERT_EQ(shared->people().size(), 4u);
    EXPECT_EQ(text(shared->people()[0].get(), ns::ABFirstNameProperty), "Ana");
    EXPECT_EQ(text(shared->people()[2].get(), ns::ABFirstNameProperty), "Tomás");
    ASSERT_TRUE(shared->me());
    EXPECT_EQ(text(shared->me(), ns::ABLastNameProperty), "Souza");
    EXPECT_EQ(ns::AddressBook::sharedAddressBook(), shared);
    EXPECT_EQ(ns::AddressBook::classObject()->performSelector("sharedAddressBook").get(), shared);
}

TEST_F(AddressBookFolder, AnEmptyOrMissingBookHasNoOneAndNoMe) {
    EXPECT_TRUE(ns::AddressBook::sharedAddressBook()->people().empty());
    EXPECT_FALSE(ns::AddressBook::sharedAddressBook()->me());
    auto missing = ns::AddressBook::addressBookWithContentsOfPath(folder + "/nothing");
    EXPECT_TRUE(missing->people().empty());

    std::ofstream(folder + "/AddressBook.plist") << "{Me = ";
    std::ofstream(folder + "/one.vcf") << "BEGIN:VCARD\nUID:x\nEND:VCARD\n";
    auto book = ns::AddressBook::addressBookWithContentsOfPath(folder);
    EXPECT_EQ(book->people().size(), 1u);
    EXPECT_FALSE(book->me());
    ASSERT_EQ(book->problems().size(), 1u);
    EXPECT_NE(book->problems()[0].find("AddressBook.plist: "), std::string::npos);
}

} // namespace
