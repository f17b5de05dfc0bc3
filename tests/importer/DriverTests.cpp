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
    int status = -1;
    std::string output, errors;
};

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

DriverRun runDriver(const TemporaryFolder& folder, const std::vector<std::string>& arguments) {
    std::string command = quoted(QUIVERA_MDIMPORT);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(folder / "stdout") + " 2>" + quoted(folder / "stderr");
    DriverRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = contents(folder / "stdout");
    run.errors = contents(folder / "stderr");
    return run;
}

ns::Ref<ns::Dictionary> parsed(const std::string& output) {
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(output.data()), output.size());
    ns::PropertyListFormat format{};
    auto result = ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(bytes, &format));
    EXPECT_EQ(format, ns::PropertyListFormat::XML);
    return result;
}

TEST(Driver, ImportsEachPackageAndReportsTheBadOneAndGoesOn) {
    TemporaryFolder folder;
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
    EXPECT_TRUE(brochureAttributes->isEqual(expectedBrochure)) << brochureAttributes->description();
    auto* letterAttributes = documents->objectForKey(letter);
    ASSERT_TRUE(letterAttributes);
    EXPECT_TRUE(letterAttributes->isEqual(dictionary({{"kMDItemNumberOfPages", ns::Number::withInt(1)}})))
        << letterAttributes->description();

    run = runDriver(folder, {letter, brochure});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

TEST(Driver, FailsClearlyWithoutAnImporterBundleOrDocuments) {
    TemporaryFolder folder;
    DriverRun run = runDriver(folder, {"--importer", folder / "None.mdimporter", folder / "A.qvdoc"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("None.mdimporter"), std::string::npos) << run.errors;
    EXPECT_EQ(runDriver(folder, {}).status, 2);
}

} // namespace
