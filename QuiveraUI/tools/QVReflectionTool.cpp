/*
 * Mirrors the selected graphics about a line given by an axis point and reflectionAngle_. A press
 * is tested against the hub round the axis point: inside it the inherited axis drag runs, outside
 * it a loop sets the angle from the pointer. The drawn line, the reflect command and the mirror
 * command all read the same point and angle, so the line on the screen is the one handed to the
 * page. The default axis point itself depends on the selection and on the angle.
 */
#include "QuiveraUI/tools/QVReflectionTool.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVRotationInfo.h"
#include "QuiveraUI/tools/QVToolContextMenu.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "QVKBasicApplication/KLTBezierPath.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/MenuItem.h"

#include <cmath>

NS_DEFINE_CLASS(QVReflectionTool)

using namespace ns;

namespace {

// Half the width of the hub. The press test and the drawn diamond both take their size from it, so
// they stay matched when it changes.
constexpr float reflectionHubPixels = 6;
// Long enough to cross any page at any zoom.
constexpr float reflectionLinePixels = 2000;

} // namespace

std::string QVReflectionTool::Meta::toolDisplayName() const {
    return QVLocalizedString("QVReflectionTool", "Tools", "Reflect");
}

Cursor* QVReflectionTool::Meta::reflectCursor() const {
    return cursorNamedHotSpot("QVReflectionCursor", {7, 7});
}

// The selector moveReflectionAxis:at:inPageView: is bound to the inherited dragAxisAtInPageView,
// so no method of this class carries its name.
void QVReflectionTool::describeClass(ClassBuilder<QVReflectionTool>& b) {
    b.classMethod("reflectCursor", &Meta::reflectCursor)
        .method(
            "graphicsCanBeReflected:",
            +[](QVReflectionTool*, Array* graphics) {
                ZNRGraphicList list;
                // A null array gives an empty list, and so the answer false; objects that are not
                // graphics are skipped.
                for (std::size_t i = 0; graphics && i < graphics->count(); ++i)
                    if (auto* g = dynamicCast<ZNRGraphic>(graphics->objectAtIndex(i))) list.emplace_back(g);
                return graphicsCanBeReflected(list);
            })
        NS_MEMBERS(reflectionAxisInPageView, reflectionAngleInPageView)
        .method("setReflectionAngle:inPageView:", &QVReflectionTool::setReflectionAngleInPageView)
        NS_MEMBERS(resetReflectionAxisInPageView, reflectSelectionInPageView, mirrorSelectionInPageView,
                   insertNewlineInPageView, insertNewlineIgnoringFieldEditorInPageView)
        .method("hubRectWithAxis:inPageView:", &QVReflectionTool::hubRectWithAxisInPageView)
        .method("updateAxisTipAtPoint:inPageView:", &QVReflectionTool::updateAxisTipAtPointInPageView)
        .method("updateAngleTipAtPoint:inPageView:", &QVReflectionTool::updateAngleTipAtPointInPageView)
        .method("moveReflectionAxis:at:inPageView:", &QVReflectionTool::dragAxisAtInPageView)
        .method("rotateReflectionAxis:at:inPageView:", &QVReflectionTool::rotateReflectionAxisAtInPageView);
}

QVReflectionTool::~QVReflectionTool() = default;

Cursor* QVReflectionTool::cursor() const {
    return metaclassCast<QVReflectionTool>(isa())->reflectCursor();
}

bool QVReflectionTool::graphicsCanBeReflected(const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics)
        if (dynamicCast<ZNRPath>(graphic.get())) return true;
    return false;
}

// One path is enough: a path selected together with three other graphics enables the tool, and the
// others are not filtered out here. A missing or locked selected layer disables it whatever is
// selected.
bool QVReflectionTool::isEnabledForDocumentWindow(ZNRDocument* document, Window*) const {
    ZNRPage* page = document ? document->selectedPage() : nullptr;
    if (!page || page->selectedGraphics().empty()) return false;
    if (ZNRLayer* layer = page->selectedLayer(); !layer || !layer->isUnlocked()) return false;
    return graphicsCanBeReflected(page->selectedGraphics());
}

// With a selection the page works out the point from the graphics' centres and the current angle,
// so the default can shift when the angle changes. With no page or nothing selected it is the
// middle of the view's bounds, and with no view the zero point.
Point QVReflectionTool::defaultAxisInPageView(ZNRPageView* view) const {
    if (!view) return {};
    if (ZNRPage* page = view->page(); page && !view->selectedGraphics().empty())
        return page->centerOfGraphicsCentersAboutRotatedAxis(view->selectedGraphics(), reflectionAngle_);
    const Rect b = view->bounds();
    return {MidX(b), MidY(b)};
}

void QVReflectionTool::setReflectionAngleInPageView(float degrees, ZNRPageView* view) {
    // Normalising comes before the comparison, so -90 and 270 count as one angle, and setting 360
    // over 0 returns without a redraw.
    const float angle = QVNormalizedDegrees(degrees);
    if (angle == reflectionAngle_) return;
    reflectionAngle_ = angle;
    if (view) view->setNeedsDisplay(true);
}

void QVReflectionTool::reflectSelectionInPageView(ZNRPageView* view) {
    ZNRPage* page = view ? view->page() : nullptr;
    if (!page) return;
    // The page is changed first and the editor told afterwards, with the angle that was used. A
    // view that is not a page editor still has its selection reflected, only without that notice.
    page->reflectSelectionAboutDegrees(reflectionAngle_, reflectionAxisInPageView(view));
    if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) editor->didReflectSelectionByDegrees(reflectionAngle_);
    toolWasUsed();
}

void QVReflectionTool::mirrorSelectionInPageView(ZNRPageView* view) {
    ZNRPage* page = view ? view->page() : nullptr;
    if (!page) return;
    page->mirrorSelectionAboutDegrees(reflectionAngle_, reflectionAxisInPageView(view));
    if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) editor->didMirrorSelectionByDegrees(reflectionAngle_);
    toolWasUsed();
}

// A square whose half side is the distance from the axis to the diamond's corners, so the diamond
// fits inside it at every angle. A press 5 pixels right of and 5 above the axis misses the diamond
// but still takes hold of the point.
Rect QVReflectionTool::hubRectWithAxisInPageView(Point axis, ZNRPageView* view) const {
    const float h = screenPixels(reflectionHubPixels, view);
    return {{axis.x - h, axis.y - h}, {2 * h, 2 * h}};
}

// Invalidates the whole view and not just the hub, because the line runs far beyond the hub and a
// new angle or point moves all of it.
void QVReflectionTool::drawMarkerInPageView(ZNRPageView* view) {
    if (view) view->setNeedsDisplay(true);
}

void QVReflectionTool::updateAxisTipAtPointInPageView(Point axis, ZNRPageView* view) {
    ZNRDocument* document = view ? view->document() : nullptr;
    const std::string point = document ? document->stringFromScaledPoint(axis) : "";
    KLTTipWindow::sharedTipWindow()->setTipStringWithFormat(
        toolsText(usesDefaultAxisInPageView(view) ? "Reflect Tool Default Axis Tip" : "Reflect Tool Axis Tip"),
        point);
}

// Ignores both arguments and shows the stored angle, so it has to follow
// setReflectionAngleInPageView to show a new value, as it does in the rotating loop.
void QVReflectionTool::updateAngleTipAtPointInPageView(Point, ZNRPageView*) {
    KLTTipWindow::sharedTipWindow()->setTipStringWithFormat(toolsText("Reflect Tool Angle: %.1fdeg"),
                                                            double(reflectionAngle_));
}

// ---- Presses

void QVReflectionTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return;
    const Point press = view->convertPointFromView(event->locationInWindow(), nullptr);
    // Read once and handed on, so the hit test and the loop that follows start from the same
    // point.
    const Point axis = reflectionAxisInPageView(view);
    if (PointInRect(press, hubRectWithAxisInPageView(axis, view)))
        dragAxisAtInPageView(event, axis, view);
    else
        rotateReflectionAxisAtInPageView(event, axis, view);
}

void QVReflectionTool::rotateReflectionAxisAtInPageView(Event* event, Point axis, ZNRPageView* view) {
    // The angle is measured about the axis passed in, which stays fixed for the whole drag. The
    // early return stands before the arrow cursor is pushed, so that push and Cursor::popCursor
    // stay paired. The next event is fetched at the end of each pass, so the first pass works on
    // the location already at hand.
    EventLoopGuard loopGuard;
    if (!beginAxisDragLoopInPageView(event, view)) return;
    Cursor::arrowCursor()->push();
    updateAngleTipAtPointInPageView(axis, view);
    while (continueEventLoop()) {
        drawMarkerInPageView(view);
        const Point l = currentEventInfo()->locationInPageView();
        // Anticlockwise on the screen is positive, and the page's y grows upwards.
        float angle = QVNormalizedDegrees(
            static_cast<float>(std::atan2(double(l.y) - axis.y, double(l.x) - axis.x) * 57.29577951308232));
        // Option snaps to the nearest multiple of 15: 52 / 15 is about 3.47, which rounds to 3 and
        // gives 45. An angle of 353 snaps to 360, which setReflectionAngleInPageView stores as 0.
        if (currentEventModifierFlags() & AlternateKeyMask) angle = 15.0f * std::nearbyint(angle / 15.0f);
        setReflectionAngleInPageView(angle, view);
        drawMarkerInPageView(view);
        updateAngleTipAtPointInPageView(axis, view);
        updateInEventLoop();
        getNextLoopEvent();
    }
    popXCursor();
    Cursor::popCursor();
    endEventLoop();
}

// ---- The axis line and the menu

void QVReflectionTool::didDrawRectInPageView(Rect, ZNRPageView* view) {
    if (!drawsMarkerInPageView(view)) return;
    const double theta = reflectionAngle_ * 0.017453292519943295;
    const Point c = pixelCentredPoint(reflectionAxisInPageView(view), view);
    const float r = screenPixels(reflectionHubPixels, view);
    const float reach = screenPixels(reflectionLinePixels, view);
    // The point at a distance from the axis in a direction in radians: at 90 degrees and length 6
    // it is (c.x, c.y + 6).
    auto along = [&](double angle, float length) {
        return Point{static_cast<float>(c.x + length * std::cos(angle)), static_cast<float>(c.y + length * std::sin(angle))};
    };
    Ref<KLTBezierPath> path = KLTBezierPath::bezierPath();
    // Four corners a quarter turn apart, starting on the line itself, so the diamond turns with
    // the angle.
    path->moveToPoint(along(theta, r));
    path->lineToPoint(along(theta + M_PI / 2, r));
    path->lineToPoint(along(theta + M_PI, r));
    path->lineToPoint(along(theta - M_PI / 2, r));
    path->closePath();
    // A second subpath in the same path, reaching equally far on both sides of the axis, so one
    // stroke call draws diamond and line together.
    path->moveToPoint(along(theta + M_PI, reach));
    path->lineToPoint(along(theta, reach));
    // The wide white stroke must come first: the narrow blue one then covers its middle and leaves
    // a light edge of about one pixel on each side, which keeps the line visible on dark graphics.
    Color::colorWithCalibratedWhite(1, 0.85f)->set();
    path->setLineWidth(screenPixels(3, view));
    path->setLineCapStyle(SquareLineCapStyle);
    path->stroke();
    Color::colorWithCalibratedRed(0, 0, 1, 0.85f)->set();
    path->setLineWidth(screenPixels(1, view));
    path->setLineCapStyle(ButtLineCapStyle);
    path->stroke();
}

Ref<Menu> QVReflectionTool::menuForEventInPageView(Event*, ZNRPageView* view) {
    Ref<Menu> menu = QVToolContextMenu("Reflection Context Menu",
                                       {{"Reflect", "reflectUsingReflectionTool:"},
                                        {"Mirror", "mirrorUsingReflectionTool:"},
                                        {},
                                        {"Reset Reflection Axis", "resetReflectionAxisUsingReflectionTool:"},
                                        {"Set Reflection Angle Vertical", "setReflectionAngleUsingReflectionTool:", 90},
                                        {"Set Reflection Angle Horizontal", "setReflectionAngleUsingReflectionTool:", 0}},
                                       false);
    // The indexes count the empty entry at 2, so Reset Reflection Axis is 3 and the two angle
    // items are 4 and 5. Adding or moving an entry above means changing them here.
    menu->itemAtIndex(0)->setKeyEquivalent("\r");
    menu->itemAtIndex(1)->setKeyEquivalent("\r");
    menu->itemAtIndex(1)->setKeyEquivalentModifierMask(AlternateKeyMask);
    menu->itemAtIndex(3)->setEnabled(!usesDefaultAxisInPageView(view));
    // A line looks the same after half a turn, so 90 and 270 are both vertical, and 0 and 180 both
    // horizontal. The stored angle is below 360, so no further values need testing.
    menu->itemAtIndex(4)->setEnabled(reflectionAngle_ != 90 && reflectionAngle_ != 270);
    menu->itemAtIndex(5)->setEnabled(reflectionAngle_ != 0 && reflectionAngle_ != 180);
    return menu;
}
