// The simple source as its browser's delegate: one row per token, in list order.
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Browser.h"
#include "appkit/Color.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// The token's sample value, for tokens that offer one ("sampleValueString").
std::optional<std::string> sampleValueOfToken(ZNRMergeToken* token) {
    static const SEL sampleValue("sampleValueString");
    // Asked first, because sending the selector to a token that lacks it would fail.
    if (!token->respondsToSelector(sampleValue)) return std::nullopt;
    Ref<Object> value = token->performSelector(sampleValue);
    // No value and an empty value differ: the first leaves the tool tip without a second line, the
    // second is shown as blank.
    if (!value) return std::nullopt;
    return value->description();
}

} // namespace

// The two texts are looked up on the first call and kept from then on. For the template T, a
// sample of 5 adds the line "Currently: '5'" in the untranslated text, and an empty sample adds
// "Currently Blank". Image tokens show the template alone.
std::string QVSimpleMergeTokenSource::toolTipForToken(ZNRMergeToken* token) {
    static const std::string currently =
        QVLocalizedString("CurrentlyToolTip", "MergeTokenSelection", "Currently: '%@'");
    static const std::string blank =
        QVLocalizedString("CurrentlyBlankToolTip", "MergeTokenSelection", "Currently Blank");
    if (!token) return {};
    std::string templateText = token->formattedTemplateString();
    std::optional<std::string> sample = sampleValueOfToken(token);
    if (!sample || token->hasImageValueClass()) return templateText;
    return format("%@\n  %@", templateText, sample->empty() ? blank : format(currently, *sample));
}

void QVSimpleMergeTokenSource::browserCreateRowsForColumnInMatrix(Browser*, long, Matrix* matrix) {
    if (!matrix) return;
    // Row numbers equal indexes in tokens_; selecting by name passes such an index straight to the
    // browser as a row.
    matrix->renewRows(static_cast<long>(tokens_.size()), 1);
    for (std::size_t row = 0; row < tokens_.size(); ++row) {
        Cell* cell = matrix->cellAtRow(static_cast<long>(row), 0);
        if (!cell) continue;
        ZNRMergeToken* token = tokens_[row].get();
        cell->setStringValue(token->displayName());
        // mergeToken() reads the selected token back from here, so a cell without it would count
        // as no selection.
        cell->setRepresentedObject(token);
        matrix->setToolTipForCell(toolTipForToken(token), cell);
        // A leaf has no further column to open.
        if (auto* browserCell = dynamicCast<BrowserCell>(cell)) browserCell->setLeaf(true);
    }
    matrix->sizeToCells();
}

std::string QVSimpleMergeTokenSource::browserTitleOfColumn(Browser*, long) {
    return "*Simple*";
}

bool QVSimpleMergeTokenSource::browserSelectCellWithStringInColumn(Browser* sender, String* title,
                                                                   long column) {
    // A null title is searched for as an empty name.
    std::size_t index = indexOfTokenWithDisplayName(title ? title->string() : std::string());
    if (index == NotFound || !sender) return false;
    sender->selectRowInColumn(static_cast<long>(index), column);
    return true;
}

// Answers true even when the column has no matrix and nothing was selected.
bool QVSimpleMergeTokenSource::browserSelectRowInColumn(Browser* sender, long row, long column) {
    Matrix* matrix = sender ? sender->matrixInColumn(column) : nullptr;
    if (matrix) matrix->selectCellAtRow(row, 0);
    return true;
}
