// Print merge of a report: each printed page shows the values of its own
// record where the text holds tokens.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/tokens/ZNRMergeRunRecordSource.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/text/String.h"
#include "platform/metadata/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::string pageText(const std::string& pdf, int page) {
    std::string command = "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -";
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

ns::Ref<ns::Object> customer(const char* name) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(name).get(), "name");
    return record;
}

} // namespace

TEST(MergeDrawing, EachPrintedPageShowsItsRecordsValuesInPlaceOfTokens) {
    TemporaryFolder folder;
    auto document = ns::make<ZNRDocument>();
    auto group = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    group->setIsMaster(true);
    group->setObjectArray({customer("Annabel"), customer("Bartholomew")});
    ZNRDocumentAddReportGroup(document.get(), group.get());

    auto greeting = ns::MutableAttributedString::with("Dear ");
    auto name = ZNRMergeToken::mergeToken("Customer", "name", ZNRValueClassNameString);
    greeting->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(name.get()).get());
    greeting->appendAttributedString(ns::AttributedString::with(", welcome").get());
    auto text = ns::make<ZNRParagraphText>();
    text->setAttributedString(greeting.get());
    // Sized to its template, the box would be too narrow for the values.
    text->setAutosizeToText(false);
    text->setBounds({{72, 600}, {400, 40}});
    document->selectedPage()->addGraphic(text.get());

    auto run = ZNRDocumentMergeRunWithParameters(document.get(), nullptr);
    ZNRMergeRunRecordSource source(run.get());
    ZNRMergePrinter printer(document.get(), &source);
    std::string pdf = folder / "merged.pdf";
    ASSERT_TRUE(printer.printToPDFFile(pdf)) << printer.lastError();
    auto first = pageText(pdf, 1);
    auto second = pageText(pdf, 2);
    EXPECT_NE(first.find("Dear Annabel, welcome"), std::string::npos) << first;
    EXPECT_EQ(first.find("Bartholomew"), std::string::npos) << first;
    EXPECT_NE(second.find("Dear Bartholomew, welcome"), std::string::npos) << second;
    EXPECT_EQ(second.find("Annabel"), std::string::npos) << second;
    EXPECT_EQ(ZNRMergePageSet::currentPageSetForDocument(document.get()), nullptr) << "the merge unbinds at its end";
    EXPECT_EQ(text->attributedString()->string().find("Annabel"), std::string::npos) << "the document keeps its tokens";
}
