// Address labels made as a person makes them in the real program on a
// private X server: a label document (one text box, tinted so the test can
// find it, holding a contact's name and city tokens) is opened, a folder of
// 38 address cards is dropped from a file manager (another X client
// speaking XDND), the Person entity clicked in the model inspector that
// comes forward makes the master group, and the group dragged from the
// inspector's list onto the label turns it into a matrix. File > Merge
// Print... then prints sheets of labels: every contact once, many a page.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ScreenReading.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int labelsScreenWidth = 1280, labelsScreenHeight = 1024;
constexpr int labelsContacts = 38;
// The label's tint, light enough for its black text to read.
constexpr std::uint32_t labelsTint = 0xFFE699;

std::string contactName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Contact %02d", number);
    return name;
}

// One card a file, as an address book folder keeps them.
void writeCards(const fs::path& folder) {
    fs::create_directories(folder);
    for (int number = 1; number <= labelsContacts; ++number) {
        char street[48];
        std::snprintf(street, sizeof street, "%d Harbour Road", number);
        std::ofstream(folder / (contactName(number) + ".vcf"))
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" << contactName(number) << ";;;;\r\nFN:" << contactName(number)
            << "\r\nADR;TYPE=HOME:;;" << street << ";Galway;;;Ireland\r\nEND:VCARD\r\n";
    }
}

// What the program published last, for a failure to show what it found.
std::string labelsPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A letter page with one label near its top left: the person's name, a
// line break, the city; a tinted fill marks where it lies on the screen.
bool writeLabelDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    auto label = ns::make<ZNRParagraphText>();
    auto text = ns::MutableAttributedString::with("");
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(
                                     ZNRDatabaseMergeToken::databaseMergeToken("Person", "displayName",
                                                                               ZNRValueClassNameString)
                                         .get())
                                     .get());
    text->appendAttributedString(ns::AttributedString::with("\n").get());
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(
                                     ZNRDatabaseMergeToken::databaseMergeToken("Person", "city",
                                                                               ZNRValueClassNameString)
                                         .get())
                                     .get());
    label->setAttributedString(text.get());
    label->setAutosizeToText(false);
    label->setBounds({{72, 600}, {216, 72}});
    label->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithDeviceRed(0xFF / 255.0, 0xE6 / 255.0, 0x99 / 255.0, 1).get())});
    document->firstPage()->addGraphic(label.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

} // namespace

TEST(AddressLabelsOnTheDisplay, AGroupDroppedOnALabelMakesASheetOfLabelsAndEveryContactPrintsOnce) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(labelsScreenWidth, labelsScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-address-labels-");
    fs::remove_all(home);
    const fs::path cards = home / "Dropped" / "Contacts";
    writeCards(cards);
    ASSERT_TRUE(writeLabelDocument(home / "Labels.qvdoc"));
    const char* shots = std::getenv("QUIVERA_ADDRESS_LABELS_SHOTS");
    const fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };
    const std::string inspector = "Database Model Inspector";

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Labels.qvdoc").string()})));
    const published_views::Views& views = program.views();
    std::optional<Frame> document = views.waitForControl("Labels.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(document) << "no page shows";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";
    auto labels = [&] { return xvfb::colourBoxes(client, *document, labelsTint, 6); };
    std::vector<xvfb::ColourBox> shown;
    ASSERT_TRUE(waitFor([&] { return (shown = labels()).size() == 1; }, 20)) << "the label is not shown";
    const xvfb::ColourBox label = shown.front();

    // The folder dropped by another program on the page below the label.
    ASSERT_TRUE(xdnd::dropAt(server.name(), document->x + document->width / 2, label.bottom + 250,
                             {{"text/uri-list", xdnd::fileURI(cards.string()) + "\r\n"}}, &error))
        << error;
    // Person, an entity of the browser in the model inspector that comes forward: the master group.
    std::optional<Frame> person = views.waitForPart(inspector, "NSMatrix", "Person", 30);
    ASSERT_TRUE(person) << "the dropped folder brought no model inspector forward with a Person entity\n"
                        << labelsPublished(views);
    published_views::clickIn(client, *person);
    std::optional<published_views::Control> groups;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        groups = views.control(inspector, "KLTCustomMatrix");
        return groups && !groups->parts.empty() && groups->value == groups->parts.front().name;
    })) << "no master group listed and chosen\n" << labelsPublished(views);
    shoot("labels-1-master.png");

    // The group's row dragged onto the label: a matrix of labels fills the
    // page's width and height, each cell a label's copy.
    const Frame group = groups->parts.front().frame;
    published_views::drag(client, {group.x + 12, published_views::middle(group).second},
                          {(label.left + label.right) / 2, (label.top + label.bottom) / 2});
    // Cells touch, so the tint is one area: it must reach well past the label.
    auto grown = [&] {
        for (const xvfb::ColourBox& box : labels())
            if (box.right - box.left > (label.right - label.left) * 3 / 2 &&
                box.bottom - box.top > (label.bottom - label.top) * 3 / 2)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor(grown, 20)) << "the label did not become a matrix of several rows and columns";
    shoot("labels-2-matrix.png");

    ASSERT_TRUE(chooseMergePrint(client, views, "labels")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    const int pages = testsupport::pdfPageCount(pdf->string());
    std::string all;
    for (int page = 1; page <= pages; ++page)
        for (const auto& line : testsupport::pdfPageLines(pdf->string(), page)) all += line + "\n";
    if (shots) std::cout << "labels printed on " << pages << " pages:\n" << all << std::endl;
    // A sheet holds many labels: far fewer pages than contacts.
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, labelsContacts / 4) << all;
    for (int number = 1; number <= labelsContacts; ++number) {
        const std::string name = contactName(number);
        const std::size_t first = all.find(name);
        EXPECT_TRUE(first != std::string::npos && all.find(name, first + 1) == std::string::npos)
            << name << " is not printed once in\n" << all;
    }
    EXPECT_NE(all.find("Galway"), std::string::npos) << all;
    if (!shots) program.endAndRemove(home);
}
