#pragma once
// The rulers of a document window, in the document's measurement unit. A
// thickness or accessory view that is already the ruler's is not set again,
// so a live resize does not re-tile the scroll view for nothing; a new unit
// or origin tells the accessory view (when it asks, with rulerViewDidUpdate:).
#include "appkit/ScrollView.h"

class NS_EXPORT QVDocumentRulerView : public ns::RulerView {
    NS_OBJECT(QVDocumentRulerView, ns::RulerView)
    static void describeClass(ns::ClassBuilder<QVDocumentRulerView>& b);

    void setRuleThickness(float thickness);
    void setReservedThicknessForMarkers(float thickness);
    void setReservedThicknessForAccessoryView(float thickness);
    void setAccessoryView(ns::View* view);
    void setMeasurementUnits(const std::string& unitName);
    void setOriginOffset(float offset);
    void updateAccessoryView();

protected:
    QVDocumentRulerView() = default;
    QVDocumentRulerView(ns::ScrollView* scrollView, int orientation) : RulerView(scrollView, orientation) {}
};
