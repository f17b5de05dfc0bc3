/*
 * Gives a style well its context menu and its redrawing. The menu is built from the style in the
 * well's one cell, and its items carry that style to the well's target, so the well itself changes
 * no graphic.
 */
#include "QVStyleDragMatrix.h"

#include "QVAppearanceInspectorPlugin.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/Cell.h"
#include "appkit/Color.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

using namespace ns;

NS_DEFINE_CLASS(QVStyleDragMatrix)

void QVStyleDragMatrix::describeClass(ClassBuilder<QVStyleDragMatrix>& b) {
    NS_METHODS(b, wellStyle).property("tool", &QVStyleDragMatrix::tool, &QVStyleDragMatrix::setTool);
}

ZNRGraphicStyle* QVStyleDragMatrix::wellStyle() const {
    Cell* cell = cellAtRow(0, 0);
    return cell ? dynamicCast<ZNRGraphicStyle>(cell->representedObject()) : nullptr;
}

void QVStyleDragMatrix::drawRect(Rect rect) {
    KLTCustomMatrix::drawRect(rect);
    if (tool_) tool_->setNeedsDisplay(true);
}

void QVStyleDragMatrix::mouseDown(Event* event) {
    // The press may run a whole drag or an action that lets go of the well, and setNeedsDisplay
    // still needs it afterwards.
    Ref<QVStyleDragMatrix> keep(this);
    KLTCustomMatrix::mouseDown(event);
    setNeedsDisplay(true);
}

Object* QVStyleDragMatrix::menuForEvent(Event*) {
    ZNRGraphicStyle* style = wellStyle();
    if (!style) return nullptr;
    std::string type = style->typeDescription();
    if (type.empty()) return nullptr;
    menu_ = Menu::menuWithTitle("Style Well");
    const std::pair<const char*, const char*> items[] = {{"Add %@ Style", "addNewStyleAction:"},
                                                        {"Insert %@ Style", "insertNewStyleAction:"}};
    for (const auto& [key, action] : items) {
        // The type name fills the "%@": "Add %@ Style" with "Linear Blend" reads "Add Linear Blend
        // Style".
        MenuItem* item = menu_->addItemWithTitle(ns::format(QVAppearanceInspectorString(key, "StyleWell"), type),
                                                 SEL(action), "");
        item->setTarget(target());
        // The action can read the style from the item that sent it, without knowing which well was
        // clicked.
        item->setRepresentedObject(style);
    }
    return menu_.get();
}
