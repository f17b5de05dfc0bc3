// The program itself, run headless as a person runs it: it opens the
// document given on the command line, prints what it loaded and quits.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

namespace {

std::string run(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    *status = pipe ? pclose(pipe) : -1;
    return output;
}

TEST(QuiveraProgram, HeadlessItPrintsTheDocumentsItOpenedAndQuits) {
    auto folder = std::filesystem::temp_directory_path() / ("quivera-program-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "home");
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    document->pageAtIndex(1)->addGraphic(rectangle.get());
    std::string path = (folder / "Two Pages.qvdoc").string();
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));

    int status = 0;
    std::string output = run("QUIVERA_HEADLESS=1 QUIVERA_HOME='" + (folder / "home").string() + "' '" QUIVERA_PROGRAM
                             "' '" + path + "' 2>/dev/null",
                             &status);
    EXPECT_EQ(status, 0);
    // A first launch: the document given, then the welcome document.
    EXPECT_NE(output.find("Two Pages.qvdoc: 2 pages, 1 graphics\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Welcome.qvdoc: 1 pages, 3 graphics\n"), std::string::npos) << output;
    std::filesystem::remove_all(folder);
}

} // namespace
