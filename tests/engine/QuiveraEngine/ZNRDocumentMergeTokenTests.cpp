// The document tokens found by selector print the facts of the document and
// its file; a document never saved has no file facts to print.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "appkit/Image.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"
#include "support/ScratchFolder.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

using namespace ns;

namespace {

// Checks what the document merge tokens give, first in print and then by asking a page set for
// single values. Each token is fetched by its selector, laid out as text on a page, and the
// document is printed to PDF, whose text is searched for the expected fact. Date formats, the
// package's modification time and the document's own settings have to be in place before printing,
// because the expected strings are built from the same values. The expected dates come from
// localTime, which formats in the machine's own time zone.
Ref<ZNRMergeToken> tokenNamed(const char* selector) {
    return dynamicCast<ZNRMergeToken>(ZNRDocumentMergeToken::classObject()->performSelector(SEL(selector)));
}


std::string localTime(std::time_t when, const char* format) {
    std::tm parts{};
    ::localtime_r(&when, &parts);
    // strftime leaves the buffer unspecified when the result does not fit. The two formats used
    // here need 10 and 5 characters.
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// Selectors are looked up by their exact text, so each spelling has to match the class's own. The
// display name, description, page count and scale are left out because they do not depend on a
// file.
const char* const fileTokens[] = {"documentFullPathMergeToken",         "documentDirectoryMergeToken",
                                  "documentFileNameMergeToken",         "documentMofificationDateMergeToken",
                                  "documentModificationTimeMergeToken", "documentOwnerNameMergeToken",
                                  "documentOwnerFullNameMergeToken"};

} // namespace

TEST(DocumentMergeTokens, EachPrintsItsFactOfTheDocumentAndItsFile) {
    ScratchFolder folder;
    // The date and time formats are user defaults, kept in this test's home.
    setenv("QUIVERA_HOME", folder.path().c_str(), 1);
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("%Y-%m-%d").get(),
                                                          ZNRMergeTokenDateFormatString);
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with("%H.%M").get(),
                                                          ZNRMergeTokenTimeFormatString);

    std::string package = folder / "SpringLetter.qvdoc";
    // The document is never written here. An empty folder is enough for the file facts, which
    // concern the path, owner and modification time.
    std::filesystem::create_directories(package);
    const std::time_t saved = 1700000000;
    // Subtracting the elapsed seconds from the file clock's own now avoids converting between its
    // epoch and the Unix one. The result can be off by about a second, but 1700000000 lies 20
    // seconds into a minute, so the printed minute stays the same.
    std::filesystem::last_write_time(package, std::filesystem::file_time_type::clock::now() -
                                                  std::chrono::seconds(std::time(nullptr) - saved));
    auto document = make<ZNRDocument>();
    document->setFileName(package);
    document->setDocumentDescription("Spring catalogue");
    document->setMainWindowZoom(1.5f);
    // A new document already has one page, so the page count token is expected to print 2.
    document->addPage();
    document->pageAtIndex(0)->setSize({3000, 2000});

    const passwd* me = ::getpwuid(::getuid());
    ASSERT_NE(me, nullptr);
    std::string fullName = me->pw_gecos ? me->pw_gecos : "";
    // The gecos field may hold more after a comma: "Full Name,Room 4" becomes "Full Name". Without
    // a comma, find gives npos and the whole text stays.
    fullName = fullName.substr(0, fullName.find(','));
    struct Case {
        const char* selector;
        std::string printed;
    } cases[] = {
        {"documentFullPathMergeToken", package},
        {"documentDirectoryMergeToken", folder.path()},
        {"documentFileNameMergeToken", "SpringLetter.qvdoc"},
        {"documentDisplayNameMergeToken", document->displayName()},
        {"documentMofificationDateMergeToken", localTime(saved, "%Y-%m-%d")},
        {"documentModificationTimeMergeToken", localTime(saved, "%H.%M")},
        {"documentOwnerNameMergeToken", me->pw_name},
        {"documentOwnerFullNameMergeToken", fullName},
        {"documentDescriptionMergeToken", "Spring catalogue"},
        {"documentPageCountMergeToken", "2"},
        {"documentScaleMergeToken", "1.5"},
    };
    float y = 1900;
    for (const Case& c : cases) {
        auto token = tokenNamed(c.selector);
        ASSERT_NE(token, nullptr) << c.selector;
        // Each token is printed as selector=value| so that the closing bar makes the match exact:
        // an expected 2 is not found in 20.
        auto text = MutableAttributedString::with(std::string(c.selector) + "=");
        text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
        text->appendAttributedString(AttributedString::with("|").get());
        auto graphic = make<ZNRParagraphText>();
        graphic->setAttributedString(text.get());
        graphic->setAutosizeToText(false);
        // y drops by 30 before each use, so the eleven boxes run from 1870 down to 1570. Their
        // width of 2900 keeps long paths on one line, where the search can find them.
        graphic->setBounds({{20, y -= 30}, {2900, 24}});
        document->pageAtIndex(0)->addGraphic(graphic.get());
    }
    std::string pdf = folder / "facts.pdf", error;
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(document.get(), pdf, &error), ZNRMergePrinter::Result::printed)
        << error;
    std::string printed = testsupport::pdfPageText(pdf, 1);
    for (const Case& c : cases)
        EXPECT_NE(printed.find(std::string(c.selector) + "=" + c.printed + "|"), std::string::npos)
            << c.selector << " should print \"" << c.printed << "\" in\n"
            << printed;

    // Never saved: no file, so nothing to print rather than a made-up value.
    auto unsaved = make<ZNRDocument>();
    auto pageSet = ZNRMergePageSet::pageSet(unsaved.get(), 0, nullptr);
    for (const char* selector : fileTokens)
        EXPECT_EQ(pageSet->valueForMergeToken(tokenNamed(selector).get()), nullptr) << selector;
    // The display name is the one token here that still has a value without a file.
    EXPECT_EQ(pageSet->stringForMergeToken(tokenNamed("documentDisplayNameMergeToken").get()), "Untitled");
}

TEST(DocumentMergeTokens, TheIconIsTheImageNamedForDocuments) {
    auto token = tokenNamed("documentIconMergeToken");
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->valueClassName(), ZNRValueClassNameImage);
    auto document = make<ZNRDocument>();
    auto pageSet = ZNRMergePageSet::pageSet(document.get(), 0, nullptr);
    EXPECT_EQ(pageSet->valueForMergeToken(token.get()), nullptr) << "no icon, no value";
    auto icon = make<Image>();
    icon->setSize({16, 16});
    ASSERT_TRUE(icon->setName(ZNRDocumentIconName));
    // The same page set gave null a moment ago, so an absent icon must not be remembered.
    EXPECT_EQ(pageSet->valueForMergeToken(token.get()).get(), icon.get());
    // Images are found by name alone, so the name is given up here to keep later tests from
    // finding this icon.
    icon->setName("");
}
