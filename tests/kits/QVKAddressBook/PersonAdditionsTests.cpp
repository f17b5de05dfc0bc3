// A card's fields by plain keys, as key paths and merge tokens reach them.
#include "QVKAddressBook/Person+KLTAddressBookAdditions.h"
#include "QVKQualification/QVKQualificationFramework.h"

#include "addressbook/AddressBook.h"
#include "addressbook/AddressBookConstants.h"

#include "foundation/runtime/Format.h"

#include <gtest/gtest.h>

namespace {

ns::Ref<ns::AddressBook> bookOf(const char* cards) {
    auto book = ns::AddressBook::addressBookWithContentsOfPath("/nonexistent");
    book->addCardsFromData(cards, "test");
    return book;
}

std::string key(ns::Object* object, const char* keyPath) { return ns::format("%@", object->valueForKeyPath(keyPath)); }

TEST(PersonAdditions, NamesCompanyAndLabelledValuesByKey) {
    auto book = ns::AddressBook::addressBookWithContentsOfPath("fixtures/vcard/desktop-3.0.vcf");
    ns::Person* astrid = book->people()[0].get();
    struct Case {
        const char* keyPath;
        const char* value;
    } cases[] = {
        {"firstName", "Astrid"},
        {"lastName", "Lindqvist"},
        {"middleName", "Maria"},
        {"title", "Dr."},
        {"suffix", "PhD"},
        {"nickname", "Asti"},
        {"jobTitle", "Head of Research"},
        {"companyName", "Nordlys Optics AB"},
        {"department", "Research"},
        {"homePage", "https://nordlys.example/"},
        {"isCompanyvCard", "0"},
        {"displayName", "Astrid Lindqvist"},
        {"primaryEmail", "astrid@nordlys.example"},
        {"primaryPhone", "+46 70 123 45 67"},
        {"primaryAddress.City", "Stockholm"},
    };
    for (const auto& c : cases) EXPECT_EQ(key(astrid, c.keyPath), c.value) << c.keyPath;
    EXPECT_EQ(ns::format("%@", astrid->performSelector("emailForLabel:", ns::String::with(ns::ABHomeLabel).get())),
              "astrid.l@mail.example");
    EXPECT_EQ(ns::format("%@", astrid->performSelector("phoneForLabel:", ns::String::with(ns::ABPhoneWorkFAXLabel).get())),
              "+46 8 555 010 99");
    EXPECT_FALSE(KLTPersonPhoneForLabel(astrid, ns::ABPhonePagerLabel));

    ns::Person* company = book->people()[1].get();
    EXPECT_TRUE(KLTPersonIsCompanyvCard(company));
    EXPECT_EQ(key(company, "displayName"), "Nordlys Optics AB");
    EXPECT_FALSE(KLTPersonFirstName(company));
    EXPECT_FALSE(company->valueForKey("firstName"));
}

TEST(PersonAdditions, CompanyFlagAndDisplayNames) {
    struct Case {
        const char* card;
        bool company;
        const char* displayName;
    } cases[] = {
        // A company card names the company even when it carries a person's name too.
        {"VERSION:3.0\nN:Berg;Ola;;;\nORG:Berg Bygg AS\nX-ABShowAs:COMPANY\n", true, "Berg Bygg AS"},
        {"VERSION:4.0\nKIND:org\nFN:Atelier Sud\nORG:Atelier Sud\n", true, "Atelier Sud"},
        {"VERSION:3.0\nN:Berg;Ola;;;\nORG:Berg Bygg AS\n", false, "Ola Berg"},
        {"VERSION:3.0\nN:;Ola;;;\n", false, "Ola"},
        {"VERSION:3.0\nN:Berg;;;;\n", false, "Berg"},
        {"VERSION:2.1\nFN:Only Formatted\n", false, "Only Formatted"},
        {"VERSION:3.0\nEMAIL:x@example.org\n", false, "(null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        auto book = bookOf((std::string("BEGIN:VCARD\n") + c.card + "END:VCARD\n").c_str());
        ASSERT_EQ(book->people().size(), 1u);
        ns::Person* person = book->people()[0].get();
        EXPECT_EQ(KLTPersonIsCompanyvCard(person), c.company);
        EXPECT_EQ(key(person, "displayName"), c.displayName);
    }
}

TEST(PersonAdditions, QualificationFrameworkLinksAndAnswersItsBundle) {
    auto* meta = ns::metaclassCast<QVKFramework>(QVKQualificationFramework::classObject());
    ASSERT_TRUE(meta);
    EXPECT_TRUE(meta->bundle());
}

} // namespace
