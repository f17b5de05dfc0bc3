/*
 * Keeps one expression tree, shows it in an outline, and offers a merge token built from it in a
 * drag well on the palette page. awakeFromNib sets up the well's cell, a starting expression, the
 * outline and the expression wells, in that order, because later steps use what earlier ones made.
 * A reload of the outline, or an operation changed on an item it shows, leads to revert, which
 * asks mergeToken for a fresh token and puts its name into the cell. The tree in expression_ is
 * the shared state: the outline expands it and mergeToken reads it.
 */
#include "QVExpressionMergeTokenSource.h"

#include "QVExpressionBuilderPlacement.h"
#include "QVExpressionTokensPlugin.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTExpression.h"
#include "QVKExpression/KLTExpressionOperation.h"
#include "QVKExpressionUI/KLTExpression+UIMenu.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/Panel.h"
#include "appkit/Pasteboard.h"
#include "appkit/Screen.h"
#include "appkit/TableColumn.h"
#include "appkit/TextFieldCell.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <algorithm>

NS_DEFINE_CLASS(QVExpressionMergeTokenSource)

using namespace ns;

namespace {

// The four parts of this selector fix the order of the argument array in mergeToken: name,
// expression, default length, formatter.
constexpr const char* expressionTokenFactory = "expressionMergeTokenWithName:expression:defaultLength:formatter:";
constexpr unsigned expressionTokenDefaultLength = 20;

} // namespace

// Makes the members reachable by name at run time. Selectors with several argument parts are
// spelled out by hand, since they cannot be derived from a single method name.
// expressionDidSelectOperation has to stay listed, because awakeFromNib registers it as an
// observer by selector.
void QVExpressionMergeTokenSource::describeClass(ClassBuilder<QVExpressionMergeTokenSource>& b) {
    using T = QVExpressionMergeTokenSource;
    NS_METHODS(b, showBuilderWindow, configureTokenDragWell, configureExpression, configureOutlineView,
               configureExpressionDragWells, expressionDidSelectOperation, outlineViewPasteboardTypes,
               outlineViewDidReloadData, dragWellSendTypes, dragWellReceiveTypes, dragWellDidConcludeDragOperation)
        NS_PROPERTIES((rootExpression, setRootExpression), (builderWindow, setBuilderWindow),
                      (outlineView, setOutlineView), (constantDragWell, setConstantDragWell),
                      (keyPathDragWell, setKeyPathDragWell), (binaryMathsDragWell, setBinaryMathsDragWell),
                      (unaryMathsDragWell, setUnaryMathsDragWell),
                      (arrayMathsDragWell, setArrayMathsDragWell), (dateDragWell, setDateDragWell),
                      (stringDragWell, setStringDragWell), (namedConstantDragWell, setNamedConstantDragWell),
                      (tokenDragMatrix, setTokenDragMatrix), (tokenDragCell, setTokenDragCell))
        // The drag wells' delegate.
        .method("dragWell:setDataForTypes:", &T::dragWellSetDataForTypes)
        .method("dragWell:dragOperation:", &T::dragWellDragOperation)
        .method("dragWell:getDataForTypes:", &T::dragWellGetDataForTypes)
        .method("dragWell:draggingSourceOperationMaskForLocal:", &T::dragWellDraggingSourceOperationMaskForLocal)
        // The outline's data source and delegate.
        .method("outlineView:child:ofItem:", &T::outlineViewChildOfItem)
        .method("outlineView:isItemExpandable:", &T::outlineViewIsItemExpandable)
        .method("outlineView:numberOfChildrenOfItem:", &T::outlineViewNumberOfChildrenOfItem)
        .method("outlineView:objectValueForTableColumn:byItem:", &T::outlineViewObjectValue)
        .method("outlineView:setObjectValue:forTableColumn:byItem:", &T::outlineViewSetObjectValue)
        .method("outlineView:tableColumn:dataCellForRow:", &T::outlineViewDataCellForRow)
        .method("outlineView:willDisplayCell:forTableColumn:item:", &T::outlineViewWillDisplayCell)
        .method("outlineView:toolTipForCell:rect:tableColumn:item:mouseLocation:", &T::outlineViewToolTip)
        .method("outlineView:shouldEditTableColumn:item:", &T::outlineViewShouldEditTableColumn)
        .method("outlineView:writeItems:toPasteboard:", &T::outlineViewWriteItemsToPasteboard)
        .method("outlineView:validateDrop:proposedItem:proposedChildIndex:", &T::outlineViewValidateDrop)
        .method("outlineView:acceptDrop:item:childIndex:", &T::outlineViewAcceptDrop);
}



QVExpressionMergeTokenSource::~QVExpressionMergeTokenSource() {
    // Pairs with addObserver in awakeFromNib, so that no notification is sent to an object that is
    // gone.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::string QVExpressionMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QVExpressionTokensString("Expression Tokens");
}

// Made at the first call and kept in sizedImage_, which owns the picture answered. Without a
// default image nothing is kept, so the next call tries again.
Image* QVExpressionMergeTokenSource::mergeTokenSourceImage() {
    if (!sizedImage_) {
        Image* image = defaultMergeTokenSourceImage();
        if (!image) return nullptr;
        // Resizing changes the image it is called on, so it is done on a copy and the default
        // image keeps its own size.
        sizedImage_ = dynamicCast<Image>(image->copy());
        if (sizedImage_) {
            sizedImage_->setScalesWhenResized(true);
            sizedImage_->setSize(mergeTokenSourceImageSize());
        }
    }
    return sizedImage_.get();
}

// Finds the token class and its factory by name at run time, so a missing plug-in gives null here.
// Storing the new token in token_ lets go of the previous one: a caller that needs a token beyond
// the next call must hold its own reference.
ZNRMergeToken* QVExpressionMergeTokenSource::mergeToken() {
    Class* cls = Class::named("ZNRExpressionMergeToken");
    const Method* factory = cls ? cls->classMethodForSelector(SEL(expressionTokenFactory)) : nullptr;
    if (!factory || !expression_) {
        token_ = nullptr;
        return nullptr;
    }
    // The name and the length stay in local references until the factory returns, since the
    // argument array holds bare pointers.
    Ref<Object> name = String::with(expression_->rootExpressionDescription());
    Ref<Object> length = Number::withUnsigned(expressionTokenDefaultLength);
    // The order follows the selector's parts; the last entry, null, means no formatter.
    Object* args[] = {name.get(), expression_.get(), length.get(), nullptr};
    token_ = dynamicCast<ZNRMergeToken>(factory->imp(cls, args));
    return token_.get();
}

// The token cell comes first because revert does nothing without it, and the expression comes
// before the outline because configureOutlineView loads and expands it. The observer is registered
// for operations of any object; expressionDidSelectOperation sorts out the ones that matter.
void QVExpressionMergeTokenSource::awakeFromNib() {
    QVMergeTokenSource::awakeFromNib();
    configureTokenDragWell();
    configureExpression();
    configureOutlineView();
    configureExpressionDragWells();
    NotificationCenter::defaultCenter()->addObserver(this, SEL("expressionDidSelectOperation:"),
                                                     KLTExpressionDidSelectOperation, nullptr);
}

// Makes the one cell of the token well, empty at first; revert later fills in the name and the
// token, or disables it. The cell is kept even when there is no matrix to put it in.
void QVExpressionMergeTokenSource::configureTokenDragWell() {
    Ref<QVMergeTokenBrowserCell> cell = make<QVMergeTokenBrowserCell>();
    cell->setType(ImageCellType);
    cell->setImage(nullptr);
    cell->setStringValue("");
    cell->setRepresentedObject(nullptr);
    cell->setCanDragOut(true);
    cell->setCanDragOutFromCellBody(true);
    cell->setLeaf(true);
    cell->setBordered(false);
    setTokenDragCell(cell.get());
    if (tokenDragMatrix_) {
        // Row 0, column 0 is the single place of the 1 by 1 matrix that the nib makes.
        tokenDragMatrix_->putCell(cell.get(), 0, 0);
        tokenDragMatrix_->setDelegate(this);
    }
}

// The starting expression is (x + y) / 100: with x = 30 and y = 20 it comes to 0.5.
void QVExpressionMergeTokenSource::configureExpression() {
    // The sum is built first and becomes the left operand of the division, so the whole sum is
    // divided and not y alone.
    Ref<KLTExpression> sum = make<KLTBinaryOperationExpression>(
        KLTExpression::expressionForKeyPath("x").get(), KLTSharedOperation<KLTBinaryAddOperation>(),
        KLTExpression::expressionForKeyPath("y").get());
    Ref<KLTExpression> hundred =
        KLTExpression::expressionForConstantValue(DecimalNumber::decimalNumberWithString("100.0").get());
    setRootExpression(
        make<KLTBinaryOperationExpression>(sum.get(), KLTSharedOperation<KLTBinaryDivideOperation>(), hundred.get())
            .get());
}

// Columns are found by the identifiers the nib gives them; one that is absent is passed over.
// Needs expression_ to be set already.
void QVExpressionMergeTokenSource::configureOutlineView() {
    if (!outlineView_) return;
    outlineView_->setDataSource(this);
    outlineView_->setDelegate(this);
    if (TableColumn* type = outlineView_->tableColumnWithIdentifier(String::with("type").get()))
        type->setDataCell(KLTExpressionCell::textCell("").get());
    if (TableColumn* summary = outlineView_->tableColumnWithIdentifier(String::with("summary").get())) {
        Ref<TextFieldCell> text = TextFieldCell::textCell("");
        text->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
        // The text can be selected, for copying, while the cell itself takes no edits.
        text->setEditable(false);
        text->setSelectable(true);
        text->setTextColor(Color::disabledControlTextColor().get());
        summary->setDataCell(text.get());
    }
    // The reload comes first, so that the outline has asked for its root item before it is told to
    // expand it with everything below.
    outlineView_->reloadData();
    outlineView_->expandItem(expression_.get(), true);
    // The outline accepts what the drag wells send, and also the engine's merge tokens, which is
    // how tokens of other pages can be dropped in.
    std::vector<std::string> types = stringsOf(dragWellSendTypes(nullptr).get());
    types.push_back(QuiveraEngineMergeTokenPasteboardType);
    outlineView_->registerForDraggedTypes(types);
}

// Replaces the tree and nothing more: neither the outline nor the token well is brought up to
// date. A caller that changes the root later must reload the outline itself.
void QVExpressionMergeTokenSource::setRootExpression(KLTExpression* expression) {
    expression_ = Ref<KLTExpression>(expression);
}

// Brings the token well in line with the document and the expression. Both branches set the same
// properties of the cell, so nothing is left over from the state before.
void QVExpressionMergeTokenSource::revert(Object* sender) {
    QVMergeTokenSource::revert(sender);
    if (!tokenDragMatrix_ || !tokenDragCell_) return;
    ZNRDocument* document = currentDocument();
    // No document counts as not locked, so a token is still offered then. For a locked document
    // mergeToken is not called at all.
    ZNRMergeToken* token = document && document->isLocked() ? nullptr : mergeToken();
    if (token) {
        tokenDragMatrix_->setEnabled(true);
        tokenDragMatrix_->selectCellAtRow(0, 0);
        tokenDragCell_->setCanDragOut(true);
        tokenDragCell_->setCanDragOutFromCellBody(true);
        tokenDragCell_->setStringValue(token->displayName());
        tokenDragCell_->setRepresentedObject(token);
    } else {
        // A locked document, or no token to give (the engine's plug-in is missing).
        tokenDragMatrix_->setEnabled(false);
        tokenDragMatrix_->deselectAllCells();
        tokenDragCell_->setCanDragOut(false);
        tokenDragCell_->setCanDragOutFromCellBody(false);
        tokenDragCell_->setStringValue("");
        tokenDragCell_->setRepresentedObject(nullptr);
    }
    tokenDragMatrix_->setNeedsDisplay(true);
}

void QVExpressionMergeTokenSource::showBuilderWindow(Object*) {
    if (!builderWindow_) return;
    // The builder opens whole on the screen, where it was left (at first the
    // screen's lower left, clear of the document), moved in as far as needed
    // and out from under the panels (the palette, the tool box, the
    // inspector), which float over it or come back in front of it.
    if (!builderWindow_->isVisible())
        if (Screen* screen = builderWindow_->screen() ? builderWindow_->screen() : Screen::mainScreen()) {
            // The builder is itself a panel, so it is left out of the list; otherwise its
            // placement would try to avoid its own frame. A window without a screen is placed on
            // the main one.
            std::vector<Rect> panels;
            for (const Ref<Window>& window : Application::sharedApplication()->orderedWindows())
                if (window.get() != builderWindow_.get() && window->isVisible() && dynamicCast<Panel>(window.get()))
                    panels.push_back(window->frame());
            builderWindow_->setFrame(QVExpressionBuilderFrame(builderWindow_->frame(), screen->visibleFrame(), panels),
                                     true);
        }
    // A builder that is already visible comes straight here and keeps its frame.
    builderWindow_->makeKeyAndOrderFront(this);
}

// The notification can come from any expression, also one outside the outline. A row of -1 means
// the outline does not show the item, and the token is left as it is.
void QVExpressionMergeTokenSource::expressionDidSelectOperation(Notification* notification) {
    Object* changed = notification ? notification->object() : nullptr;
    if (changed && outlineView_ && outlineView_->rowForItem(changed) != -1) revert(this);
}



// The index is not checked and must be from 0 to 7; the header's setters pass fixed numbers, in
// the same order as the captions and outlets of the nib.
void QVExpressionMergeTokenSource::setWell(int index, KLTExpressionDragWell* well) {
    wells_[index] = Ref<KLTExpressionDragWell>(well);
}
