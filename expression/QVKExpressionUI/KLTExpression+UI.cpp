/*
 * Gives expression nodes their in-place editing cells, tool tips and pasteboard forms. The public
 * functions hold the work, and the small functions in the unnamed namespace adapt them to the
 * shape the class tables call. The editing cell goes the other way: the public function sends a
 * selector, and the node's class decides which function answers. The registration at the end must
 * have run before any of these selectors is sent.
 */
#include "QVKExpressionUI/KLTExpression+UI.h"

#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKExpressionUI/KLTExpressionTextFieldCell.h"
#include "QVKExpressionUI/QVKExpressionUIFramework.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

namespace {

// One shared cell per kind of leaf; its text is only a start, replaced by
// each row's definition before it is drawn or edited.
ns::Cell* makeEditingCell(const char* text) {
    auto cell = KLTExpressionTextFieldCell::textCell(text);
    cell->setControlSize(ns::ControlSize::Small);
    cell->setFont(
        ns::Font::systemFontOfSize(ns::Font::systemFontSizeForControlSize(ns::ControlSize::Small)).get());
    cell->setBezeled(true);
    cell->setEditable(true);
    // Gives up the reference without releasing it, since the callers keep the bare pointer in a
    // static for the life of the process.
    return cell.detach();
}

// The answer for expression classes without an entry of their own; the two leaf classes replace it
// in their tables.
ns::Cell* noDataCell(KLTExpression*) {
    return nullptr;
}

// The cell is made on the first call and then shared by all constant nodes, so its content must be
// set again for each node it serves.
ns::Cell* constantDataCell(KLTConstantValueExpression*) {
    static ns::Cell* cell = makeEditingCell("Stuff");
    return cell;
}

ns::Cell* keyPathDataCell(KLTKeyPathValueExpression*) {
    static ns::Cell* cell = makeEditingCell("Nonsense");
    return cell;
}

ns::Class* expressionClass(KLTExpression* expression) {
    return expression->isa();
}

// Ties a class name to its English tool tip. The name is also the key in the string table, and the
// text is what shows when the table has no entry, so a renamed class needs its row changed too.
struct ToolTip {
    const char* className;
    const char* text;
};
constexpr ToolTip toolTips[] = {
    {"KLTBinaryOperationExpression", "A expression with an operation using 2 arguments"},
    {"KLTUnaryOperationExpression", "A expression with an operation using one argument"},
    {"KLTArrayOperationExpression", "A expression with an operation using an array of arguments"},
    {"KLTNamedConstantExpression", "A expression that returns a well known named constant"},
    {"KLTDateOperationExpression", "A expression that returns the result of a date calculation"},
    {"KLTConstantValueExpression", "A expression that returns a user defined constant value"},
    {"KLTKeyPathValueExpression",
     "A expression that returns the value for the derived property identified by a given key path"},
    {"KLTStringConcatenationExpression", "A expression that returns the concatenation of 2 strings"},
};

std::string classToolTip(ns::Class* cls) {
    return KLTExpressionClassToolTip(cls);
}

ns::Ref<ns::Array> pasteboardTypes(ns::Class*) {
    return ns::Ref<ns::Array>(KLTExpressionPasteboardTypes());
}

ns::Ref<KLTExpression> fromPasteboard(ns::Class*, ns::Pasteboard* pasteboard) {
    return KLTExpressionFromPasteboard(pasteboard);
}

void writeToPasteboard(KLTExpression* expression, ns::Pasteboard* pasteboard) {
    KLTExpressionWriteToPasteboard(expression, pasteboard);
}

} // namespace

ns::Cell* KLTExpressionDataCell(KLTExpression* expression) {
    if (!expression) return nullptr;
    // Sent by selector so that the entry of the nearest class wins; an answer that is not a cell
    // becomes null.
    return ns::dynamicCast<ns::Cell>(expression->performSelector(ns::SEL("dataCell")).get());
}

std::string KLTExpressionClassToolTip(ns::Class* cls) {
    // Climbs from the class towards the root of the expressions. A subclass of
    // KLTBinaryOperationExpression with no row of its own fails on the first pass and takes its
    // parent's tip on the second. KLTExpression itself ends the loop at once and gives its own
    // name; a null class gives an empty string.
    for (ns::Class* c = cls; c && c != KLTExpression::classObject(); c = c->superclass())
        for (const ToolTip& tip : toolTips)
            if (c->name() == tip.className)
                return KLTExpressionUILocalizedString(tip.className, tip.text, "ExpressionToolTip");
    return cls ? cls->name() : std::string();
}

ns::Array* KLTExpressionPasteboardTypes() {
    static ns::Array* types =
        ns::Array::withStrings({KLTExpressionPasteboardType, ns::NSStringPboardType}).detach();
    return types;
}

ns::Ref<KLTExpression> KLTExpressionFromPasteboard(ns::Pasteboard* pasteboard) {
    if (!pasteboard) return nullptr;
    ns::Ref<ns::Data> data = pasteboard->dataForType(KLTExpressionPasteboardType);
    if (!data) return nullptr;
    // Another program may have put anything under our type.
    return ns::dynamicCast<KLTExpression>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
}

void KLTExpressionWriteToPasteboard(KLTExpression* expression, ns::Pasteboard* pasteboard) {
    if (!expression || !pasteboard) return;
    // The archive keeps the whole tree and is the only form KLTExpressionFromPasteboard reads; the
    // string is for programs that take plain text.
    pasteboard->setData(ns::KeyedArchiver::archivedDataWithRootObject(expression).get(),
                        KLTExpressionPasteboardType);
    pasteboard->setString(expression->rootExpressionDescription(), ns::NSStringPboardType);
}

// The general dataCell goes to KLTExpression and the special ones to the two leaf classes, so
// lookup from a leaf finds its own entry first.
NS_DEFINE_CATEGORY(KLTRegisterExpressionUI) {
    ns::Category<KLTExpression>()
        .method("dataCell", &noDataCell)
        .method("expressionClass", &expressionClass)
        .method("writeToPasteboard:", &writeToPasteboard)
        .classMethod("toolTip", &classToolTip)
        .classMethod("expressionPasteboardTypes", &pasteboardTypes)
        .classMethod("expressionFromPasteboard:", &fromPasteboard);
    ns::Category<KLTConstantValueExpression>().method("dataCell", &constantDataCell);
    ns::Category<KLTKeyPathValueExpression>().method("dataCell", &keyPathDataCell);
}
