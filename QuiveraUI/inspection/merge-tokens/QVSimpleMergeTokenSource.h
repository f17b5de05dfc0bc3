#pragma once
// A merge-token source whose page is a one-column browser of a token list:
// a subclass adds its tokens in buildTokensArray (addToken:), and the list is
// kept sorted by display name. The list is built when the page loads and
// rebuilt, after the current event, when a date or time format preference
// changes; the browser reloads only when the palette's document changed.
//
// The framework's nib "QVSimpleMergeTokenSource" holds the page; a subclass
// without a nib of its own answers that name from nibName.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include <cstddef>
#include <vector>

namespace ns {
class Browser;
class Matrix;
class String;
} // namespace ns
class QVMergeTokenBrowser;

class NS_EXPORT QVSimpleMergeTokenSource : public QVMergeTokenSource {
    NS_OBJECT(QVSimpleMergeTokenSource, QVMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVSimpleMergeTokenSource>& b);

    static constexpr std::size_t NotFound = 2147483647;

    QVMergeTokenBrowser* browser() const { return browser_.get(); }
    void setBrowser(QVMergeTokenBrowser* browser);
    void loadBrowserColumnZero();
    void revert(ns::Object* sender) override;
    void findAction(ns::Object* sender) override;
    // "<column title> Token Find", or nil without a title.
    ns::Ref<ns::String> browserKeySearchAgentInspectorTitle(ns::Object* agent) const;
    ZNRMergeToken* mergeToken() override;

    // ---- The list.
    virtual void buildTokensArray() {}
    void addToken(ZNRMergeToken* token);
    void doBuildTokenArray();
    unsigned numberOfMergeTokens() override { return static_cast<unsigned>(tokens_.size()); }
    unsigned numberOfTokens() { return numberOfMergeTokens(); }
    ZNRMergeToken* tokenAtIndex(unsigned index) const;
    // Searched from the last token to the first; NotFound when none has the name.
    std::size_t indexOfTokenWithDisplayName(const std::string& name) const;
    const std::vector<ns::Ref<ZNRMergeToken>>& tokens() const { return tokens_; }

    void configureBrowser(QVMergeTokenBrowser* browser);
    void awakeFromNib() override;
    void selectMergeTokenAction(ns::Object*) {}
    void preferenceDidChange();
    // Rebuilds once after the current event, however many formats changed in it.
    void preferenceDidChangeNotification(ns::Notification* notification);
    void didAttach() override;
    std::string nibName() const override;

    // ---- The browser's delegate (group Browser).
    void browserCreateRowsForColumnInMatrix(ns::Browser* sender, long column, ns::Matrix* matrix);
    virtual std::string browserTitleOfColumn(ns::Browser* sender, long column);
    bool browserSelectCellWithStringInColumn(ns::Browser* sender, ns::String* title, long column);
    bool browserSelectRowInColumn(ns::Browser* sender, long row, long column);
    bool browserIsColumnValid(ns::Browser*, long) { return true; }
    void browserWillScroll(ns::Browser*) {}
    void browserDidScroll(ns::Browser*) {}
    // The tool tip of a token's row.
    static std::string toolTipForToken(ZNRMergeToken* token);

protected:
    QVSimpleMergeTokenSource() : QVSimpleMergeTokenSource(QVMergeTokenSourceTraits{}) {}
    explicit QVSimpleMergeTokenSource(QVMergeTokenSourceTraits traits);
    ~QVSimpleMergeTokenSource() override;

private:
    ns::Ref<QVMergeTokenBrowser> browser_;
    std::vector<ns::Ref<ZNRMergeToken>> tokens_;
    bool rebuildPending_ = false;
};
