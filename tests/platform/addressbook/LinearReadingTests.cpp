// Hostile sizes read in time linear in the input. A reader that scans again
// for each line, category or member takes minutes here: the tests' time
// limit (LinearReading.* in tests/CMakeLists.txt) catches it.
#include "addressbook/AddressBook.h"

#include "VCardProblems.h"

#include <gtest/gtest.h>

namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// 100 KB of continuations behind a parameter whose quote never closes.
TEST(LinearReading, VCardNameWithAnUnclosedQuote) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* problems;
    } cases[] = {
        {"soft line breaks",
         "BEGIN:VCARD\r\nNOTE;X=\"QUOTED-PRINTABLE:" + repeated("abc=\r\n", 17'000) + "END:VCARD\r\n",
         "2: no \":\" between name and value\n1: the card has no END:VCARD (line 2 ends it)\n"},
        {"base64 lines",
         "BEGIN:VCARD\r\nPHOTO;X=\"BASE64:" + repeated("QUJDRA==\r\n", 10'000) + "\r\nEND:VCARD\r\n",
         "2: no \":\" between name and value\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.bytes.size(), 100'000u);
        auto result = ns::readVCards(c.bytes);
        EXPECT_EQ(problemsOf(result), c.problems);
        ASSERT_EQ(result.cards.size(), 1u);
        EXPECT_TRUE(result.cards[0].properties.empty());
    }
}

TEST(LinearReading, TenThousandCategoriesOnOneCard) {
    std::string card = "BEGIN:VCARD\r\nUID:many\r\nFN:Many\r\nCATEGORIES:";
    for (int i = 0; i < 10'000; ++i)
        card += (i ? ",c" : "c") + std::to_string(i);
    card += "\r\nEND:VCARD\r\n";
    auto book = ns::AddressBook::addressBookWithContentsOfPath("");
    book->addCardsFromData(card, "categories.vcf");
    ASSERT_EQ(book->people().size(), 1u);
    EXPECT_EQ(book->groups().size(), 10'000u);
    EXPECT_EQ(book->people()[0]->parentGroups().size(), 10'000u);
    ns::Group* last = book->groupNamed("c9999");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->members().size(), 1u);
    EXPECT_EQ(last->members()[0].get(), book->people()[0].get());
    EXPECT_EQ(book->groups()[0]->name(), "c0");
    EXPECT_FALSE(book->groupNamed("c10000"));
}

} // namespace
