// The builder's outline: the expression tree under one root row, each node's
// text and value class beside it, leaves edited in place, and drops of
// expressions and of other pages' tokens.
#include "QVExpressionMergeTokenSource.h"

#include "QVKExpression/KLTExpression.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/DraggingInfo.h"
#include "appkit/MenuItem.h"
#include "appkit/Pasteboard.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/TableColumn.h"
#include "appkit/TextFieldCell.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

using namespace ns;

namespace {

// An item of another class gives null, which the callers treat as a row without children, text or
// editing.
KLTExpression* outlineNode(Object* item) {
    return dynamicCast<KLTExpression>(item);
}

// A missing column or identifier gives an empty string, which equals none of the column names
// tested below, so such calls fall through to each method's default.
std::string outlineColumnIdentifier(const TableColumn* column) {
    Object* identifier = column ? column->identifier() : nullptr;
    return identifier ? identifier->description() : std::string();
}

PopUpButtonCell* outlineOptionsCell(TableColumn* column) {
    return column ? dynamicCast<PopUpButtonCell>(column->dataCell()) : nullptr;
}

// A merge token read from the pasteboard wrapped into a leaf; nil when the
// engine's leaf class is missing, the pasteboard holds no token or the token
// is an expression token.
Ref<KLTExpression> outlineTokenLeaf(Pasteboard* pasteboard) {
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(pasteboard);
    if (!token) return nullptr;
    // The lookup by name runs once, at the first token read here, and its answer is kept for the
    // rest of the run, nil included. The engine class must therefore be registered before that.
    static Class* const expressionTokenClass = Class::named("ZNRExpressionMergeToken");
    // A token whose value is itself an expression would nest a calculation
    // the builder could not show, and the builder's own token dropped into
    // its expression would make each new token hold the last one: the user
    // drops its expression instead. Refused when the drop is taken too, not
    // only when it is offered.
    if (expressionTokenClass && token->isKindOfClass(expressionTokenClass)) return nullptr;
    static Class* const leafClass = Class::named("ZNRMergeTokenExpression");
    if (!leafClass) return nullptr;
    Ref<Object> leaf = leafClass->createInstance();
    // The leaf class is known only by name here, so its initializer is sent as a selector. The
    // initializer's answer, not the bare instance, is what gets returned, and it is null if it is
    // not an expression.
    return dynamicCast<KLTExpression>(leaf->performSelector(SEL("initWithMergeToken:"), token.get()));
}

} // namespace

// A null item stands for the invisible parent of the root row, so its single child is the whole
// expression and an index other than 0 is a caller's error. Below that, children are the node's
// terms in order.
Ref<Object> QVExpressionMergeTokenSource::outlineViewChildOfItem(OutlineView*, int index, Object* item) {
    if (!item) {
        if (index != 0)
            raise(NSInternalInconsistencyException, "%@ - index %d not 0 for root node", "outlineView:child:ofItem:",
                  index);
        return Ref<Object>(expression_);
    }
    KLTExpression* node = outlineNode(item);
    return node ? Ref<Object>(node->termAtIndex(unsigned(index))) : nullptr;
}

bool QVExpressionMergeTokenSource::outlineViewIsItemExpandable(OutlineView*, Object* item) {
    if (!item) return true;
    KLTExpression* node = outlineNode(item);
    return node && node->numberOfTerms() != 0;
}

// Must agree with outlineViewChildOfItem: one root row while an expression is held and none
// otherwise, so that the view does not ask for a null child.
int QVExpressionMergeTokenSource::outlineViewNumberOfChildrenOfItem(OutlineView*, Object* item) {
    if (!item) return expression_ ? 1 : 0;
    KLTExpression* node = outlineNode(item);
    return node ? int(node->numberOfTerms()) : 0;
}

Ref<Object> QVExpressionMergeTokenSource::outlineViewObjectValue(OutlineView*, TableColumn* column, Object* item) {
    std::string identifier = outlineColumnIdentifier(column);
    KLTExpression* node = item ? outlineNode(item) : expression_.get();
    if (identifier == "type") return Ref<Object>(node);
    if (identifier == "summary") {
        if (!item) {
            Log("%@ for nil", "outlineView:objectValueForTableColumn:byItem:");
            return String::with("(nil)");
        }
        if (!node) return nullptr;
        // A node with terms describes only its own operation, as its terms have rows of their own;
        // a leaf shows its full definition, which is the text that editing sets again.
        return String::with(node->numberOfTerms() ? node->rootExpressionDescription() : node->expressionDefinition());
    }
    // The value is the position of the pop-up item that represents the node's value class. If that
    // class is represented by the third item the answer is 2; without a match or a pop-up it is
    // -1, which selects nothing. Nodes with terms get an empty string to suit their blank text
    // cell.
    if (identifier == "options") {
        if (!item || !node) return nullptr;
        if (node->numberOfTerms()) return String::with("");
        PopUpButtonCell* popUp = outlineOptionsCell(column);
        Class* valueClass = node->expressionValueClass();
        for (long index = 0; popUp && index < popUp->numberOfItems(); ++index)
            if (popUp->itemAtIndex(index)->representedObject() == valueClass) return toObject(int(index));
        return toObject(-1);
    }
    return String::with("???");
}

// Takes an edit back into the tree: text becomes the leaf's definition, and a pop-up position
// becomes its value class. A null value clears the definition in the first case and counts as
// position -1, thus no change, in the second.
void QVExpressionMergeTokenSource::outlineViewSetObjectValue(OutlineView* view, Object* value, TableColumn* column,
                                                             Object* item) {
    std::string identifier = outlineColumnIdentifier(column);
    KLTExpression* node = outlineNode(item);
    if ((identifier == "summary" || identifier == "options") && !item) {
        Log("%@ %@ for nil", "outlineView:setObjectValue:forTableColumn:byItem:", identifier);
    } else if (identifier == "summary" && node) {
        node->setExpressionDefinition(value ? value->description() : std::string());
    } else if (identifier == "options" && node) {
        PopUpButtonCell* popUp = outlineOptionsCell(column);
        long index = value ? long(fromObject<int>(value)) : -1;
        // The position is checked against the menu before use, so -1 or one past the end chooses
        // nothing.
        MenuItem* chosen = popUp && index >= 0 && index < popUp->numberOfItems() ? popUp->itemAtIndex(index) : nullptr;
        // Menu items that represent no class are ignored and leave the node as it was.
        if (auto* cls = chosen ? dynamicCast<Class>(chosen->representedObject()) : nullptr) {
            node->setExpressionValueClass(cls);
            // The row is reloaded because its other columns may depend on the value class just
            // set.
            if (auto* outline = dynamicCast<KLTExpressionOutlineView>(view))
                outline->reloadItem(item);
            else if (view)
                view->reloadItem(item);
        }
    }
    // Runs on every path, also after an edit that was ignored.
    revert(this);
}

Ref<Cell> QVExpressionMergeTokenSource::outlineViewDataCellForRow(OutlineView* view, TableColumn* column, int row) {
    std::string identifier = outlineColumnIdentifier(column);
    KLTExpression* node = view && row >= 0 ? outlineNode(view->itemAtRow(row)) : nullptr;
    if (identifier == "summary") return node ? Ref<Cell>(KLTExpressionDataCell(node)) : nullptr;
    if (identifier == "options") {
        // A node with terms gets a blank, uneditable cell in place of the pop-up, matching the
        // empty string outlineViewObjectValue gives for it.
        if (node && node->numberOfTerms()) {
            Ref<TextFieldCell> empty = TextFieldCell::textCell("");
            empty->setEditable(false);
            return empty;
        }
        return column ? Ref<Cell>(column->dataCell()) : nullptr;
    }
    return nullptr;
}

// The leaves' rows share the column's one pop-up cell, so its enabled state has to be set anew
// before each row is drawn; otherwise a row would show the state left by the one before.
void QVExpressionMergeTokenSource::outlineViewWillDisplayCell(OutlineView*, Cell* cell, TableColumn* column,
                                                              Object* item) {
    if (outlineColumnIdentifier(column) != "options") return;
    KLTExpression* node = outlineNode(item);
    if (dynamicCast<PopUpButtonCell>(cell) && node && !node->numberOfTerms())
        cell->setEnabled(node->canSetExpressionValueClass());
}

// Only the "type" column has tips, made of the node's display name and its own tip; a node without
// a tip shows none, not even its name.
Ref<String> QVExpressionMergeTokenSource::outlineViewToolTip(OutlineView*, Cell*, Rect, TableColumn* column,
                                                             Object* item, Point) {
    KLTExpression* node = outlineNode(item);
    if (outlineColumnIdentifier(column) != "type" || !node) return nullptr;
    std::optional<std::string> tip = node->toolTip();
    if (!tip) return nullptr;
    return String::with(node->displayName() + " - " + *tip);
}

bool QVExpressionMergeTokenSource::outlineViewShouldEditTableColumn(OutlineView*, TableColumn* column,
                                                                    Object* item) {
    KLTExpression* node = outlineNode(item);
    // Asks for the same cell that outlineViewDataCellForRow supplies, so a node without an editing
    // cell of its own cannot be edited.
    return outlineColumnIdentifier(column) == "summary" && node && KLTExpressionDataCell(node);
}

bool QVExpressionMergeTokenSource::outlineViewWriteItemsToPasteboard(OutlineView*, Array* items,
                                                                     Pasteboard* pasteboard) {
    std::size_t count = items ? items->count() : 0;
    // Exactly one row can be dragged; an empty or multiple selection is logged and refused, and
    // the pasteboard stays untouched.
    KLTExpression* node = count == 1 ? outlineNode(items->objectAtIndex(0)) : nullptr;
    if (!node || !pasteboard) {
        Log("%@ %@", "outlineView:writeItems:toPasteboard:", items ? items->description() : std::string("(nil)"));
        return false;
    }
    // The types are declared before writing, since a pasteboard takes data only for types declared
    // on it.
    pasteboard->declareTypes(stringsOf(KLTExpressionPasteboardTypes()), nullptr);
    KLTExpressionWriteToPasteboard(node, pasteboard);
    return true;
}

// The order sets the preference in expressionForValidation: the token type comes first, then the
// leading expression type. The list of expression types must not be empty, because its front is
// taken.
Ref<Array> QVExpressionMergeTokenSource::outlineViewPasteboardTypes() const {
    return Array::withStrings({QuiveraEngineMergeTokenPasteboardType, stringsOf(KLTExpressionPasteboardTypes()).front()});
}

// Reads according to the first listed type that the pasteboard offers. With neither type present
// the answer is null, which outlineViewValidateDrop still passes on for the view to judge.
Ref<KLTExpression> QVExpressionMergeTokenSource::expressionForValidation(Pasteboard* pasteboard) const {
    if (!pasteboard) return nullptr;
    std::string type = pasteboard->availableTypeFromArray(stringsOf(outlineViewPasteboardTypes().get()));
    if (type == QuiveraEngineMergeTokenPasteboardType) return outlineTokenLeaf(pasteboard);
    if (!type.empty()) return KLTExpressionFromPasteboard(pasteboard);
    return nullptr;
}

// Reads an expression when the pasteboard yields one and wraps a token only when it does not; null
// means that neither could be read.
Ref<KLTExpression> QVExpressionMergeTokenSource::expressionForAcceptance(Pasteboard* pasteboard) const {
    if (!pasteboard) return nullptr;
    if (Ref<KLTExpression> expression = KLTExpressionFromPasteboard(pasteboard)) return expression;
    return outlineTokenLeaf(pasteboard);
}

unsigned QVExpressionMergeTokenSource::outlineViewValidateDrop(OutlineView* view, DraggingInfo* info, Object* item,
                                                               int index) {
    auto* outline = dynamicCast<KLTExpressionOutlineView>(view);
    if (!outline || !info) return DragOperationNone;
    Ref<KLTExpression> expression = expressionForValidation(info->draggingPasteboard());
    // The last argument tells the view whether the drag began in this same outline or came from
    // elsewhere, such as a drag well.
    return outline->validateExpressionDrop(expression.get(), item, index, info->draggingSource() == view);
}

bool QVExpressionMergeTokenSource::outlineViewAcceptDrop(OutlineView* view, DraggingInfo* info, Object* item,
                                                         int index) {
    auto* outline = dynamicCast<KLTExpressionOutlineView>(view);
    if (!outline || !info) return false;
    // The pasteboard is read again here, as nothing is kept from validation, so the node handed to
    // the view is the one made for this drop.
    Ref<KLTExpression> expression = expressionForAcceptance(info->draggingPasteboard());
    return outline->acceptExpressionDrop(expression.get(), item, index, info->draggingSource() == view);
}
