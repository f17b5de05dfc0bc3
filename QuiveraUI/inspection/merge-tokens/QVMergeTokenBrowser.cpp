/*
 * Routes the find commands of a merge-token browser to a shared text finder and does the searching
 * itself. The panel and menu actions hand the finder this browser as its search client, and a
 * search enters through findString:options:, which looks through column zero, selects the match
 * and sends the browser's action.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenMatrix.h"

#include "QVKApplication/text/KLTTextFinder.h"
#include "appkit/Cell.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVMergeTokenBrowser)

using namespace ns;

void QVMergeTokenBrowser::describeClass(ClassBuilder<QVMergeTokenBrowser>& b) {
    NS_METHODS(b, orderFrontFindPanel, performFindPanelAction)
        .method("findString:options:", &QVMergeTokenBrowser::findStringWithOptions);
}

QVMergeTokenBrowser::QVMergeTokenBrowser(Rect frame) : KLTCustomBrowser(frame) {
    setMatrixClass(QVMergeTokenMatrix::classObject());
}

namespace {
// The program's finder: the class named "QVTextFinder" when there is one.
KLTTextFinder* tokenBrowserFinder() {
    // The cast below holds only for a KLTTextFinder subclass, so a class of that name with other
    // ancestry is passed over for the base finder.
    if (Class* cls = Class::named("QVTextFinder");
        cls && cls->isSubclassOfClass(KLTTextFinder::classObject()))
        return metaclassCast<KLTTextFinder>(cls)->sharedInstance();
    return KLTTextFinder::sharedInstance();
}
} // namespace

void QVMergeTokenBrowser::orderFrontFindPanel(Object* sender) {
    if (KLTTextFinder* finder = tokenBrowserFinder())
        finder->orderFrontFindPanelForSearchClient(this, sender);
}

// The Edit menu's find items while the browser is first responder.
void QVMergeTokenBrowser::performFindPanelAction(Object* sender) {
    KLTTextFinder* finder = tokenBrowserFinder();
    if (!finder) return;
    // A missing sender, or one without a tag, counts as tag 0, which matches no branch and does
    // nothing.
    long tag = sender && sender->respondsToSelector("tag")
                   ? fromObject<long>(sender->performSelector("tag").get())
                   : 0;
    if (tag == 1) {
        orderFrontFindPanel(sender);
    } else if (tag == 2 || tag == 3) {
        // The client and the search string must both be in place before the search runs. Tag 2
        // passes true as the first argument, tag 3 false.
        finder->setSearchClient(this);
        bool found = false;
        finder->getFindStringFromTextField();
        finder->findInSearchClient(tag == 2, &found);
    }
}

bool QVMergeTokenBrowser::findStringWithOptions(Object* string, Object* options) {
    Matrix* matrix = matrixInColumn(0);
    std::string wanted = fromObject<std::string>(string);
    // An empty string would be found in any title, so it is refused here.
    if (!matrix || wanted.empty()) return false;
    auto flags = static_cast<unsigned>(options ? fromObject<long>(options) : 0);
    bool backwards = flags & KLTBackwardsSearch;
    bool fold = flags & KLTCaseInsensitiveSearch;
    auto lower = [](std::string text) { return String::with(text)->lowercaseString(); };
    if (fold) wanted = lower(wanted);
    long rows = matrix->numberOfRows();
    long selected = selectedRowInColumn(0);
    // Steps away from the selection and wraps, reaching the selected row itself last. With 5 rows
    // and row 2 selected, forwards tries 3, 4, 0, 1, 2 and backwards 1, 0, 4, 3, 2. With no
    // selection (-1), forwards starts at 0 and backwards at 4.
    for (long n = 1; n <= rows; ++n) {
        long row = backwards ? ((selected < 0 ? rows : selected) - n + rows * 2) % rows
                             : (selected + n + rows) % rows;
        Cell* cell = loadedCellAtRow(row, 0);
        std::string title = cell ? cell->stringValue() : std::string();
        if ((fold ? lower(title) : title).find(wanted) == std::string::npos) continue;
        selectRowInColumn(row, 0);
        sendAction();
        return true;
    }
    return false;
}
