#pragma once
// A ruler along the top or left of a scroll view's content, marked in a
// measurement unit from an origin offset in the client view's coordinates.
// Across it sit, from the content outwards, the rule itself, the room kept
// for markers and the room kept for an accessory view; changing any of them
// re-tiles the scroll view.
#include "appkit/View.h"

namespace ns {

class ScrollView;

enum RulerOrientation : int { HorizontalRuler = 0, VerticalRuler = 1 };

class NS_EXPORT RulerView : public View {
    NS_OBJECT(RulerView, View)
    static void describeClass(ClassBuilder<RulerView>& b);

    static Ref<RulerView> rulerWithScrollView(ScrollView* scrollView, int orientation) {
        return make<RulerView>(scrollView, orientation);
    }
    // How many points one unit of a known measurement name spans ("Inches",
    // "Centimeters", "Points", "Picas"); 0 for an unknown name.
    static double pointsPerUnit(const std::string& unitName);

    ScrollView* scrollView() const { return scrollView_.get(); }
    void setScrollView(ScrollView* scrollView) { scrollView_ = scrollView; }
    int orientation() const { return orientation_; }
    void setOrientation(int orientation);
    View* clientView() const { return clientView_.get(); }
    void setClientView(View* view);

    const std::string& measurementUnits() const { return units_; }
    // Raises NSInvalidArgumentException for a unit it does not know, keeping the current one.
    void setMeasurementUnits(const std::string& unitName);
    float originOffset() const { return originOffset_; }
    void setOriginOffset(float offset);
    float ruleThickness() const { return ruleThickness_; }
    void setRuleThickness(float thickness);
    float reservedThicknessForMarkers() const { return markersThickness_; }
    void setReservedThicknessForMarkers(float thickness);
    float reservedThicknessForAccessoryView() const { return accessoryThickness_; }
    void setReservedThicknessForAccessoryView(float thickness);
    // What the scroll view gives the ruler across its length.
    float requiredThickness() const;
    // Where the rule's line is across the ruler, from the accessory side.
    float baselineLocation() const { return accessoryThickness_ + markersThickness_; }

    View* accessoryView() const { return accessoryView_.get(); }
    void setAccessoryView(View* view);

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(Rect rect) override;

protected:
    RulerView() : RulerView(nullptr, HorizontalRuler) {}
    RulerView(ScrollView* scrollView, int orientation);

private:
    void retile();

    Weak<ScrollView> scrollView_;
    int orientation_;
    Weak<View> clientView_;
    std::string units_ = "Inches";
    float originOffset_ = 0;
    float ruleThickness_ = 16;
    float markersThickness_ = 15;
    float accessoryThickness_ = 0;
    Weak<View> accessoryView_;
};

} // namespace ns
