/*
 * Passes ruler settings on to the base ruler view. The thickness and accessory setters first
 * compare with the current value and skip the base call when it is equal. The unit and origin
 * setters pass each call through, then notify the accessory view.
 */
#include "QuiveraUI/documents/window/QVDocumentRulerView.h"

#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVDocumentRulerView)

void QVDocumentRulerView::describeClass(ClassBuilder<QVDocumentRulerView>& b) {
    NS_METHODS(b, setRuleThickness, setReservedThicknessForMarkers, setReservedThicknessForAccessoryView,
               setAccessoryView, setMeasurementUnits, setOriginOffset)
        .method("_updateAccessoryView", &QVDocumentRulerView::updateAccessoryView);
}

void QVDocumentRulerView::setRuleThickness(float thickness) {
    if (thickness != ruleThickness()) RulerView::setRuleThickness(thickness);
}

void QVDocumentRulerView::setReservedThicknessForMarkers(float thickness) {
    if (thickness != reservedThicknessForMarkers()) RulerView::setReservedThicknessForMarkers(thickness);
}

void QVDocumentRulerView::setReservedThicknessForAccessoryView(float thickness) {
    if (thickness != reservedThicknessForAccessoryView())
        RulerView::setReservedThicknessForAccessoryView(thickness);
}

void QVDocumentRulerView::setAccessoryView(View* view) {
    if (view != accessoryView()) RulerView::setAccessoryView(view);
}

void QVDocumentRulerView::setMeasurementUnits(const std::string& unitName) {
    RulerView::setMeasurementUnits(unitName);
    // Comes after the base call, so an accessory view that reads the ruler while it is being
    // notified finds the new unit.
    updateAccessoryView();
}

void QVDocumentRulerView::setOriginOffset(float offset) {
    RulerView::setOriginOffset(offset);
    updateAccessoryView();
}

void QVDocumentRulerView::updateAccessoryView() {
    static const SEL didUpdate("rulerViewDidUpdate:");
    // With no accessory view, or one without the method, nothing is sent; otherwise it receives
    // the ruler itself as argument.
    if (View* accessory = accessoryView(); accessory && accessory->respondsToSelector(didUpdate))
        accessory->performSelector(didUpdate, this);
}
