// The user's address book as a folder of card files: attached as one
// address book, its people answering the address, phone and e-mail fields
// an address label prints.
#include "DataResourceTestSupport.h"

#include <filesystem>

using namespace ns;

namespace {

// Two files of the folder: a person with a preferred work address and a
// home one, and a company whose only address is not marked preferred; one
// card has no address at all.
const char* const personCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Okafor;Chidi;;;\r\nFN:Chidi Okafor\r\n"
    "EMAIL;type=INTERNET;type=WORK;type=pref:chidi@work.example\r\nEMAIL;type=INTERNET;type=HOME:chidi@home.example\r\n"
    "TEL;type=CELL:+44 7700 900123\r\nTEL;type=WORK:+44 20 7946 0000\r\n"
    "ADR;type=HOME:;;1 Elm Row;Leeds;;LS1 4AP;United Kingdom\r\n"
    "ADR;type=WORK;type=pref:;Unit 5;22 Mill Lane;York;North Yorkshire;YO1 7HH;United Kingdom\r\n"
    "UID:p1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nUID:p2\r\nEND:VCARD\r\n";
const char* const companyCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Lumen Press\r\nORG:Lumen Press;\r\nX-ABShowAs:COMPANY\r\n"
    "ADR;type=WORK:;;Quay Street 3;Galway;;H91 X2E;\r\nUID:c1\r\nEND:VCARD\r\n";

class AddressBookFolderTest : public testing::Test {
protected:
    void SetUp() override {
        loadEnginePlugin(QUIVERA_ADDRESSBOOK_RESOURCE_BUNDLE);
        kind_ = resourceKind("ZNRAddressBookResource");
        ASSERT_NE(kind_, nullptr);
        document_ = newDocument();
        ASSERT_NE(document_, nullptr);
        book_ = folder_ / "AddressBook";
        std::filesystem::create_directories(book_);
        writeFile(book_ / "people.vcf", personCard);
        writeFile(book_ / "companies.vcard", companyCard);
        writeFile(book_ / "notes.txt", "not a card");
    }

    ScratchFolder folder_;
    std::filesystem::path book_;
    ZNRResource::Meta* kind_ = nullptr;
    ZNRDocument* document_ = nullptr;
};

TEST_F(AddressBookFolderTest, AFolderOfCardFilesIsOneAddressBookWhosePeopleAnswerTheirAddressFields) {
    auto* resource = dynamicCast<ZNRDataResource>(
        document_->resourceWithNameOfTypeCreate(book_.string(), kind_->resourceTypeKey(), true, true));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->recordsForEntityName("Person").size(), 3u) << resource->loadError();

    ASSERT_NE(addMasterGroup(document_, kind_, "Person", "displayName"), nullptr);
    EXPECT_EQ(mergedText(document_, "Person", {"displayName", "street", "city", "state", "zip", "country"}),
              "Anna Berg |  |  |  |  | \n"
              "Chidi Okafor | 22 Mill Lane\nUnit 5 | York | North Yorkshire | YO1 7HH | United Kingdom\n"
              "Lumen Press | Quay Street 3 | Galway |  | H91 X2E | \n");
    EXPECT_EQ(mergedText(document_, "Person", {"mailingAddress"}),
              "\n"
              "22 Mill Lane\nUnit 5\nYO1 7HH York North Yorkshire\nUnited Kingdom\n"
              "Quay Street 3\nH91 X2E Galway\n");
    EXPECT_EQ(mergedText(document_, "Person", {"workEmail", "homeEmail", "mobilePhone", "workPhone", "homePhone"}),
              " |  |  |  | \n"
              "chidi@work.example | chidi@home.example | +44 7700 900123 | +44 20 7946 0000 | \n"
              " |  |  |  | \n");
}

} // namespace
