#pragma once
// The tool the tool box comes back to: it decides how a press in a page
// changes the selection (plain, Shift, Command and Option presses, presses
// on handles and on empty space, right presses), draws the rubber band that
// selects what it touches, and drags graphics out of the page onto the drag
// pasteboard. It never moves or edits a graphic itself: a press on a
// graphic or on one of its handles goes to the tool that edits that
// graphic's class (the tool box's toolForGraphic).
#include "QuiveraUI/tools/QVTemporaryRectangle.h"
#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "foundation/runtime/ClassBuilder.h"

#include <vector>

class NS_EXPORT QVSelectionTool : public QVTool {
    NS_OBJECT(QVSelectionTool, QVTool)
public:
    QV_TOOL_META(QVTool, "Selection")
    static void describeClass(ns::ClassBuilder<QVSelectionTool>& b);
    ~QVSelectionTool() override;

    ns::Cursor* cursor() const override;
    // Periodic events keep the band scrolling the page while the pointer rests outside it.
    bool wantsPeriodicEvents() const override { return selectionGraphic_ != nullptr; }

    // ---- Presses.
    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void rightMouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    // Each hands the request to the tool of the graphic (or the handle's graphic).
    void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;
    // Beeps and answers NO in a page that cannot be changed.
    bool moveControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    bool selectControlPointInPageView(ns::Event* event, ZNRControlPoint* point, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventControlPointInPageView(ns::Event* event, ZNRControlPoint* point,
                                                         ZNRPageView* view) override;
    // Where the next paste lands: the page editor view keeps it.
    void updatePastePointInPageView(ns::Point point, ZNRPageView* view);

    // ---- The rubber band. NO when the button went up before any drag.
    bool dragSelectInPageView(ns::Event* event, ZNRPageView* view);
    // Inside the band's loop: puts the band on the page at the press.
    void beginSelectionRectangle();
    // One pass of the band: reshapes it from the loop's events and selects
    // what it touches now; NO (and nothing done) while the pointer has not moved.
    bool trackSelectionRectangle();
    // Reshapes the band from the loop's events; NO while the pointer has not moved.
    bool updateSelectionRectangle();
    ns::Ref<QVTemporaryRectangle> selectionRectangle();
    // A translucent grey fill, a white solid stroke and a black dashed one; made once.
    const std::vector<ns::Ref<ZNRGraphicStyle>>& selectionGraphicStyles();
    QVTemporaryRectangle* selectionGraphic() const { return selectionGraphic_.get(); }

    // ---- Dragging graphics out. NO when the button went up before any drag.
    bool dragGraphicsInPageView(ns::Event* event, const ZNRGraphicList& graphics, ZNRPageView* view);
    // The document zoom the drag image is drawn at, held within 0.1 to 10.
    static float dragImageScaleForZoom(float zoom);
    // As the source of a drag: every operation, anywhere.
    unsigned draggingSourceOperationMaskForLocal(bool local) const;
    bool ignoreModifierKeysWhileDragging() const { return false; }

protected:
    QVSelectionTool() : QVTool(QVToolBoxPlace{.displayOrder = 0.0f, .keyEquivalent = ""}) {}

private:
    QVTool* toolForGraphicOrLog(ZNRGraphic* graphic, const char* operation) const;
    // Makes `graphic` the whole selection, naming the step.
    void selectOnly(ZNRGraphic* graphic, ZNRPageView* view) const;
    // The rules of a press while something is selected; NO leaves the press
    // to the rules for an empty selection.
    bool pressWithSelection(ns::Event* event, ZNRPageView* view, ns::Point location, unsigned flags);
    void pressOnEmptySpace(ns::Event* event, ZNRPageView* view, ns::Point location, unsigned flags);
    // The selection after the band hit `hit`: with Shift, each graphic under
    // the band toggles against `start`; otherwise exactly `hit`.
    static ZNRGraphicList bandSelection(const ZNRGraphicList& hit, const ZNRGraphicList& start, bool toggle);
    void removeSelectionGraphic(ZNRPageView* view);
    void nameBandAction(ZNRPageView* view) const;
    // A modifier mask counts as held when the flags hold all of its bits.
    static bool holds(unsigned flags, unsigned mask) { return (flags & mask) == mask; }

    ns::Ref<QVTemporaryRectangle> selectionGraphic_;
    std::vector<ns::Ref<ZNRGraphicStyle>> selectionGraphicStyles_;
    // During a band: the selection at its start, and whether it touched anything yet.
    ZNRGraphicList startSelection_;
    bool bandHitSomething_ = false;
};

// The graphics the key graphic of the page view (the page itself when none)
// holds whose outlines meet `polygon` (points in the key graphic's space):
// what a rubber band touches.
NS_EXPORT ZNRGraphicList QVGraphicsHitByPolygon(ZNRPageView* view, const std::vector<ns::Point>& polygon);
