// The pages of the user's own card and of the document: offered for every
// document in their order, their tokens, and the card page's title, which
// follows the user's card at every showing.
#include "MergeTokenPages.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

#include "QuiveraEngine/tokens/ZNRAddressBookMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "addressbook/AddressBook.h"
#include "appkit/Matrix.h"

#include <algorithm>
#include <strings.h>
#include <vector>

using namespace ns;

namespace {

// Drives the token pages through the fixture's manager and checks what a user would meet in the
// panel. Pages are found by source name; their tokens and column title are then read from the
// source that show returns. The address book is state of the token class, shared by whatever runs
// in the process, so the fixture clears it on the way out. A title depending on that book is
// checked after the page has been left and shown again.
struct CardAndDocumentPages : MergeTokenPages {
    // Runs even when an ASSERT has ended the test early, so a book installed by one test is not
    // left behind for the next.
    ~CardAndDocumentPages() override { ZNRAddressBookMergeToken::setAddressBook(nullptr); }

    std::vector<std::string> offeredNames() {
        std::vector<std::string> names;
        for (const Ref<QVMergeTokenSource>& source : manager->mergeTokenPanel()->mergeTokenSources())
            names.push_back(source->mergeTokenSourceName());
        return names;
    }
};

// A missing name gives names.size(), one past the last index, so a caller has to rule that out
// before reading the result as a position.
std::size_t indexOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST_F(CardAndDocumentPages, BothAreOfferedForEveryDocumentTheDocumentsFirst) {
    auto* card = manager->mergeTokenSourceWithName("vCard Plus Tokens");
    auto* facts = manager->mergeTokenSourceWithName("Document Tokens");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(card->mergeTokenSourceDisplayName(), "vCard Tokens");
    EXPECT_EQ(facts->mergeTokenSourceDisplayName(), "Document Tokens");
    EXPECT_EQ(card->displayOrder(), 35);
    EXPECT_EQ(facts->displayOrder(), 20);
    EXPECT_NE(facts->mergeTokenSourceImage(), nullptr) << "the document icon";

    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> names = offeredNames();
        // Checking the later page is enough. Were the document page missing, its index would be
        // names.size(), and the comparison below would fail as well.
        ASSERT_LT(indexOf(names, "vCard Plus Tokens"), names.size());
        EXPECT_LT(indexOf(names, "Document Tokens"), indexOf(names, "vCard Plus Tokens"));
        // The second turn therefore sees the list as offered with another document in front.
        switchTo(newDocument().get());
    }
}

TEST_F(CardAndDocumentPages, EachListsItsTokensByName) {
    struct Case {
        const char* source;
        unsigned count;
        const char* title;
    } cases[] = {{"Document Tokens", 16, "Document"}, {"vCard Plus Tokens", 24, "My vCard"}};
    for (const Case& c : cases) {
        auto* source = show<QVSimpleMergeTokenSource>(c.source);
        ASSERT_NE(source, nullptr) << c.source;
        ASSERT_EQ(source->numberOfMergeTokens(), c.count) << c.source;
        // Compares neighbours without regard to case. Writing i + 1 < count rather than i < count
        // - 1 keeps the unsigned bound from wrapping at zero, and equal names are allowed.
        for (unsigned i = 0; i + 1 < c.count; ++i)
            EXPECT_LE(strcasecmp(source->tokenAtIndex(i)->displayName().c_str(),
                                 source->tokenAtIndex(i + 1)->displayName().c_str()),
                      0)
                << c.source << " at " << i;
        EXPECT_EQ(source->browser()->matrixInColumn(0)->numberOfRows(), static_cast<long>(c.count));
        EXPECT_EQ(source->browser()->titleOfColumn(0), c.title);
    }
}

TEST_F(CardAndDocumentPages, TheCardTitleNamesTheUsersCardAtEachShowing) {
    // A person's card, a company card that also carries a person's name, and one with a first name alone.
    home.write("book/cards.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lindqvist;Astrid;;;\r\nFN:Astrid Lindqvist\r\n"
                                 "UID:person\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Nils;;;\r\nFN:Nordlys Optics AB\r\n"
                                 "ORG:Nordlys Optics AB;\r\nX-ABShowAs:COMPANY\r\nUID:company\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ola;;;\r\nFN:Ola\r\nUID:first\r\nEND:VCARD\r\n");
    Ref<AddressBook> book = AddressBook::addressBookWithContentsOfPath(home / "book");
    ZNRAddressBookMergeToken::setAddressBook(book.get());
    auto* card = show<QVSimpleMergeTokenSource>("vCard Plus Tokens");
    ASSERT_NE(card, nullptr);

    // An empty id matches no card and leaves the plain title. The company card also has the name
    // Nils Berg, yet its title must use Nordlys Optics AB; the card without a family name must
    // give "Ola" with no stray space.
    struct Case {
        const char* me;
        const char* title;
    } cases[] = {{"", "My vCard"},
                 {"company", "My vCard (Nordlys Optics AB)"},
                 {"person", "My vCard (Astrid Lindqvist)"},
                 {"first", "My vCard (Ola)"}};
    for (const Case& c : cases) {
        // Changing the user's card is not expected to alter the title by itself; the title is read
        // after the page has been shown anew.
        book->setMeUniqueId(c.me);
        // Shown again: another page, then this one.
        show("Document Tokens");
        show("vCard Plus Tokens");
        EXPECT_EQ(card->browser()->titleOfColumn(0), c.title) << c.me;
    }
}

} // namespace
