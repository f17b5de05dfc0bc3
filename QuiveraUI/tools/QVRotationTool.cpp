/*
 * Rotates the selected graphics by dragging or by command, either together about a shared axis or
 * each to a common angle. A press on the hub moves the axis; elsewhere it records the rotatable
 * graphics as QVRotationInfo objects and runs one of two event loops, chosen by the Command key.
 * Both loops measure how far the pointer has turned round the axis since the press and apply that
 * to the recorded state. The axis is kept in the key graphic's coordinates when there is one, and
 * is converted to the page's for hit testing, drawing and tips. axisType_ follows the Command key
 * and decides whether the marker shows.
 */
#include "QuiveraUI/tools/QVRotationTool.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolContextMenu.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "QVKBasicApplication/KLTBezierPath.h"
#include "QVKBasicApplication/KLTGeometry.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/MenuItem.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <cmath>

NS_DEFINE_CLASS(QVRotationTool)

using namespace ns;

// Shift counts only together with Option: 52.4 stays as it is without Option, becomes 45 with
// Option and 52 with both. The result is not normalised, so 353 with Option gives 360 and not 0.
float snapAngleForModifierFlags(unsigned flags, float degrees) {
    if (!(flags & AlternateKeyMask)) return degrees;
    if (flags & ShiftKeyMask) return std::nearbyint(degrees);
    return 15.0f * std::nearbyint(degrees / 15.0f);
}

namespace {

// Radius of the drawn ring and half the side of the square that takes presses, so both change
// together.
constexpr float markerRadiusPixels = 6;

// Both points must be in the same coordinate space. A pointer exactly on the centre gives 0, as
// atan2 does for two zeros.
float pointerAngle(Point location, Point center) {
    // Anticlockwise on the screen is positive, and the page's y grows upwards.
    const double radians = std::atan2(double(location.y) - center.y, double(location.x) - center.x);
    return QVNormalizedDegrees(static_cast<float>(radians * 57.29577951308232));
}

} // namespace

std::string QVRotationTool::Meta::toolDisplayName() const {
    return QVLocalizedString("QVRotationTool", "Tools", "Rotate");
}

void QVRotationTool::describeClass(ClassBuilder<QVRotationTool>& b) {
    NS_METHODS(b, axisType)
        .method("setAxisTypeForModifierFlags:inPageView:",
                &QVRotationTool::setAxisTypeForModifierFlagsInPageView)
        .method("setAxisType:inPageView:", &QVRotationTool::setAxisTypeInPageView)
        .method("hubRectWithAxis:inPageView:", &QVRotationTool::hubRectWithAxisInPageView)
        .method("updateAxisTipAtPoint:inPageView:", &QVRotationTool::updateAxisTipAtPointInPageView)
        NS_MEMBERS(resetRotationAxisInPageView, resetRotationAngleInPageView)
        .method("rotateSelectionByDegrees:inPageView:", &QVRotationTool::rotateSelectionByDegreesInPageView)
        .method("angleForCurrentLocationWithCenter:", &QVRotationTool::angleForCurrentLocationWithCenter)
        .method("moveRotationAxis:at:inPageView:", &QVRotationTool::dragAxisAtInPageView);
}

QVRotationTool::~QVRotationTool() = default;

Cursor* QVRotationTool::cursor() const {
    return metaclassCast<QVTool>(isa())->rotateCursor();
}

bool QVRotationTool::isEnabledForDocumentWindow(ZNRDocument* document, Window*) const {
    ZNRPage* page = document ? document->selectedPage() : nullptr;
    if (!page || page->selectedGraphics().empty()) return false;
    if (ZNRLayer* layer = page->selectedLayer(); !layer || !layer->isUnlocked()) return false;
    // One graphic that can be rotated is enough; rotatableGraphicsInfo later leaves out those that
    // cannot.
    for (const auto& graphic : page->selectedGraphics())
        if (graphic->canBeRotated()) return true;
    return false;
}

// ---- The axis type

void QVRotationTool::toolDidBecomeCurrent() {
    // Command may already be down when the tool is chosen, and no flags event would report that,
    // so the type is taken from the current event. There is no view here, so nothing is
    // invalidated.
    Event* current = Application::sharedApplication()->currentEvent();
    setAxisTypeForModifierFlagsInPageView(current ? current->modifierFlags() : 0, nullptr);
    QVMarkerBasedTool::toolDidBecomeCurrent();
}

void QVRotationTool::flagsChangedInPageView(Event* event, ZNRPageView* view) {
    setAxisTypeForModifierFlagsInPageView(event ? event->modifierFlags() : 0, view);
    QVMarkerBasedTool::flagsChangedInPageView(event, view);
}

void QVRotationTool::setAxisTypeForModifierFlagsInPageView(unsigned flags, ZNRPageView* view) {
    setAxisTypeInPageView(flags & CommandKeyMask ? aboutEachCenter : aboutAxis, view);
}

void QVRotationTool::setAxisTypeInPageView(int type, ZNRPageView* view) {
    // An unchanged type returns early, so modifier keys other than Command cause no redraw. On a
    // change the hub is invalidated because didDrawRectInPageView shows the marker for aboutAxis
    // only.
    if (type == axisType_) return;
    axisType_ = type;
    if (view) drawMarkerInPageView(view);
}

// ---- The axis

Point QVRotationTool::centerOfGraphics(const ZNRGraphicList& graphics) {
    // The mean of the frames' centres, not the middle of their union: centres at x 0, 10 and 50
    // give 20, so a cluster of graphics pulls the point towards it. The empty case has to leave
    // first, as the mean divides by the count.
    if (graphics.empty()) return {};
    double x = 0, y = 0;
    for (const auto& graphic : graphics) {
        const Rect frame = graphic->frame();
        x += MidX(frame);
        y += MidY(frame);
    }
    return {static_cast<float>(x / graphics.size()), static_cast<float>(y / graphics.size())};
}

Point QVRotationTool::defaultAxisInPageView(ZNRPageView* view) const {
    return view ? centerOfGraphics(view->selectedGraphics()) : Point{};
}

QVRotationInfoList QVRotationTool::rotatableGraphicsInfo(const ZNRGraphicList& graphics) {
    // Built from the end of the selection to its start, so the last entry is the first rotatable
    // graphic selected. rotateAboutCenter relies on this order when it takes infos.back() as its
    // reference.
    QVRotationInfoList infos;
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic)
        if ((*graphic)->canBeRotated()) infos.push_back(QVRotationInfo::infoWithGraphic(graphic->get()));
    return infos;
}

// Averages the recorded centres and not the present ones, so the answer stays the same while the
// graphics are being moved.
Point QVRotationTool::centerOfGraphicsInfo(const QVRotationInfoList& infos) {
    if (infos.empty()) return {};
    double x = 0, y = 0;
    for (const auto& info : infos) {
        x += info->originalCenter().x;
        y += info->originalCenter().y;
    }
    return {static_cast<float>(x / infos.size()), static_cast<float>(y / infos.size())};
}

// An axis the user has placed is used as it stands; the default one is computed from the recorded
// graphics. Callers therefore build the infos first.
Point QVRotationTool::rotationAxisWithGraphicsInfoPageView(const QVRotationInfoList& infos, ZNRPageView* view) const {
    return usesDefaultAxisInPageView(view) ? centerOfGraphicsInfo(infos) : currentAxisInPageView(view);
}

// Takes a point in the key graphic's space to the page's. Without a key graphic the axis is
// already in page coordinates and comes back unchanged.
Point QVRotationTool::axisInPageView(Point axis, ZNRPageView* view) const {
    ZNRGraphic* key = view ? view->keyGraphic() : nullptr;
    return key ? key->convertPointToBase(axis) : axis;
}

// Takes the axis in the key graphic's space but returns a page rectangle, ready to be compared
// with a press. Passing a point that is already converted would convert it twice.
Rect QVRotationTool::hubRectWithAxisInPageView(Point axis, ZNRPageView* view) const {
    const float h = screenPixels(markerRadiusPixels, view);
    const Point p = axisInPageView(axis, view);
    return {{p.x - h, p.y - h}, {2 * h, 2 * h}};
}

void QVRotationTool::drawMarkerInPageView(ZNRPageView* view) {
    if (!view) return;
    // The white stroke is 3 pixels wide and so reaches 1.5 beyond the ring; growing the rectangle
    // by 2 keeps its edge from being left behind on a redraw.
    const float grow = screenPixels(2, view);
    view->setNeedsDisplayInRect(InsetRect(hubRectWithAxisInPageView(currentAxisInPageView(view), view), -grow, -grow));
}

void QVRotationTool::updateAxisTipAtPointInPageView(Point axis, ZNRPageView* view) {
    ZNRDocument* document = view ? view->document() : nullptr;
    const std::string point = document ? document->stringFromScaledPoint(axisInPageView(axis, view)) : "";
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    if (usesDefaultAxisInPageView(view))
        tip->setTipStringWithFormat(toolsText("Rotate Tool Default Axis Tip"), point);
    else
        tip->setTipStringWithFormat(toolsText("Rotate Tool Axis Tip"), point);
}

// ---- Rotating by commands

void QVRotationTool::resetRotationAngleInPageView(ZNRPageView* view) {
    // Sets an absolute rotation through the page editor and uses no axis; in any other kind of
    // view it does nothing.
    if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) editor->rotateSelectionToDegrees(0);
}

void QVRotationTool::rotateSelectionByDegreesInPageView(float degrees, ZNRPageView* view) {
    if (!view) return;
    // Fresh records on each call make the delta relative to the present state, so two calls with
    // 90 turn the graphics by 180. Within a drag one set of records is kept instead.
    QVRotationInfoList infos = rotatableGraphicsInfo(view->selectedGraphics());
    setGraphicsInfoRotationDeltaAboutCenter(infos, degrees, rotationAxisWithGraphicsInfoPageView(infos, view));
}

// Gives every graphic the same absolute rotation, so differences between them are lost: with
// graphics at 10 and 40 and an argument of 30, both end at 30.
void QVRotationTool::setGraphicsInfoRotation(const QVRotationInfoList& infos, float degrees) {
    for (const auto& info : infos) info->setRotation(degrees);
}

void QVRotationTool::setGraphicsInfoRotationDeltaAboutCenter(const QVRotationInfoList& infos, float delta,
                                                             Point axis) {
    // Each delta counts from the recorded start, so calling this with 10 and then 15 leaves a turn
    // of 15, not 25.
    for (const auto& info : infos) info->setRotationDeltaAboutCenter(delta, axis);
}

// Works only inside an event loop, since it reads the current event info. The limiting graphic set
// by beginRotationLoop is the key graphic, so the location comes in the same space as the axis
// passed as center.
float QVRotationTool::angleForCurrentLocationWithCenter(Point center) {
    QVEventLoopInfo* info = currentEventInfo();
    const Point location = eventLoopLimitingGraphic() ? info->locationInLimitingGraphic() : info->locationInPageView();
    return pointerAngle(location, center);
}

// ---- Presses

void QVRotationTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return;
    QVRotationInfoList infos = rotatableGraphicsInfo(view->selectedGraphics());
    const Point press = view->convertPointFromView(event->locationInWindow(), nullptr);
    const Point axis = rotationAxisWithGraphicsInfoPageView(infos, view);
    // The hub counts only while the marker can be shown. This test comes before the check for
    // empty infos, so the axis can be dragged even if nothing selected can be rotated.
    if (axisType_ == aboutAxis && PointInRect(press, hubRectWithAxisInPageView(axis, view))) {
        dragAxisAtInPageView(event, axis, view);
        return;
    }
    if (infos.empty()) return;
    // The Command key at the press picks the loop, and the choice holds until the release even if
    // the key changes during the drag.
    if (event->modifierFlags() & CommandKeyMask)
        rotateAboutCenter(event, infos, view);
    else
        rotateAboutAxis(event, infos, view);
    // The loops take flags events themselves, so flagsChangedInPageView may have missed a change
    // of Command; the type is brought up to date here.
    Event* current = Application::sharedApplication()->currentEvent();
    setAxisTypeForModifierFlagsInPageView(current ? current->modifierFlags() : 0, view);
}

Point QVRotationTool::axisOffsetForPageViewMovement(Size d, ZNRPageView* view) const {
    // The movement is the page's; the axis lives in the key graphic's turned space.
    ZNRGraphic* key = view ? view->keyGraphic() : nullptr;
    // Only the direction is converted, about (0, 0), because this is a movement and not a
    // position. With the key graphic turned by 90 degrees, a page movement of (10, 0) becomes (0,
    // -10) in its space; with no key graphic it is unchanged.
    const double keyRotation = key ? key->rotationFromBase() : 0;
    return KLTRotatePointAboutBy({d.width, d.height}, {0, 0}, -keyRotation * 0.017453292519943295);
}

void QVRotationTool::beginRotationLoop(Event* event, ZNRPageView* view) {
    // Flags events are in the mask so that pressing Option or Shift snaps at once, with the
    // pointer at rest.
    beginEventLoop(event, LeftMouseDraggedMask | FlagsChangedMask, view);
    setCoalesceDrags(true);
    setEventLoopLimitingGraphic(view->keyGraphic());
}

void QVRotationTool::rotateAboutAxis(Event* event, const QVRotationInfoList& infos, ZNRPageView* view) {
    view->setShouldDrawControlPointsForGraphics(showControlPointsDuringEditing());
    const std::string tipFormat = toolsText("delta %.1fdeg");
    // Computed once before the loop, so the pointer's angle and the graphics' turn refer to one
    // fixed point throughout.
    const Point axis = rotationAxisWithGraphicsInfoPageView(infos, view);
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    float delta = 0;
    bool changed = false;
    {
        EventLoopGuard loopGuard;
        beginRotationLoop(event, view);
        // Has to follow beginRotationLoop, which sets up the event info and the limiting graphic
        // that this reads.
        const float start = angleForCurrentLocationWithCenter(axis);
        float last = start;
        unsigned lastFlags = currentEventModifierFlags();
        tip->setTipStringWithFormat(tipFormat, 0.0);
        while (continueEventLoop()) {
            const float angle = angleForCurrentLocationWithCenter(axis);
            const unsigned flags = currentEventModifierFlags();
            if (angle != last || flags != lastFlags) {
                // The turn is taken from the press and then snapped, so Option gives steps of 15
                // from the starting rotation. Normalising handles the crossing of 0: from 350 to
                // 10 the difference is -340, which becomes 20.
                delta = snapAngleForModifierFlags(flags, QVNormalizedDegrees(angle - start));
                setGraphicsInfoRotationDeltaAboutCenter(infos, delta, axis);
                last = angle;
                lastFlags = flags;
                changed = true;
            }
            // Shown as a signed turn, so 340 reads as -20.
            tip->setTipStringWithFormat(tipFormat, double(QVSignedDegrees(delta)));
            updateInEventLoop();
            getNextLoopEvent();
        }
        endEventLoop();
    }
    toolWasUsed();
    // A click without movement or a modifier change leaves changed false, and the editor is not
    // told of a rotation.
    if (changed)
        if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) editor->didRotateSelectionByDegrees(QVSignedDegrees(delta));
    view->setShouldDrawControlPointsForGraphics(true);
}

void QVRotationTool::rotateAboutCenter(Event* event, const QVRotationInfoList& infos, ZNRPageView* view) {
    view->setShouldDrawControlPointsForGraphics(showControlPointsDuringEditing());
    // The first rotatable graphic of the selection. The list must not be empty, which
    // mouseDownInPageView ensures before calling.
    QVRotationInfo* reference = infos.back().get();
    const float referenceStart = reference->rotation();
    const std::string tipFormat = toolsText("%.1fdeg delta %.1fdeg");
    // Serves only to measure the pointer's turn; the graphics are not carried round it.
    const Point axis = rotationAxisWithGraphicsInfoPageView(infos, view);
    KLTTipWindow* tip = KLTTipWindow::sharedTipWindow();
    bool changed = false;
    {
        EventLoopGuard loopGuard;
        beginRotationLoop(event, view);
        const float start = angleForCurrentLocationWithCenter(axis);
        float last = start;
        unsigned lastFlags = currentEventModifierFlags();
        tip->setTipStringWithFormat(tipFormat, double(reference->rotation()), 0.0);
        while (continueEventLoop()) {
            const float angle = angleForCurrentLocationWithCenter(axis);
            const unsigned flags = currentEventModifierFlags();
            if (angle != last || flags != lastFlags) {
                // Here the snap applies to the resulting rotation and not to the turn, unlike in
                // rotateAboutAxis. A reference at 30 with the pointer going from 80 to 100 gives
                // 50, and with Option 45, and all graphics take that value.
                setGraphicsInfoRotation(
                    infos, snapAngleForModifierFlags(flags, QVNormalizedDegrees(referenceStart + angle - start)));
                last = angle;
                lastFlags = flags;
                changed = true;
            }
            tip->setTipStringWithFormat(tipFormat, double(reference->rotation()),
                                        double(QVSignedDegrees(reference->rotation() - reference->originalRotation())));
            updateInEventLoop();
            getNextLoopEvent();
        }
        endEventLoop();
    }
    toolWasUsed();
    // The undo step is named here after the reference graphic, even when several were turned,
    // whereas rotateAboutAxis leaves the follow-up to the page editor.
    if (changed)
        if (UndoManager* undo = view->undoManager(); undo && reference->graphic())
            KLTSetActionNameWithFormat(undo, toolsText("rotate %@"), reference->graphic()->localizedNameForUndo());
    view->setShouldDrawControlPointsForGraphics(true);
}

// ---- The marker and the menu

void QVRotationTool::didDrawRectInPageView(Rect, ZNRPageView* view) {
    if (axisType_ != aboutAxis || !drawsMarkerInPageView(view)) return;
    const float r = screenPixels(markerRadiusPixels, view);
    const Point c = pixelCentredPoint(axisInPageView(currentAxisInPageView(view), view), view);
    Ref<KLTBezierPath> ring = KLTBezierPath::bezierPathWithOvalInRect({{c.x - r, c.y - r}, {2 * r, 2 * r}});
    // White goes under blue, so the ring keeps a light edge against dark graphics.
    Color::colorWithCalibratedWhite(1, 0.85f)->set();
    ring->setLineWidth(screenPixels(3, view));
    ring->setLineCapStyle(SquareLineCapStyle);
    ring->stroke();
    Color::colorWithCalibratedRed(0, 0, 1, 0.85f)->set();
    ring->setLineWidth(screenPixels(1, view));
    ring->setLineCapStyle(ButtLineCapStyle);
    ring->stroke();
    // Made at the first drawing and kept for later ones, since its colours do not depend on the
    // view or the zoom. The two arrays run in parallel: the first colour belongs to position 0,
    // the second to 1.
    if (!blend_) {
        blend_ = make<KLTSimpleRadialBlend>();
        blend_->initWithColorsAndPositions(
            Array::with(std::vector<Ref<Object>>{Color::colorWithCalibratedRed(0, 0, 1, 0.425f),
                                                 Color::colorWithCalibratedRed(0, 0, 1, 0.85f)})
                .get(),
            Array::with(std::vector<Ref<Object>>{Number::withFloat(0), Number::withFloat(1)}).get());
    }
    // Two thirds of the ring's radius, 4 pixels of 6, which leaves a narrow gap between the disc
    // and the ring's white edge at 4.5.
    const float inner = r * 0.6666667f;
    const Rect hub{{c.x - inner, c.y - inner}, {2 * inner, 2 * inner}};
    blend_->drawInRect(hub, KLTBezierPath::bezierPathWithOvalInRect(hub).get());
}

Ref<Menu> QVRotationTool::menuForEventInPageView(Event*, ZNRPageView* view) {
    Ref<Menu> menu = QVToolContextMenu("Rotation Context Menu",
                                       {{"Rotate 90deg Clockwise", "rotateUsingRotationTool:", 90},
                                        {"Rotate 180deg", "rotateUsingRotationTool:", 180},
                                        {"Rotate 90deg Anti-clockwise", "rotateUsingRotationTool:", 270},
                                        {"Rotate...", "rotateSelectionUsingRotationTool:"},
                                        {},
                                        {"Set Rotation to 0deg", "resetRotationAngleUsingRotationTool:"},
                                        {},
                                        {"Reset Rotation Axis", "resetRotationAxisUsingRotationTool:"}},
                                       false);
    // The reset item is found as the last one, so it has to stay at the end of the list. It is
    // disabled while the default axis is in use, when there is nothing to reset.
    menu->itemAtIndex(menu->numberOfItems() - 1)->setEnabled(!usesDefaultAxisInPageView(view));
    return menu;
}
