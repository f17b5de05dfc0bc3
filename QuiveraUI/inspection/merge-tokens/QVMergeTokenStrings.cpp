/*
 * Looks up a text in the bundle that holds QVMergeTokenSource; without a bundle, it returns the
 * value, or the key if that is empty.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenStrings.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "foundation/files/Bundle.h"

std::string QVMergeTokenSelectionString(std::string_view key, std::string_view value) {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(QVMergeTokenSource::classObject());
    if (!bundle) return std::string(value.empty() ? key : value);
    return bundle->localizedStringForKey(key, value.empty() ? key : value, "MergeTokenSelection");
}
