// An address book as a document's data resource: found by name once its
// plug-in loads, read from a vCard file (refusing a missing or unreadable
// one clearly), described by a model its people and groups answer, and
// merged from.
#include "DataResourceTestSupport.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"

#include <filesystem>

using namespace ns;

namespace {

// Attaches vCard files to a document and checks what comes back, with the plug-in's classes
// reached by name and by selector instead of through their own headers. SetUp looks up the kind
// and makes a document; attach then turns a path into a data resource, which the tests question
// through its records, its model and its load error. Each test writes its own file into the
// scratch folder before attaching it, except in the case where the file has to be missing.
constexpr const char* addressBookKindName = "ZNRAddressBookResource";

// Two people, a company and a group of two of them.
const char* const cards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Okafor;Chidi;;;\r\nFN:Chidi Okafor\r\nEMAIL;type=pref:chidi@example.org\r\n"
    "UID:p1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nTITLE:Editor\r\nUID:p2\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Lumen Press\r\nORG:Lumen Press;\r\nX-ABShowAs:COMPANY\r\n"
    "UID:c1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Authors\r\nFN:Authors\r\nX-ADDRESSBOOKSERVER-KIND:group\r\n"
    "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:p1\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:p2\r\nUID:g1\r\nEND:VCARD\r\n";

class AddressBookResourceTest : public testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests use kind_ and
    // document_ without checking them again.
    void SetUp() override {
        loadEnginePlugin(QUIVERA_ADDRESSBOOK_RESOURCE_BUNDLE);
        kind_ = resourceKind(addressBookKindName);
        ASSERT_NE(kind_, nullptr);
        document_ = newDocument();
        ASSERT_NE(document_, nullptr);
    }
    // A resource of another class comes back as null from the cast, so callers assert the result
    // before they use it.
    ZNRDataResource* attach(ZNRDocument* document, const std::string& path) {
        // As a dropped address book is added: referencing the original.
        return dynamicCast<ZNRDataResource>(
            document->resourceWithNameOfTypeCreate(path, kind_->resourceTypeKey(), true, true));
    }

    ScratchFolder folder_;
    ZNRResource::Meta* kind_ = nullptr;
    ZNRDocument* document_ = nullptr;
};

TEST_F(AddressBookResourceTest, TheBookIsFoundByNameReadAndDescribedByAModelItsRecordsAnswer) {
    EXPECT_EQ(kind_->displayName(), "Address Book");
    EXPECT_FALSE(kind_->allowsMultiple());
    EXPECT_EQ(kind_->resourceFileTypes(), (std::vector<std::string>{"vcf", "vcard"}));
    // Only the end of the path is compared, because what comes before it depends on the machine.
    EXPECT_TRUE(kind_->defaultResourceDirectory().ends_with("/Quivera/AddressBook")) << kind_->defaultResourceDirectory();
    // The kind gives its report group class as text. addMasterGroup creates the group through the
    // same lookup, so a name that doesn't resolve would leave a merge without its master group.
    Class* groupClass = Class::named(kind_->reportGroupClassName());
    ASSERT_NE(groupClass, nullptr);
    EXPECT_TRUE(groupClass->isSubclassOfClass(ZNRDataResourceReportGroup::classObject()));

    // Asked before anything is attached, so that the answers further down can be put down to the
    // attached file.
    EXPECT_EQ(document_->performSelector(SEL("addressbook")), nullptr);
    std::string path = folder_ / "AddressBook.vcf";
    writeFile(path, cards);
    ZNRDataResource* resource = attach(document_, path);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(document_->performSelector(SEL("addressbookResource")).get(), resource);
    EXPECT_TRUE(fromObject<bool>(document_->performSelector(SEL("hasAddressbookResource")).get()));
    EXPECT_EQ(document_->firstResourceOfClassNamed("ZNRiTunesLibraryResource"), nullptr);
    Ref<Object> book = document_->performSelector(SEL("addressbook"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->isa()->name(), "ABAddressBook");

    KLTModel* model = resource->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->entityNames(), (std::vector<std::string>{"Person", "Group"}));
    EXPECT_EQ(model->entityNamed("Group")->relationshipNamed("members")->destinationEntity(),
              model->entityNamed("Person"));
    // Four cards make three people and one group: the company card counts as a Person, and the
    // card marked as a group is kept out of them.
    EXPECT_EQ(resource->recordsForEntityName("Person").size(), 3u);
    EXPECT_EQ(resource->recordsForEntityName("Group").size(), 1u);
    expectRecordsAnswerTheModel(resource, model);
}

TEST_F(AddressBookResourceTest, AMergeOverThePeoplePrintsTheirCards) {
    std::string path = folder_ / "AddressBook.vcf";
    writeFile(path, cards);
    ASSERT_NE(attach(document_, path), nullptr);
    ASSERT_NE(addMasterGroup(document_, kind_, "Person", "displayName"), nullptr);
    // The file lists Chidi before Anna, so this order comes from the sort on displayName. A field
    // the card lacks prints as empty text between its separators.
    EXPECT_EQ(mergedText(document_, "Person", {"displayName", "primaryEmail", "jobTitle"}),
              "Anna Berg |  | Editor\n"
              "Chidi Okafor | chidi@example.org | \n"
              "Lumen Press |  | \n");
}

TEST_F(AddressBookResourceTest, AMissingOrUnreadableBookIsRefusedClearly) {
    struct Case {
        const char* what;
        std::string contents;  // empty: no file at all
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "", "could not be found"},
        {"no cards", "this is not a card\nnor this\n", "holds no card that could be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind doesn't allow several books in one document, so each case gets a document of
        // its own.
        ZNRDocument* document = newDocument();
        std::string path = folder_ / (std::string(c.what) + ".vcf");
        if (!c.contents.empty()) writeFile(path, c.contents);
        ZNRDataResource* resource = attach(document, path);
        ASSERT_NE(resource, nullptr);
        // Nothing here calls load(): once the document has been asked for its book, the failed
        // attempt must already be on record in the resource.
        EXPECT_EQ(document->performSelector(SEL("addressbook")), nullptr);
        EXPECT_TRUE(resource->loadAttemptFailed());
        EXPECT_NE(resource->loadError().find(c.reason), std::string::npos) << resource->loadError();
        EXPECT_NE(resource->loadError().find(path), std::string::npos) << "the error names the file";
    }
    // A book with some damaged cards keeps the readable ones and says what it skipped.
    std::string path = folder_ / "partly.vcf";
    writeFile(path, std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nthis line is no property\r\nFN:Kept Card\r\nUID:k\r\n"
                                "END:VCARD\r\n"));
    ZNRDataResource* partly = attach(newDocument(), path);
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(partly->recordsForEntityName("Person").size(), 1u);
    // The card is still read although one of its lines is no property; that line has to show up in
    // this list instead of in a failed load.
    auto problems = dynamicCast<Array>(partly->performSelector(SEL("problems")));
    ASSERT_NE(problems, nullptr);
    EXPECT_FALSE(problems->empty());
}

} // namespace
