#include "DocumentPackage.h"
#include "ImporterBundle.h"

#include "foundation/values/Array.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ns::Ref;

const char* const notesAttribute = "com_quivera_quivera_qvdoc_notes";

Ref<ns::Object> str(const char* text) { return ns::String::with(text); }
Ref<ns::Object> null() { return ns::Null::null(); }
Ref<ns::Object> integer(long long value) { return ns::Number::withInt(value); }
Ref<ns::Object> real(double value) { return ns::Number::withDouble(value); }
Ref<ns::Object> array(std::initializer_list<Ref<ns::Object>> items) { return ns::make<ns::Array>(ns::Array::Storage(items)); }

struct Expected {
    Ref<ns::Object> description, authors, pages, width, height, notes;
};

struct MappingCase {
    const char* name;
    Ref<ns::Dictionary> info;
    Expected expected;
};

std::vector<MappingCase> mappingCases() {
    return {
        {"all five keys",
         dictionary({{"ZNRDocumentDescription", str("Spring brochure")},
                     {"ZNRDocumentLastSavedBy", str("Ada Lovelace")},
                     {"ZNRDocumentNumberOfPages", integer(12)},
                     {"ZNRDocumentPaperSize", str("{595, 842}")},
                     {"notes", str("Proof before printing")}}),
         {str("Spring brochure"), array({str("Ada Lovelace")}), integer(12), real(595), real(842),
          str("Proof before printing")}},
        {"none of the five keys",
         dictionary({{"ZNRDocumentVersion", integer(3)}}),
         {null(), null(), null(), null(), null(), null()}},
        {"empty description and author",
         dictionary({{"ZNRDocumentDescription", str("")}, {"ZNRDocumentLastSavedBy", str("")}}),
         {null(), array({str("")}), null(), null(), null(), null()}},
        {"page count as text, fractional paper size",
         dictionary({{"ZNRDocumentNumberOfPages", str("12")}, {"ZNRDocumentPaperSize", str("{612.5, 792.25}")}}),
         {null(), null(), integer(12), real(612.5), real(792.25), null()}},
        {"page count as a real number",
         dictionary({{"ZNRDocumentNumberOfPages", real(3.75)}}),
         {null(), null(), integer(3), null(), null(), null()}},
        {"page count text that is not a number",
         dictionary({{"ZNRDocumentNumberOfPages", str("many")}}),
         {null(), null(), integer(0), null(), null(), null()}},
        {"paper size that does not parse",
         dictionary({{"ZNRDocumentPaperSize", str("US letter")}}),
         {null(), null(), null(), real(0), real(0), null()}},
        {"wrongly typed values count as missing",
         dictionary({{"ZNRDocumentDescription", integer(7)},
                     {"ZNRDocumentLastSavedBy", array({str("Ada")})},
                     {"ZNRDocumentNumberOfPages", array({integer(2)})},
                     {"ZNRDocumentPaperSize", integer(595)}}),
         {null(), null(), null(), null(), null(), null()}},
        {"notes of any type, unchanged",
         dictionary({{"notes", dictionary({{"reviewed", ns::Number::yes()}, {"by", array({str("Ada")})}})}}),
         {null(), null(), null(), null(), null(),
          dictionary({{"reviewed", ns::Number::yes()}, {"by", array({str("Ada")})}})}},
    };
}

void expectAttribute(const ns::Dictionary* attributes, std::string_view key, const Ref<ns::Object>& expected,
                     const std::string& where) {
    ns::Object* actual = attributes->objectForKey(key);
    ASSERT_TRUE(actual) << where << ": " << key << " not set";
    EXPECT_TRUE(actual->isEqual(expected)) << where << ": " << key << " is " << actual->description()
                                           << ", expected " << expected->description();
}

class ImportMapping : public ::testing::TestWithParam<ns::PropertyListFormat> {};

TEST_P(ImportMapping, SetsAllSixAttributesFromTheFiveKeys) {
    ImporterBundle bundle;
    ImporterInstance* importer = bundle.makeImporter();
    ASSERT_TRUE(importer);
    ScratchFolder folder;
    for (const MappingCase& c : mappingCases()) {
        const std::string package = writeDocumentPackage(folder, std::string(c.name) + ".qvdoc", c.info, GetParam());
        auto attributes = ns::make<ns::MutableDictionary>();
        ASSERT_TRUE(importer->interface->ImporterImportData(importer, attributes, ns::String::with("com.quivera.quivera.qvdoc"),
                                                            ns::String::with(package)))
            << c.name;
        EXPECT_EQ(attributes->count(), 6u) << c.name;
        expectAttribute(attributes, ns::kMDItemDescription, c.expected.description, c.name);
        expectAttribute(attributes, ns::kMDItemAuthors, c.expected.authors, c.name);
        expectAttribute(attributes, ns::kMDItemNumberOfPages, c.expected.pages, c.name);
        expectAttribute(attributes, ns::kMDItemPageWidth, c.expected.width, c.name);
        expectAttribute(attributes, ns::kMDItemPageHeight, c.expected.height, c.name);
        expectAttribute(attributes, notesAttribute, c.expected.notes, c.name);
    }
    bundle.release()(importer);
}

INSTANTIATE_TEST_SUITE_P(Forms, ImportMapping,
                         ::testing::Values(ns::PropertyListFormat::XML, ns::PropertyListFormat::Binary),
                         [](const auto& info) { return info.param == ns::PropertyListFormat::XML ? "XML" : "Binary"; });

TEST(Import, StoresAnIntegerPageCountAndFloatPageSizes) {
    ImporterBundle bundle;
    ScratchFolder folder;
    const std::string package = writeDocumentPackage(
        folder, "Kinds.qvdoc",
        dictionary({{"ZNRDocumentNumberOfPages", real(2.0)}, {"ZNRDocumentPaperSize", str("{595, 842}")}}),
        ns::PropertyListFormat::XML);
    auto attributes = ns::make<ns::MutableDictionary>();
    ASSERT_TRUE(bundle.getMetadataForFile()(nullptr, attributes, nullptr, ns::String::with(package)));
    auto* pages = ns::dynamicCast<ns::Number>(attributes->objectForKey(ns::kMDItemNumberOfPages));
    auto* width = ns::dynamicCast<ns::Number>(attributes->objectForKey(ns::kMDItemPageWidth));
    ASSERT_TRUE(pages && width);
    EXPECT_EQ(pages->kind(), ns::Number::Kind::Signed);
    EXPECT_EQ(width->kind(), ns::Number::Kind::Float);
}

// Without a readable Info.plist dictionary the importer answers FALSE and
// leaves every attribute the server passed in as it was.
TEST(Import, LeavesAttributesAloneWhenThePackageCannotBeRead) {
    ImporterBundle bundle;
    ScratchFolder folder;
    ::mkdir((folder / "NoInfo.qvdoc").c_str(), 0755);
    folder.write("Garbage.qvdoc/Info.plist", "\xFF\xFE not a property list");
    folder.write("Truncated.qvdoc/Info.plist", "bplist00\xD4\x01\x02\x03");
    folder.write("Cut.qvdoc/Info.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>notes</key>");
    folder.write("Array.qvdoc/Info.plist", "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    ::mkdir((folder / "FolderInfo.qvdoc").c_str(), 0755);
    ::mkdir((folder / "FolderInfo.qvdoc/Info.plist").c_str(), 0755);
    const std::string plainFile = folder.write("Plain.qvdoc", "a file, not a package");
    for (const char* name : {"Missing.qvdoc", "NoInfo.qvdoc", "Garbage.qvdoc", "Truncated.qvdoc", "Cut.qvdoc",
                             "Array.qvdoc", "FolderInfo.qvdoc", "Plain.qvdoc"}) {
        auto attributes = ns::make<ns::MutableDictionary>();
        attributes->setObjectForKey(str("kept"), ns::kMDItemDescription);
        EXPECT_FALSE(bundle.getMetadataForFile()(nullptr, attributes, nullptr, ns::String::with(folder / name))) << name;
        EXPECT_TRUE(attributes->isEqual(dictionary({{"kMDItemDescription", str("kept")}}))) << name;
    }
    EXPECT_FALSE(bundle.getMetadataForFile()(nullptr, ns::make<ns::MutableDictionary>(), nullptr, nullptr));
}

TEST(Import, ReplacesEarlierValuesAndKeepsOtherAttributes) {
    ImporterBundle bundle;
    ScratchFolder folder;
    const std::string package =
        writeDocumentPackage(folder, "Old.qvdoc", dictionary({{"ZNRDocumentDescription", str("New")}}),
                             ns::PropertyListFormat::Binary);
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(str("Old"), ns::kMDItemDescription);
    attributes->setObjectForKey(str("server's own"), "kMDItemContentType");
    ASSERT_TRUE(bundle.getMetadataForFile()(nullptr, attributes, nullptr, ns::String::with(package)));
    EXPECT_EQ(attributes->count(), 7u);
    expectAttribute(attributes, ns::kMDItemDescription, str("New"), "replaced");
    expectAttribute(attributes, "kMDItemContentType", str("server's own"), "kept");
}

} // namespace
