// A text box made with the paragraph-text tool in the real program on a
// private X server: "t" picks the tool, a click and typing fill the box,
// Save keeps what is being typed, and the saved box is the engine's plain
// rectangle holding the text, which prints.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"

#include "appkit/AttributedString.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace ns;

namespace {

// The first text box of the document saved at `path`, or nil.
Ref<ZNRShape> savedTextBox(const std::filesystem::path& path, Ref<ZNRDocument>& document) {
    document = make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(document.get(), path.string(), &error)) return nullptr;
    for (const auto& graphic : document->pageAtIndex(0)->allGraphics())
        if (auto* box = dynamicCast<ZNRShape>(graphic.get()); box && box->attributedString()) return Ref<ZNRShape>(box);
    return nullptr;
}

} // namespace

TEST(TextBoxOnTheDisplay, TheTextToolsBoxIsAPlainRectangleThatIsSavedAndPrints) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-text-box-");
    auto documentPath = home / "Words.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({documentPath.string()})));
    std::optional<xvfb::Client::Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));

    // A click on the empty page gives it the keyboard; "t" picks the text tool.
    client.moveTo(window->x + 300, window->y + 420);
    client.click();
    client.tap("t");
    client.moveTo(window->x + 160, window->y + 240);
    client.click();
    client.sync();
    for (const char* key : {"P", "r", "i", "n", "t", "e", "d", "space", "w", "o", "r", "d", "s"}) {
        if (key[0] == 'P') {
            client.tapWith("Shift_L", "p");
        } else {
            client.tap(key);
        }
    }
    client.sync();
    std::string shot = std::getenv("QUIVERA_TEXT_BOX_SHOT") ? std::getenv("QUIVERA_TEXT_BOX_SHOT")
                                                           : (home / "text-box.png").string();

    // Save (Control stands for Command) while still typing: the text goes with it.
    const auto before = std::filesystem::last_write_time(documentPath / "Contents.archive");
    client.tapWith("Control_L", "s");
    client.sync();
    Ref<ZNRDocument> saved;
    Ref<ZNRShape> box;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            std::error_code ignored;
            auto now = std::filesystem::last_write_time(documentPath / "Contents.archive", ignored);
            if (ignored || now == before) return false;
            box = savedTextBox(documentPath, saved);
            return box && box->attributedString()->string() == "Printed words";
        },
        20))
        << "the typed text was not saved";
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->isa(), ZNRPlainRectangle::classObject());

    std::string pdf = (home / "Words.pdf").string();
    ASSERT_EQ(ZNRPrintDocumentToPDFFile(saved.get(), pdf, &error), ZNRMergePrinter::Result::printed) << error;
    EXPECT_NE(testsupport::pdfPageText(pdf, 1).find("Printed words"), std::string::npos)
        << testsupport::pdfPageText(pdf, 1);
    program.endAndRemove(home);
}
