// The program itself, run headless as a person runs it: it opens the
// documents given on the command line, prints what it loaded and quits; a
// document that will not open is one line on standard error, not a hang.
// And the samples it ships show what the program makes, and print it.
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Font.h"
#include "foundation/files/Bundle.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Runs the built program headless through a shell and compares its output, error lines and exit
// status with what the given documents and preferences should produce. The tests make real
// document packages with the engine, damage or rename some, and launch the program with a
// temporary home folder so that the user's own settings play no part. A second group stays in this
// process: it loads the shipped sample documents, prints them to PDF and inspects the resulting
// pages for ink, styled text, tables and merge tokens. Folders carry the process number, so runs
// side by side do not collide.
std::string run(const std::string& command, int* status) {
    std::string output;
    // The pipe carries standard output alone; a command that wants its errors must redirect them
    // itself. The status is what pclose returns, a wait status rather than a plain exit code, so
    // callers compare it with zero. It is -1 when the pipe could not be opened.
    FILE* pipe = popen(command.c_str(), "r");
    // A line longer than 511 characters arrives in several pieces, which the loop joins again.
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    *status = pipe ? pclose(pipe) : -1;
    return output;
}

TEST(QuiveraProgram, HeadlessItPrintsTheDocumentsItOpenedAndQuits) {
    auto folder = std::filesystem::temp_directory_path() / ("quivera-program-" + std::to_string(getpid()));
    // The home folder starts empty, which is what makes this a first launch and brings up the
    // welcome document.
    std::filesystem::create_directories(folder / "home");
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    // A new document already has one page, so this makes the two pages the report must count.
    document->addPage();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    document->pageAtIndex(1)->addGraphic(rectangle.get());
    std::string path = (folder / "Two Pages.qvdoc").string();
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, nullptr));

    int status = 0;
    // The paths stand in single quotes because the document's name contains a space, which the
    // shell would otherwise split into two arguments.
    std::string output = run("QUIVERA_HEADLESS=1 QUIVERA_HOME='" + (folder / "home").string() + "' '" QUIVERA_PROGRAM
                             "' '" + path + "' 2>/dev/null",
                             &status);
    EXPECT_EQ(status, 0);
    // A first launch: the document given, then the welcome document.
    EXPECT_NE(output.find("Two Pages.qvdoc: 2 pages, 1 graphics\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Welcome.qvdoc: 1 pages, 9 graphics\n"), std::string::npos) << output;
    std::filesystem::remove_all(folder);
}

// The welcome document named on the command line as a person in its folder
// names it: the first launch's own opening of it finds it open already.
TEST(QuiveraProgram, AtAFirstLaunchTheWelcomeDocumentNamedFromItsFolderOpensOnce) {
    auto home = std::filesystem::temp_directory_path() / ("quivera-welcome-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // Steps up two levels from the program file: a program at a/b/c has its samples in
    // a/Resources/SampleDocuments.
    const std::filesystem::path samples =
        std::filesystem::path(QUIVERA_PROGRAM).parent_path().parent_path() / "Resources/SampleDocuments";
    ASSERT_TRUE(std::filesystem::exists(samples / "Welcome.qvdoc")) << samples;
    int status = 0;
    // The folder change happens in the child shell, so this process keeps its own working
    // directory, and the "&&" stops the launch if the change fails. The document is then named by
    // a relative path, which the program must match with the full path it opens itself.
    std::string output = run("cd '" + samples.string() + "' && QUIVERA_HEADLESS=1 QUIVERA_HOME='" + home.string() +
                                 "' '" QUIVERA_PROGRAM "' Welcome.qvdoc 2>/dev/null",
                             &status);
    EXPECT_EQ(status, 0);
    std::size_t welcomes = 0;
    // Each search starts one character past the last match, so every report line for the document
    // is counted; a second opening would make this two.
    for (std::size_t at = output.find("Welcome.qvdoc:"); at != std::string::npos;
         at = output.find("Welcome.qvdoc:", at + 1))
        ++welcomes;
    EXPECT_EQ(welcomes, 1u) << output;
    std::filesystem::remove_all(home);
}

// Provides a folder with a valid one-page document and an empty home, and launches the program
// there while keeping its two output streams apart. Names passed to its helpers are relative to
// that folder, which the teardown deletes with everything in it.
class HeadlessProgram : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("quivera-headless-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "home");
        ns::Ref<ZNRDocument> good = ns::make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(good.get(), path("Good.qvdoc"), nullptr));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Creates the parent folders first, so that writing "Damaged.qvdoc/Info.plist" also makes the
    // package folder. The stream is a temporary that closes at the end of its statement, so the
    // bytes are in the file before a launch reads them.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // Returns the raw bytes, or an empty string when the file cannot be opened.
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A later launch (the welcome document is seen), so only what is named opens.
    std::string launch(const std::vector<std::string>& documents, int* status, std::string* errors) {
        // Made again on each launch, because a test may have deleted the whole home folder
        // beforehand.
        std::filesystem::create_directories(folder_ / "home/Library/Preferences");
        std::string command = "QUIVERA_HEADLESS=1 QUIVERA_HOME='" + (folder_ / "home").string() + "' '" +
                              QUIVERA_PROGRAM "' -LastUsedVersion seen";
        for (const auto& document : documents)
            command += " '" + document + "'";
        // Errors go to a file while standard output comes back through the pipe. The file is read
        // after run returns, when the program has ended and written everything.
        std::string output = run(command + " 2>'" + path("errors.txt") + "'", status);
        *errors = read("errors.txt");
        return output;
    }

    std::filesystem::path folder_;
};

// The program's own report lines; a sanitizer build adds its summaries.
std::vector<std::string> reportLines(const std::string& errors) {
    // Lines that mention a trace are kept as well, so an unexpected trace raises the count and
    // fails the tests that compare it.
    std::vector<std::string> reports;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("quivera: ") || line.find(" trace") != std::string::npos) reports.push_back(line);
    return reports;
}

TEST_F(HeadlessProgram, EachDocumentThatWillNotOpenIsOneLineOnStandardErrorAndTheOthersStillOpen) {
    // Both parts are read from the valid package so that the broken ones differ from it in one
    // respect: Damaged has a good Info.plist with half an archive, and InfoOnly has no archive at
    // all.
    std::string goodContents = read("Good.qvdoc/Contents.archive");
    std::string goodInfo = read("Good.qvdoc/Info.plist");
    std::filesystem::create_directories(folder_ / "Folder");
    std::filesystem::create_directories(folder_ / "Empty.qvdoc");
    write("Text.qvdoc", "just some text\n");
    write("Damaged.qvdoc/Info.plist", goodInfo);
    write("Damaged.qvdoc/Contents.archive", goodContents.substr(0, goodContents.size() / 2));
    write("InfoOnly.qvdoc/Info.plist", goodInfo);
    struct Case {
        const char* document;
        const char* reason;
    };
    // The order matters: report number i is compared with case number i, so the program must
    // report failures in the order of its arguments.
    const Case cases[] = {
        {"Missing.qvdoc", "does not exist"},
        {"Folder", "not a document package"},
        {"Empty.qvdoc", "not a document package"},
        {"Text.qvdoc", "not a document package"},
        {"Damaged.qvdoc", "damaged"},
        {"InfoOnly.qvdoc", "cannot be read"},
    };
    // One launch with every bad document around a good one (each launch of a
    // sanitizer build takes seconds).
    std::vector<std::string> documents;
    for (const auto& c : cases) documents.push_back(path(c.document));
    // The valid document goes in as the fourth argument, with three bad ones before it and three
    // after. It adds no report, so the indexes of the reports still match the cases.
    documents.insert(documents.begin() + 3, path("Good.qvdoc"));
    int status = 0;
    std::string errors;
    std::string output = launch(documents, &status, &errors);
    // One document that fails is enough for a failing status, even though another one opened.
    EXPECT_NE(status, 0);
    EXPECT_EQ(output, "Good.qvdoc: 1 pages, 0 graphics\n");
    std::vector<std::string> reports = reportLines(errors);
    ASSERT_EQ(reports.size(), std::size(cases)) << errors;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_TRUE(reports[i].starts_with("quivera: cannot open " + path(cases[i].document) + ": ")) << reports[i];
        EXPECT_NE(reports[i].find(cases[i].reason), std::string::npos) << reports[i];
    }
    // The good document alone: success, and nothing of ours on standard error (no trace line either).
    EXPECT_EQ(launch({path("Good.qvdoc")}, &status, &errors), "Good.qvdoc: 1 pages, 0 graphics\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reportLines(errors).empty()) << errors;
}

TEST_F(HeadlessProgram, ControlCharactersInNamesAreWrittenAsEscapes) {
    // The literal is split because a hexadecimal escape takes every hex digit that follows, so
    // "\x9b" would swallow the "31". The bytes C2 9B are the UTF-8 form of the control character
    // U+009B.
    const std::string name = "Evil\n\x1b]0;owned\x07\xc2\x9b"
                             "31m.qvdoc";
    // The valid document is renamed, so this name reaches standard output, while the missing one
    // below reaches standard error; both streams are checked.
    std::filesystem::rename(folder_ / "Good.qvdoc", folder_ / name);
    int status = 0;
    std::string errors;
    std::string output = launch({path(name), path("Gone\x1b[2J.qvdoc")}, &status, &errors);
    EXPECT_EQ(output, "Evil\\n\\x1b]0;owned\\x07\\u009b31m.qvdoc: 1 pages, 0 graphics\n");
    std::vector<std::string> reports = reportLines(errors);
    ASSERT_EQ(reports.size(), 1u) << errors;
    EXPECT_EQ(reports[0].find('\x1b'), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("Gone\\x1b[2J.qvdoc"), std::string::npos) << reports[0];
}

// Saved preferences, window frames and toolbar state another program or a
// crash left as garbage: each is set aside with one line saying what and why,
// the default stands in, and the program still opens what it is given.
TEST_F(HeadlessProgram, GarbageInThePreferencesFileIsIgnoredWithALineAndTheDefaultUsed) {
    // The header is shared by the malformed files too, so the truncated one breaks off inside its
    // dictionary and not at the start.
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    auto preferences = [&](const std::string& entries) { return header + "<dict>" + entries + "</dict></plist>\n"; };
    const std::string toolbar = "<key>NSToolbar Configuration QuiveraDocumentToolbar</key>";
    const std::string inspector = "<key>NSWindow Frame QVInspectorPanel</key>";
    struct Case {
        const char* what;
        std::string file;
        const char* line;
    };
    // The number 1e39 exceeds the largest single-precision float, about 3.4e38, and -400 is a
    // negative size. Each expected line is a fragment, searched for anywhere in the error output.
    const Case cases[] = {
        {"a truncated file", header + "<dict><key>startupOpenToolBox</key><tr", "is unreadable"},
        {"a file that is not a dictionary", header + "<array><string>x</string></array></plist>\n",
         "it does not hold a dictionary"},
        {"a preference of the wrong type", preferences("<key>startupOpenPreviousDocuments</key><dict/>"),
         "The preference startupOpenPreviousDocuments holds a dictionary where a number is expected"},
        {"a saved frame that is not text", preferences(inspector + "<array/>"),
         "The saved frame of the window QVInspectorPanel is ignored (it is not text)"},
        {"a saved frame of negative and huge sizes", preferences(inspector + "<string>10 10 -400 1e39</string>"),
         "The saved frame of the window QVInspectorPanel is ignored"},
        {"a toolbar configuration that is not a dictionary", preferences(toolbar + "<string>big</string>"),
         "The saved configuration of the toolbar QuiveraDocumentToolbar is ignored (it is not a dictionary)"},
        {"a toolbar naming only unknown items",
         preferences(toolbar + "<dict><key>TB Item Identifiers</key><array><string>NoSuchItem</string></array></dict>"),
         "The saved items of the toolbar QuiveraDocumentToolbar are ignored (none of them is known)"},
        {"a toolbar size mode out of range",
         preferences(toolbar + "<dict><key>TB Size Mode</key><integer>-7</integer></dict>"),
         "The saved TB Size Mode of the toolbar QuiveraDocumentToolbar is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The home is deleted before each case, so nothing a previous launch saved can stand in
        // for the preferences under test.
        std::filesystem::remove_all(folder_ / "home");
        write("home/.config/Quivera/org.quivera.Quivera.plist", c.file);
        int status = 0;
        std::string errors;
        // The same report as with clean preferences shows that the bad entry did not stop the
        // document from opening.
        EXPECT_EQ(launch({path("Good.qvdoc")}, &status, &errors), "Good.qvdoc: 1 pages, 0 graphics\n") << errors;
        EXPECT_EQ(status, 0);
        EXPECT_NE(errors.find(c.line), std::string::npos) << errors;
    }
}

// Printed, each sample page carries ink: its graphics have strokes and fills.
TEST(SampleDocuments, EveryPagePrintsVisibly) {
    std::vector<std::string> samples =
        ns::Bundle::mainBundle()->pathsForResourcesOfType("qvdoc", "SampleDocuments");
    ASSERT_GE(samples.size(), 2u);
    auto folder = std::filesystem::temp_directory_path() / ("quivera-samples-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& sample : samples) {
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        std::string error;
        ASSERT_TRUE(ZNRDocumentPackage::read(document.get(), sample, &error)) << error;
        std::string pdf = (folder / "sample.pdf").string();
        ASSERT_EQ(ZNRPrintDocumentToPDFFile(document.get(), pdf, &error), ZNRMergePrinter::Result::printed)
            << error;
        // Pages count from 1, as pdftoppm expects, and the PDF is rendered one page at a time. At
        // 18 dots per inch, a pixel covers 4 by 4 points, which keeps the images small.
        for (std::size_t page = 1; page <= document->numberOfPages(); ++page) {
            // The page as 8-bit grey pixels; white is 255.
            std::string pgm = testsupport::commandOutput("pdftoppm -gray -r 18 -f " + std::to_string(page) +
                                                         " -l " + std::to_string(page) + " '" + pdf + "'");
            // Skips the three header lines of the image: format, size and maximum value. The first
            // search starts at 0, later ones just past the last newline. For "P5", "149 211" and
            // "255" the newlines are at 2, 10 and 14, so the pixels begin at 15. A missing newline
            // ends the loop before npos + 1 can wrap to 0.
            std::size_t header = 0;
            for (int line = 0; line < 3 && header != std::string::npos; ++line)
                header = pgm.find('\n', header + !!line);
            ASSERT_NE(header, std::string::npos) << "no page image for " << sample;
            std::string pixels = pgm.substr(header + 1);
            std::size_t inked = std::count_if(pixels.begin(), pixels.end(), [](char grey) {
                // Where char is signed, white (255) would read as -1 and count as ink, so the
                // value is made unsigned before the comparison. Pale greys from 200 up are not
                // counted.
                return static_cast<unsigned char>(grey) < 200;
            });
            EXPECT_GT(inked, 20u) << sample << " page " << page << " prints blank";
        }
    }
    std::filesystem::remove_all(folder);
}

// Each sample shows a newcomer text in more than one font and size, a
// table and merge tokens, and its headline prints as text.
TEST(SampleDocuments, ShowStyledTextATableAndTokens) {
    auto folder = std::filesystem::temp_directory_path() / ("quivera-sample-text-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::pair<const char*, const char*> samples[] = {{"Welcome", "Welcome to Quivera"},
                                                           {"Poster", "Summer Fair"}};
    for (const auto& [name, headline] : samples) {
        SCOPED_TRACE(name);
        std::optional<std::string> path = ns::Bundle::mainBundle()->pathForResource(name, "qvdoc", "SampleDocuments");
        ASSERT_TRUE(path);
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        std::string error;
        ASSERT_TRUE(ZNRDocumentPackage::read(document.get(), *path, &error)) << error;
        // Holds the distinct font descriptions of the whole document, so the same face in two
        // sizes counts twice when its description tells them apart.
        std::set<std::string> fonts;
        bool table = false, tokens = false;
        for (const auto& page : document->pages())
            for (const auto& graphic : page->allGraphics()) {
                // Tables are noted before the next check, which skips every graphic that is not
                // paragraph text.
                table = table || ns::dynamicCast<ZNRTable>(graphic.get());
                auto* text = ns::dynamicCast<ZNRParagraphText>(graphic.get());
                if (!text || !text->attributedString()) continue;
                ns::AttributedString* string = text->attributedString();
                // Looks at each character in turn, so even a font or token that covers a single
                // character is found.
                for (std::size_t at = 0; at < string->length(); ++at) {
                    if (auto* font = ns::dynamicCast<ns::Font>(string->attributeAtIndex(ns::NSFontAttributeName, at)))
                        fonts.insert(font->description());
                    tokens = tokens || string->attributeAtIndex(KLTMergeTokenAttributeName, at);
                }
            }
        EXPECT_GE(fonts.size(), 3u) << "styled text: faces and sizes";
        EXPECT_TRUE(table);
        EXPECT_TRUE(tokens);
        std::string pdf = (folder / "sample.pdf").string();
        ASSERT_EQ(ZNRPrintDocumentToPDFFile(document.get(), pdf, &error), ZNRMergePrinter::Result::printed) << error;
        // The headline is looked for in the text extracted from the first page, so it would not be
        // found if it had been drawn merely as shapes.
        EXPECT_NE(testsupport::pdfPageText(pdf, 1).find(headline), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
