// The importer reads what the document engine itself writes, not only
// packages made by hand.
#include "DocumentPackage.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include "foundation/files/SystemFolders.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(EngineSavedPackage, TheDriverReportsWhatTheEngineWrote) {
    ScratchFolder folder;
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Autumn newsletter");
    document->setNotes("two columns");
    document->firstPage()->setSize({595, 842});
    document->addPage();
    document->addPage();
    const std::string path = folder / "Newsletter.qvdoc";
    std::string error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;

    const std::string command = std::string("'") + QUIVERA_MDIMPORT + "' '" + path + "' >'" + (folder / "out") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ostringstream text;
    text << std::ifstream(folder / "out", std::ios::binary).rdbuf();
    const std::string output = text.str();
    auto report = ns::dynamicCast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(output.data()), output.size())));
    ASSERT_TRUE(report) << output;
    auto* attributes = ns::dynamicCast<ns::Dictionary>(report->objectForKey(path));
    ASSERT_TRUE(attributes) << output;
    auto expected = dictionary({{"kMDItemDescription", ns::String::with("Autumn newsletter")},
                                {"kMDItemAuthors", ns::make<ns::Array>(ns::Array::Storage{ns::String::with(ns::userName())})},
                                {"kMDItemNumberOfPages", ns::Number::withInt(3)},
                                {"kMDItemPageWidth", ns::Number::withDouble(595)},
                                {"kMDItemPageHeight", ns::Number::withDouble(842)},
                                {"com_quivera_quivera_qvdoc_notes", ns::String::with("two columns")}});
    EXPECT_TRUE(attributes->isEqual(expected)) << attributes->description();
}
