#include "QuiveraUI/styles/controls/KLTFloatingHighlightWindow.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/WindowShape.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTFloatingHighlightWindow)
NS_DEFINE_CLASS(KLTFloatingHightlightView)

using namespace ns;

namespace {

// The width of the frame the ring is drawn in: the ring's line, inset by a
// point and two wide.
constexpr float ringBand = 2;

Ref<KLTFloatingHighlightWindow>& sharedHighlightWindow() {
    static Ref<KLTFloatingHighlightWindow> shared;
    return shared;
}

} // namespace

void KLTFloatingHighlightWindow::describeClass(ClassBuilder<KLTFloatingHighlightWindow>& b) {
    NS_METHODS(b, sharedFloatingHighlightWindow)
        .method("_adjustFrame:", +[](const KLTFloatingHighlightWindow*, Rect rect) { return adjustFrame(rect); })
        .method("setHighlightAroundRect:", &KLTFloatingHighlightWindow::setHighlightAroundRect);
}

KLTFloatingHighlightWindow* KLTFloatingHighlightWindow::sharedFloatingHighlightWindow() {
    Ref<KLTFloatingHighlightWindow>& shared = sharedHighlightWindow();
    if (!shared) shared = make<KLTFloatingHighlightWindow>(Rect{{0, 0}, {10.0f, 10.0f}});
    return shared.get();
}

Rect KLTFloatingHighlightWindow::adjustFrame(Rect rect) { return InsetRect(rect, -4.0f, -3.0f); }

KLTFloatingHighlightWindow::KLTFloatingHighlightWindow(Rect rect)
    : Window(adjustFrame(rect), BorderlessWindowMask, BackingStoreType::Buffered, true) {
    setOpaque(false);
    setLevel(FloatingWindowLevel);
    // The ring lies over the very place a drag is aimed at: the pointer and
    // the drag must find the view under it, not the ring, or the row would
    // lose the drag as soon as it lit.
    setIgnoresMouseEvents(true);
    setReleasedWhenClosed(true);
    setContentView(make<KLTFloatingHightlightView>(Rect{{0, 0}, adjustFrame(rect).size}).get());
}

KLTFloatingHighlightWindow::~KLTFloatingHighlightWindow() = default;

void KLTFloatingHighlightWindow::close() {
    Ref<KLTFloatingHighlightWindow> keep(this);
    Window::close();
    // Released when closed: the next request makes a new ring.
    if (sharedHighlightWindow().get() == this) sharedHighlightWindow() = nullptr;
}

void KLTFloatingHighlightWindow::setHighlightAroundRect(Rect rect) {
    const Rect frame = adjustFrame(rect);
    setFrameDisplay(frame, true);
    // Only the ring shows: what it surrounds stays in sight through it.
    const float w = frame.size.width, h = frame.size.height, band = std::min({ringBand, w / 2, h / 2});
    SetWindowShapeRects(this, {{{0, 0}, {w, band}}, {{0, h - band}, {w, band}}, {{0, band}, {band, h - 2 * band}},
                   {{w - band, band}, {band, h - 2 * band}}});
    orderFront(nullptr);
}

void KLTFloatingHightlightView::drawRect(Rect) {
    Color::clearColor()->set();
    RectFillUsingOperation(bounds(), CompositeCopy);
    Color::keyboardFocusIndicatorColor()->set();
    Ref<BezierPath> ring = BezierPath::bezierPathWithRoundedRect(InsetRect(bounds(), 1.0f, 1.0f), 3.0f, 3.0f);
    ring->setLineWidth(2.0f);
    ring->stroke();
}
