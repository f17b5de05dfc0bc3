/*
 * Records what the palette does to a token source and sets up a known state for each palette test.
 * The test source hands out the tokens a test gave it and logs its calls, which the tests compare
 * in order. The fixture gives its document a selected page, empties the shared manager's list of
 * sources and only then fetches the panel.
 */
#include "MergeTokenFixture.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS_UNLISTED(TestTokenSource)
NS_DEFINE_CLASS_UNLISTED(ReportGroupTokenSource)

void TestTokenSource::buildTokensArray() {
    ++builds;
    for (const Ref<ZNRMergeToken>& token : given)
        addToken(token.get());
}

void TestTokenSource::revert(Object* sender) {
    // Logged before the raise, so that reverts() counts a failed call too.
    calls.emplace_back("revert");
    // Raising here skips the base class's revert.
    if (revertRaises) raise(NSInvalidArgumentException, "the source failed");
    QVSimpleMergeTokenSource::revert(sender);
}

void TestTokenSource::didAttach() {
    QVSimpleMergeTokenSource::didAttach();
    calls.emplace_back("didAttach");
}

int TestTokenSource::reverts() const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), "revert"));
}

Ref<ZNRMergeToken> namedToken(const std::string& name, const char* valueClass) {
    return ZNRMergeToken::mergeToken("Customer", "key", valueClass ? valueClass : ZNRValueClassNameString,
                                     name);
}

MergeTokenPaletteFixture::MergeTokenPaletteFixture() {
    document->addPage();
    document->setSelectedPage(document->pageAtIndex(0));
    ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
    manager = QVMergeTokenManager::sharedMergeTokenManager();
    // Drops the sources the manager found by itself, leaving those a test adds.
    manager->mergeTokenSources().clear();
    panel = manager->mergeTokenPanel();
}

std::vector<std::string> MergeTokenPaletteFixture::buttonNames() const {
    std::vector<std::string> names;
    for (const Ref<QVMergeTokenSource>& source : panel->mergeTokenSources())
        names.push_back(source->mergeTokenSourceName());
    return names;
}
