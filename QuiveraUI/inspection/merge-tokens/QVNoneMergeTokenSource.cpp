/*
 * Sets up a source that has a name but keeps the default order of -1. Its constructor registers a
 * text page under the class name, which the inherited nibName() also answers for this class, so
 * window() can find it.
 */
#include "QuiveraUI/inspection/merge-tokens/QVNoneMergeTokenSource.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVNoneMergeTokenSource)

using namespace ns;

void QVNoneMergeTokenSource::describeClass(ClassBuilder<QVNoneMergeTokenSource>&) {}

QVNoneMergeTokenSource::QVNoneMergeTokenSource()
    : QVMergeTokenSource(QVMergeTokenSourceTraits{.name = "None Merge Tokens"}) {
    QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
        QVBuildTextPaneNib<QVMergeTokenSource>(
            nib, Size{240, 260},
            QVLocalizedString("No Merge Tokens", "MergeTokenSelection", "No merge tokens"));
    });
}
