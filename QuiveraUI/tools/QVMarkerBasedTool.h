#pragma once
// The base of the tools that work about an axis the user can place: it
// keeps the user's axis (or falls back to the subclass's default), redraws
// the marker when the axis moves, and follows the main window, so that only
// the main window's selected page shows a marker.
#include "QuiveraUI/tools/QVTool.h"

#include "foundation/runtime/ClassBuilder.h"

#include <cstdint>
#include <string>

class NS_EXPORT QVMarkerBasedTool : public QVTool {
    NS_OBJECT(QVMarkerBasedTool, QVTool)
public:
    struct NS_EXPORT Meta : QVTool::Meta {
        std::string toolName() const override { return "MarkerBased"; }
        std::string toolDisplayName() const override { return "MarkerBased"; }
    };
    static void describeClass(ns::ClassBuilder<QVMarkerBasedTool>& b);
    ~QVMarkerBasedTool() override;

    ns::Point currentAxisInPageView(ZNRPageView* view) const;
    void setCurrentAxisInPageView(ns::Point axis, ZNRPageView* view);
    void useDefaultAxisInPageView(ZNRPageView* view);
    bool usesDefaultAxisInPageView(ZNRPageView* view) const;
    virtual ns::Point defaultAxisInPageView(ZNRPageView* view) const;
    virtual void drawMarkerInPageView(ZNRPageView* view);
    void drawMarkerInWindow(ns::Window* window);
    void drawMarkerIfNeeded();

    // The arrow keys move the axis by one unit, up and right towards larger coordinates.
    void moveLeftInPageView(ZNRPageView* view) { moveCurrentAxisByInPageView({-1, 0}, view); }
    void moveRightInPageView(ZNRPageView* view) { moveCurrentAxisByInPageView({1, 0}, view); }
    void moveUpInPageView(ZNRPageView* view) { moveCurrentAxisByInPageView({0, 1}, view); }
    void moveDownInPageView(ZNRPageView* view) { moveCurrentAxisByInPageView({0, -1}, view); }
    void moveCurrentAxisByInPageView(ns::Point offset, ZNRPageView* view);
    // Tells where the axis is while it is dragged: each tool has its own tip.
    virtual void updateAxisTipAtPointInPageView(ns::Point, ZNRPageView*) {}

    void windowDidBecomeMain(ns::Notification* notification);
    void windowDidResignMain(ns::Notification* notification);
    void toolDidBecomeCurrent() override;
    void toolWillResignCurrent() override;
    bool windowIsResigning() const { return isResigning_ != 0; }

    // The axis never snaps to the grid.
    ns::Size pageViewMovementFromInvertGridManagerEnabled(ns::Point from, bool invert) override;

protected:
    QVMarkerBasedTool() = default;
    explicit QVMarkerBasedTool(QVToolBoxPlace place) : QVTool(std::move(place)) {}

    // Raises the resigning counter for the life of the scope.
    class Resigning {
    public:
        explicit Resigning(QVMarkerBasedTool* tool) : tool_(tool) { ++tool_->isResigning_; }
        ~Resigning() { --tool_->isResigning_; }
        Resigning(const Resigning&) = delete;
        Resigning& operator=(const Resigning&) = delete;

    private:
        QVMarkerBasedTool* tool_;
    };

    // Drags the axis from `axis`, where the press was: a click without a drag
    // puts it back at its default; with the selected layer locked it beeps.
    void dragAxisAtInPageView(ns::Event* event, ns::Point axis, ZNRPageView* view);
    // Begins a drag loop of the axis with drags coalesced; with the selected
    // layer locked it beeps, ends the loop and answers NO.
    bool beginAxisDragLoopInPageView(ns::Event* event, ZNRPageView* view);
    // How far the axis moves for a pointer movement `d` on the page view: by
    // `d` itself, for an axis kept in page-view coordinates.
    virtual ns::Point axisOffsetForPageViewMovement(ns::Size d, ZNRPageView* view) const;
    // A page view's pixel centre nearest `point` (page-view coordinates),
    // where a one-pixel line lies crisp.
    static ns::Point pixelCentredPoint(ns::Point point, ZNRPageView* view);
    // Screen pixels in page-view units: `pixels` / the view's scale.
    static float screenPixels(float pixels, const ZNRPageView* view);
    // Whether the selection cannot be changed: no view, a locked view or a locked selected layer.
    static bool selectionLayerIsLocked(ZNRPageView* view);
    // A text of the "Tools" table.
    static std::string toolsText(const char* key);
    // Whether the view is in the main window and no window is resigning main.
    bool drawsMarkerInPageView(const ZNRPageView* view) const;

private:
    ns::Point currentAxis_{};
    bool useCurrentAxis_ = false;
    std::uint8_t isResigning_ = 0;
};
