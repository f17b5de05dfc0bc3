#pragma once
// The customisation sheet's palette: every item the toolbar allows, each
// its image and palette label, and below them the default set as one strip.
// Pressing an item starts dragging its identifier (the default set drags all
// of its identifiers) for the toolbar's strip to take.
#include "appkit/View.h"

#include <string>
#include <vector>

namespace ns {

class Toolbar;
class ToolbarItem;

class NS_EXPORT ToolbarPaletteView : public View {
    NS_OBJECT(ToolbarPaletteView, View)
    static void describeClass(ClassBuilder<ToolbarPaletteView>& b);

    static constexpr float cellWidth = 76, cellHeight = 56, defaultSetHeight = 56;

    const std::vector<Ref<ToolbarItem>>& items() const { return items_; }
    Rect rectOfItem(long index) const;
    Rect rectOfDefaultSet() const;
    // The item under a point, -1 for none.
    long itemAtPoint(Point point) const;

    bool isFlipped() const override { return true; }
    bool acceptsFirstMouse(Event*) override { return true; }
    void mouseDown(Event* event) override;
    void drawRect(Rect rect) override;

protected:
    ToolbarPaletteView() = default;
    ToolbarPaletteView(Rect frame, Toolbar* toolbar);

private:
    void dragIdentifiers(const std::vector<std::string>& identifiers, Event* event);

    Weak<Toolbar> toolbar_;
    std::vector<Ref<ToolbarItem>> items_;
    std::vector<std::string> defaultSet_;
};

} // namespace ns
