/*
 * Runs the importer's command-line driver as a separate process on packages written to a scratch
 * folder, and checks its exit status, its error text and the property list it prints. Each test
 * writes its packages, passes their paths to runDriver and hands the captured output to parsed,
 * which yields a dictionary keyed by package path. The expected statuses are 0 when every package
 * was imported, 1 when some failed but the rest are still reported, and 2 when there is no
 * importer or no document to work with.
 */
#include "DocumentPackage.h"

#include "foundation/values/Array.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct DriverRun {
    // Stays -1 when the command did not exit normally, a value that no real exit status can have.
    int status = -1;
    std::string output, errors;
};

// The command line goes through a shell, so each argument is put in single quotes and a quote
// inside it is closed, escaped and reopened: it's becomes 'it'\''s'. An empty text becomes '' and
// so still counts as an argument.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that is missing or empty gives an empty string, not an error.
std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

DriverRun runDriver(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
    std::string command = quoted(QUIVERA_MDIMPORT);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    // Each run overwrites both files, so a second run in the same folder doesn't see the first
    // one's output.
    command += " >" + quoted(folder / "stdout") + " 2>" + quoted(folder / "stderr");
    DriverRun run;
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code, so it has to be unpacked before it can be
    // compared with 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = contents(folder / "stdout");
    run.errors = contents(folder / "stderr");
    return run;
}

// Returns null when the output is no dictionary, so callers assert the result before using it. The
// span only points into output and copies nothing.
ns::Ref<ns::Dictionary> parsed(const std::string& output) {
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(output.data()), output.size());
    ns::PropertyListFormat format{};
    auto result = ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(bytes, &format));
    EXPECT_EQ(format, ns::PropertyListFormat::XML);
    return result;
}

TEST(Driver, ImportsEachPackageAndReportsTheBadOneAndGoesOn) {
    ScratchFolder folder;
    const std::string brochure = writeDocumentPackage(
        folder, "Brochure.qvdoc",
        dictionary({{"ZNRDocumentDescription", ns::String::with("Spring brochure")},
                    {"ZNRDocumentLastSavedBy", ns::String::with("Ada")},
                    {"ZNRDocumentNumberOfPages", ns::Number::withInt(4)},
                    {"ZNRDocumentPaperSize", ns::String::with("{595, 842}")},
                    {"notes", ns::String::with("Check the fold")}}),
        ns::PropertyListFormat::Binary);
    const std::string letter = writeDocumentPackage(
        folder, "Letter.qvdoc", dictionary({{"ZNRDocumentNumberOfPages", ns::String::with("1")}}),
        ns::PropertyListFormat::XML);
    const std::string broken = folder.write("Broken.qvdoc/Info.plist", "<plist><dict><key>");

    // The broken package stands between the two good ones, so finding the letter in the report
    // shows that the driver went on after the failure.
    DriverRun run = runDriver(folder, {brochure, broken, letter});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(folder / "Broken.qvdoc"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Brochure"), std::string::npos) << run.errors;

    auto documents = parsed(run.output);
    ASSERT_TRUE(documents) << run.output;
    EXPECT_EQ(documents->count(), 2u);
    // Attributes set to the null object are cleared by the index, so they are not shown.
    auto expectedBrochure = dictionary({{"kMDItemDescription", ns::String::with("Spring brochure")},
                                        {"kMDItemAuthors", ns::make<ns::Array>(ns::Array::Storage{ns::String::with("Ada")})},
                                        {"kMDItemNumberOfPages", ns::Number::withInt(4)},
                                        {"kMDItemPageWidth", ns::Number::withDouble(595)},
                                        {"kMDItemPageHeight", ns::Number::withDouble(842)},
                                        {"com_quivera_quivera_qvdoc_notes", ns::String::with("Check the fold")}});
    auto* brochureAttributes = documents->objectForKey(brochure);
    ASSERT_TRUE(brochureAttributes);
    // Compares whole dictionaries, so an unexpected extra attribute fails as well. The single
    // author has become an array, and the paper size {595, 842} has been split into a width and a
    // height.
    EXPECT_TRUE(brochureAttributes->isEqual(expectedBrochure)) << brochureAttributes->description();
    auto* letterAttributes = documents->objectForKey(letter);
    ASSERT_TRUE(letterAttributes);
    // The page count was written as the text "1" and must come out as a number.
    EXPECT_TRUE(letterAttributes->isEqual(dictionary({{"kMDItemNumberOfPages", ns::Number::withInt(1)}})))
        << letterAttributes->description();

    run = runDriver(folder, {letter, brochure});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// Python's plistlib (expat underneath) reads the report: it is well-formed XML.
bool plistlibLoads(const ScratchFolder& folder, const std::string& output) {
    folder.write("report.plist", output);
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    std::string script = std::string(source ? source : "..") + "/tests/fixtures/plist/make_fixtures.py";
    const std::string report = folder / "report.plist";
    const std::string command = "python3 '" + script + "' --load '" + report + "' >/dev/null 2>&1";
    // The script's output is thrown away; only its exit status tells whether the report was read.
    return std::system(command.c_str()) == 0;
}

// Each level of "notes" holds the next one twice: 44 objects standing for 2^40.
std::string sharedInfoPlist() {
    std::string bytes = "bplist00";
    std::string offsets;
    // Notes where the object starts before appending it. Offsets are kept in one byte each, so the
    // objects must stay below 256 bytes; here they end at 8 + 3 + 6 + 40 × 3 + 2 = 139.
    auto object = [&](std::string body) {
        offsets += static_cast<char>(bytes.size());
        bytes += body;
    };
    object(std::string("\xD1\x01\x02", 3)); // {notes: levels}
    object("\x55notes");
    // Objects are numbered in the order they are added: 0 is the dictionary, 1 the key, 2 to 41
    // the arrays and 42 the number. Array i is object i + 2 and names object i + 3 twice, so the
    // last one points at the number. That makes the count of 43 below.
    for (int i = 0; i < 40; ++i) object({'\xA2', static_cast<char>(i + 3), static_cast<char>(i + 3)});
    object(std::string("\x10\x00", 2));
    const char table = static_cast<char>(bytes.size());
    bytes += offsets;
    // The length is given explicitly because a literal with zero bytes would otherwise end at the
    // first one.
    bytes += std::string("\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0", 15) + static_cast<char>(43);
    bytes += std::string(15, '\0') + table; // top object 0, then the table's offset
    return bytes;
}

TEST(Driver, ReportStaysWellFormedAndEveryGoodPackageIsPrinted) {
    ScratchFolder folder;
    // The zero byte is added as a single character, since a literal would be cut off there.
    const std::string raw = std::string("nul[") + '\0' + "] bell[\x01] esc[\x1b] bad[\xff]";
    const std::string control = writeDocumentPackage(
        folder, "Control.qvdoc", dictionary({{"ZNRDocumentDescription", ns::String::with(raw)}}),
        ns::PropertyListFormat::Binary);
    const std::string letter = writeDocumentPackage(
        folder, "Letter.qvdoc", dictionary({{"ZNRDocumentNumberOfPages", ns::String::with("1")}}),
        ns::PropertyListFormat::XML);
    const std::string shared = folder.write("Shared.qvdoc/Info.plist", sharedInfoPlist());
    folder.write("Info.plist", "not a package");

    // The empty path and the shared package sit between the good ones, so both kinds of failure
    // must leave the letter's import intact.
    DriverRun run = runDriver(folder, {control, "", folder / "Shared.qvdoc", letter});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("an empty path names no package"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Shared.qvdoc: not imported"), std::string::npos) << run.errors;
    auto documents = parsed(run.output);
    ASSERT_TRUE(documents) << run.output;
    EXPECT_EQ(documents->count(), 2u);
    ASSERT_TRUE(documents->objectForKey(letter));
    auto* attributes = ns::dynamicCast<ns::Dictionary>(documents->objectForKey(control));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->objectForKey("kMDItemDescription")->description(),
              "nul[\xEF\xBF\xBD] bell[\xEF\xBF\xBD] esc[\xEF\xBF\xBD] bad[\xEF\xBF\xBD]");
    // Comes last because skipping leaves the test at once; the checks above have run by then even
    // without Python.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    EXPECT_TRUE(plistlibLoads(folder, run.output)) << run.output;
}

TEST(Driver, FailsClearlyWithoutAnImporterBundleOrDocuments) {
    ScratchFolder folder;
    DriverRun run = runDriver(folder, {"--importer", folder / "None.mdimporter", folder / "A.qvdoc"});
    // Status 2 rather than 1: without an importer no package is tried at all. The run without
    // arguments below ends the same way.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("None.mdimporter"), std::string::npos) << run.errors;
    EXPECT_EQ(runDriver(folder, {}).status, 2);
}

} // namespace
