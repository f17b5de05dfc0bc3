#include "metadata/PropertyListFile.h"

#include "support/ScratchFolder.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/String.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const char* const xmlDictionary = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>ZNRDocumentNumberOfPages</key>
	<integer>4</integer>
</dict>
</plist>
)";

TEST(PropertyListFile, ReadsXMLAndBinaryDictionaries) {
    ScratchFolder folder;
    auto fromXML = ns::dictionaryWithContentsOfFile(folder.write("xml.plist", xmlDictionary));
    ASSERT_TRUE(fromXML);
    EXPECT_TRUE(ns::Number::withInt(4)->isEqual(fromXML->objectForKey("ZNRDocumentNumberOfPages")));

    auto binary = ns::PropertyListSerialization::dataWithPropertyList(fromXML, ns::PropertyListFormat::Binary);
    auto fromBinary = ns::dictionaryWithContentsOfFile(folder.write("binary.plist", binary->view()));
    ASSERT_TRUE(fromBinary);
    EXPECT_TRUE(fromBinary->isEqual(fromXML));
}

TEST(PropertyListFile, AnswersNilForWhatItCannotUse) {
    ScratchFolder folder;
    ::mkdir((folder / "folder.plist").c_str(), 0755);
    ::mkfifo((folder / "fifo.plist").c_str(), 0644); // reading it would block forever
    const std::string binaryStart = "bplist00\xD1\x01\x02";
    const struct {
        std::string path;
    } unusable[] = {
        {folder / "missing.plist"},
        {folder / "folder.plist"},
        {folder / "fifo.plist"},
        {folder.write("empty.plist", "")},
        {folder.write("garbage.plist", "\x01\x02 not a property list")},
        {folder.write("truncated-xml.plist", std::string(xmlDictionary).substr(0, 200))},
        {folder.write("truncated-binary.plist", binaryStart)},
        {folder.write("array.plist", "<plist version=\"1.0\"><array><string>a</string></array></plist>")},
        {folder.write("string.plist", "<plist version=\"1.0\"><string>a</string></plist>")},
    };
    for (const auto& c : unusable) EXPECT_FALSE(ns::dictionaryWithContentsOfFile(c.path)) << c.path;
}

TEST(PropertyListFile, RefusesAFileBeyondTheSizeLimitWithoutReadingIt) {
    ScratchFolder folder;
    const std::string path = folder.write("huge.plist", xmlDictionary);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(ns::MaxPropertyListFileSize) + 1), 0); // sparse
    EXPECT_FALSE(ns::dictionaryWithContentsOfFile(path));
}

} // namespace
