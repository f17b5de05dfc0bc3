/*
 * Once the nib has connected the outlets, tells each table which end of the line it serves; a
 * table that is not connected is skipped.
 */
#include "QuiveraUI/styles/style-editor/QVLineSymbolTableBox.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVLineSymbolTableBox)

using namespace ns;

void QVLineSymbolTableBox::describeClass(ClassBuilder<QVLineSymbolTableBox>& b) {
    NS_METHODS(b, awakeFromNib)
        NS_PROPERTIES((headTableView, setHeadTableView), (tailTableView, setTailTableView));
}

void QVLineSymbolTableBox::awakeFromNib() {
    if (headTableView_) headTableView_->configureForHeadSymbols();
    if (tailTableView_) tailTableView_->configureForTailSymbols();
}
