#include "QuiveraUI/inspection/merge-tokens/QVNoneMergeTokenSource.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenStrings.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVNoneMergeTokenSource)

using namespace ns;

void QVNoneMergeTokenSource::describeClass(ClassBuilder<QVNoneMergeTokenSource>&) {}

QVNoneMergeTokenSource::QVNoneMergeTokenSource() {
    QVRegisterPaneNib(classObject()->name(), classObject(), [](NibBuilder& nib) {
        QVBuildTextPaneNib<QVMergeTokenSource>(
            nib, Size{240, 260}, QVMergeTokenSelectionString("No Merge Tokens", "No merge tokens"));
    });
}
