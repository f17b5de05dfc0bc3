#pragma once
// Token sources whose answers a test sets, and a document of one page with a
// fresh merge-token manager that holds only the sources a test adds.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenPanel.h"
#include "QuiveraUI/inspection/merge-tokens/QVReportGroupTokenSource.h"
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class TestTokenSource : public QVSimpleMergeTokenSource {
    NS_OBJECT(TestTokenSource, QVSimpleMergeTokenSource)
    static void describeClass(ns::ClassBuilder<TestTokenSource>&) {}

    std::string name = "Test Tokens";
    float order = 0;
    bool valid = true;
    bool revertRaises = false;
    // Added by buildTokensArray, in this order.
    std::vector<ns::Ref<ZNRMergeToken>> given;
    int builds = 0;
    std::vector<std::string> calls;

    std::string mergeTokenSourceName() const override { return name; }
    float displayOrder() const override { return order; }
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return valid; }
    void buildTokensArray() override;
    void revert(ns::Object* sender) override;
    void willAttach() override { calls.emplace_back("willAttach"); }
    void didAttach() override;
    void willDetach() override { calls.emplace_back("willDetach"); }
    void didDetach() override { calls.emplace_back("didDetach"); }
    int reverts() const;

protected:
    TestTokenSource() = default;
};

// A source of a report group's tokens that follows the selection.
class ReportGroupTokenSource : public TestTokenSource, public QVReportGroupTokenSource {
    NS_OBJECT(ReportGroupTokenSource, TestTokenSource)
    static void describeClass(ns::ClassBuilder<ReportGroupTokenSource>&) {}
    ZNRBaseReportGroup* staticReportGroup() const override { return nullptr; }
    void setReportGroup(ZNRBaseReportGroup*) override {}

protected:
    ReportGroupTokenSource() = default;
};

// A string token named `name`.
ns::Ref<ZNRMergeToken> namedToken(const std::string& name, const char* valueClass = nullptr);

struct MergeTokenPaletteFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    QVMergeTokenManager* manager = nullptr;
    QVMergeTokenPanel* panel = nullptr;

    MergeTokenPaletteFixture();
    template <class T = TestTokenSource> ns::Ref<T> add(const std::string& name, float order) {
        ns::Ref<T> source = ns::make<T>();
        source->name = name;
        source->order = order;
        manager->addMergeTokenSource(source.get());
        return source;
    }
    // The names on the palette's buttons, in order.
    std::vector<std::string> buttonNames() const;
    void update() { manager->updateMergeTokenPanelFromDocument(document.get()); }
};
