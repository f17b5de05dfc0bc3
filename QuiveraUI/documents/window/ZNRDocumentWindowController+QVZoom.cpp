// The zoom of a document window: one factor for the whole document view
// (the document view scales its frame and tells its page views), limits
// from the user defaults, steps of the square root of two, fits, and a
// history to go back and forward through.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/sheets/QVDocumentZoomPanel.h"
#include "QuiveraUI/documents/window/QVZoomHistory.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/ClipView.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <cmath>

using namespace ns;

namespace {

// Two steps double or halve the zoom: 100% goes to about 141% and then to 200%.
constexpr double zoomStep = 1.4142135623730951;

// Zero means "not read yet". The getters below never store zero, so each limit is read from the
// user defaults once and then kept.
struct ZoomLimits {
    float minimum = 0, maximum = 0;
};

ZoomLimits& limits() {
    static ZoomLimits cached;
    return cached;
}

// Clears the cached limits on a process reset, so that the next question reads the user defaults
// again.
[[maybe_unused]] const bool zoomCommandsResetRegistered = [] {
    addProcessReset([] { limits() = {}; });
    return true;
}();

// Registers the fallback and reads the key back. A registered default ranks below a value the user
// has set, so the user's value wins where there is one.
float registeredFloat(const char* key, float registered) {
    Ref<MutableDictionary> defaults = make<MutableDictionary>();
    defaults->setObjectForKey(Number::withFloat(registered).get(), key);
    UserDefaults* user = UserDefaults::standardUserDefaults();
    user->registerDefaults(defaults.get());
    return user->floatForKey(key);
}

} // namespace

// The default is a divisor, not a factor: 16 gives 1/16, or 0.0625. A value below 1 falls back to
// 0.0625, and a large one is held at 0.02, so 100 gives 0.02 and not 0.01.
float ZNRDocumentWindowController::minimumDocumentZoom() {
    float& minimum = limits().minimum;
    if (minimum == 0) {
        float v = registeredFloat("ZNRDocumentWindowMinZoom", 16);
        minimum = v < 1 ? 0.0625f : 1.0f / v;
        // Written as a negated comparison so that NaN, which fails every comparison, ends up at
        // 0.02 too.
        if (!(minimum >= 0.02f)) minimum = 0.02f;
    }
    return minimum;
}

// Here the default is the factor itself: 64 means 6400%. Values below 1 and NaN give 64, and those
// above 500 are cut to 500.
float ZNRDocumentWindowController::maximumDocumentZoom() {
    float& maximum = limits().maximum;
    if (maximum == 0) {
        float v = registeredFloat("ZNRDocumentWindowMaxZoom", 64);
        maximum = !(v >= 1) ? 64.0f : v > 500 ? 500.0f : v;
    }
    return maximum;
}

// The fraction is cut off, not rounded: 0.0625 is 6.25 percent and gives 6.
unsigned ZNRDocumentWindowController::minimumDocumentZoomPercentage() {
    return static_cast<unsigned>(static_cast<double>(minimumDocumentZoom()) * 100);
}

unsigned ZNRDocumentWindowController::maximumDocumentZoomPercentage() {
    return static_cast<unsigned>(static_cast<double>(maximumDocumentZoom()) * 100);
}

// Rounds to the nearest whole percent, so one zoom step up from 1.0 reads 141. Zero, negative and
// NaN factors give 0 before the conversion to unsigned, which is not defined for them.
unsigned ZNRDocumentWindowController::zoomPercentageForZoom(float zoom) {
    double percent = static_cast<double>(zoom) * 100.0;
    if (!(percent > 0)) return 0;
    return static_cast<unsigned>(std::nearbyint(percent));
}

float ZNRDocumentWindowController::documentZoom() const {
    ZNRDocumentView* view = documentView();
    return view ? view->viewScale() : 1.0f;
}

// The zoom commands of this controller end here. The order matters: limit the factor, scale the
// view, lay out the scroll view, record and announce the percentage, and only then scroll so that
// the given centre lies in the middle of the window.
void ZNRDocumentWindowController::setDocumentZoomToCenter(float zoom, Point center) {
    ZNRDocumentView* view = documentView();
    float maximum = maximumDocumentZoom();
    zoom = zoom > maximum ? maximum : std::max(zoom, minimumDocumentZoom());
    // An infinite factor has already been brought to a limit, but NaN passes through both
    // comparisons and is turned into 100% here.
    if (!std::isfinite(zoom)) zoom = 1.0f;
    // A crowded page takes longer to draw than a frame lasts: the window
    // answers each step with the pixels it shows, scaled, and draws the page
    // exactly once the steps pause.
    if (view && scrollView_ && zoom != view->viewScale()) scrollView_->contentView()->showScaledUntilRedrawn();
    if (view) view->setViewScale(zoom);
    if (scrollView_) scrollView_->tile();
    // Read back after scaling, so that the history and the observers get the zoom in force and not
    // the one asked for, which may have been limited.
    unsigned percentage = documentZoomPercentage();
    zoomHistory()->addZoomPercentage(percentage);
    postDidZoomNotificationWithPercentage(static_cast<int>(percentage));
    if (!view) return;
    // The centre is in the document view's page points; the scroll point is
    // in the clip view's coordinates, which the zoom scales.
    ClipView* clip = scrollView_ ? scrollView_->contentView() : nullptr;
    if (!clip) return;
    // Converted after the scale has changed, so the point is already in the new scale. With the
    // middle at x 500 and 300 shown, the scroll goes to x 350.
    Point middle = view->convertPointToView(center, clip);
    Size shown = clip->bounds().size;
    setDocumentScrollTo({middle.x - 0.5f * shown.width, middle.y - 0.5f * shown.height});
}

// Chooses what stays in view. Zooming in aims at the text being edited, else the selected
// graphics, else the key graphic; zooming out, or to the same zoom, keeps the middle of what is
// visible.
Point ZNRDocumentWindowController::zoomCenterFor(float zoom) const {
    ZNRDocument* doc = znrDocument();
    ZNRDocumentView* view = documentView();
    ZNRPage* page = doc ? doc->selectedPage() : nullptr;
    ZNRPageView* pageView = selectedPageView();
    if (page && pageView && view && zoom > documentZoom()) {
        Rect area;
        auto* editor = dynamicCast<View>(doc->currentFieldEditor());
        Window* win = isWindowLoaded() ? const_cast<ZNRDocumentWindowController*>(this)->window() : nullptr;
        // A field editor counts only while it has the keyboard; otherwise the selection decides.
        if (editor && win && win->firstResponder() == editor)
            area = editor->frame();
        else if (page->numberOfSelectedGraphics() > 0)
            area = pageView->baseBoundingBoxForGraphics(page->selectedGraphics());
        else
            area = pageView->baseBoundingBoxForGraphic(page->keyGraphic());
        area = view->convertRectFromView(area, pageView);
        return {area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2};
    }
    if (view) {
        Rect shown = view->visibleRect();
        return {shown.origin.x + shown.size.width / 2, shown.origin.y + shown.size.height / 2};
    }
    // Without a document view the middle of the page stands in, or the origin when there is no
    // page either.
    Size size = page ? page->size() : Size{};
    return {0.5f * size.width, 0.5f * size.height};
}

// The centre is worked out while the old zoom is still in force, because zoomCenterFor compares
// the new factor with it.
void ZNRDocumentWindowController::setDocumentZoomTo(float zoom) {
    setDocumentZoomToCenter(zoom, zoomCenterFor(zoom));
}

// Keeps the visible middle in place whatever is selected, unlike setDocumentZoomTo.
void ZNRDocumentWindowController::setDocumentZoomCenteredTo(float zoom) {
    ZNRDocumentView* view = documentView();
    Rect shown = view ? view->visibleRect() : Rect{};
    setDocumentZoomToCenter(zoom,
                            {shown.origin.x + shown.size.width / 2, shown.origin.y + shown.size.height / 2});
}

void ZNRDocumentWindowController::setDocumentZoomPercentage(unsigned percentage) {
    setDocumentZoomTo(static_cast<float>(percentage / 100.0));
}

// May ask for more than the maximum; setDocumentZoomToCenter limits it.
void ZNRDocumentWindowController::zoomIn() {
    setDocumentZoomTo(static_cast<float>(documentZoom() * zoomStep));
}

void ZNRDocumentWindowController::zoomOut() {
    setDocumentZoomTo(static_cast<float>(documentZoom() / zoomStep));
}

void ZNRDocumentWindowController::zoomActualSize() {
    setDocumentZoomTo(1.0f);
}

Size ZNRDocumentWindowController::scrollViewContentSize() const {
    if (scrollView_) return scrollView_->contentSize();
    ZNRDocument* doc = znrDocument();
    ZNRPage* page = doc ? doc->selectedPage() : nullptr;
    return page ? page->size() : Size{};
}

// The smaller ratio lets the whole document fit: a content of 800 by 600 over bounds of 1600 by
// 800 gives 0.5 and 0.75, so 0.5. Empty bounds are refused before they are divided by.
void ZNRDocumentWindowController::zoomToFitDocument() {
    ZNRDocumentView* view = documentView();
    if (!view) return;
    Size content = scrollViewContentSize(), bounds = view->bounds().size;
    if (!(bounds.width > 0) || !(bounds.height > 0)) return;
    setDocumentZoomTo(std::min(content.width / bounds.width, content.height / bounds.height));
}

// Fits the page with its spacing on each side. With vertical tiling the larger ratio is taken, so
// the page may run beyond the window in one direction; otherwise the smaller one shows it whole. A
// content of 1000 by 600 over 500 by 800 gives 2 or 0.75.
void ZNRDocumentWindowController::zoomToFitPage() {
    ZNRDocumentView* view = documentView();
    ZNRPageView* pageView = selectedPageView();
    if (!view || !pageView) return;
    Size content = scrollViewContentSize();
    float s = view->pageViewSpacing();
    Rect page = view->rectForPageView(pageView);
    Rect grown{{page.origin.x - s, page.origin.y - s}, {page.size.width + 2 * s, page.size.height + 2 * s}};
    float rx = content.width / grown.size.width, ry = content.height / grown.size.height;
    setDocumentZoomTo(view->tileVertically() ? std::max(rx, ry) : std::min(rx, ry));
    // The far corner first, then the near one: where the page is larger than
    // the window in one direction, its left edge and top stay in view.
    view->scrollRectToVisible(
        {{grown.origin.x + grown.size.width - 1, grown.origin.y + grown.size.height - 1}, {1, 1}});
    view->scrollRectToVisible({grown.origin, {1, 1}});
}

// Reads the field directly, so asking does not create a history. A zoom that is not in the history
// has no next one, and neither has the last item.
bool ZNRDocumentWindowController::canZoomToNext() const {
    if (!zoomHistory_) return false;
    unsigned i = zoomHistory_->indexOfZoomPercentage(documentZoomPercentage());
    return i != NotFound && i + 1 < zoomHistory_->numberOfZoomHistoryItems();
}

bool ZNRDocumentWindowController::canZoomToPrevious() const {
    if (!zoomHistory_) return false;
    unsigned i = zoomHistory_->indexOfZoomPercentage(documentZoomPercentage());
    return i != NotFound && i > 0;
}

void ZNRDocumentWindowController::zoomToNext() {
    if (!canZoomToNext()) return;
    QVZoomHistory* history = zoomHistory();
    unsigned i = history->indexOfZoomPercentage(documentZoomPercentage()) + 1;
    // setDocumentZoomPercentage ends by adding its percentage to this same history, so the history
    // is disabled around it; a move through the history should not count as a new zoom.
    history->disableZoomHistory();
    history->selectZoomHistoryItemAtIndex(i);
    setDocumentZoomPercentage(history->zoomPercentageAtIndex(i));
    history->enableZoomHistory();
}

void ZNRDocumentWindowController::zoomToPrevious() {
    if (!canZoomToPrevious()) return;
    QVZoomHistory* history = zoomHistory();
    // canZoomToPrevious has made sure the index is above zero, so the subtraction cannot wrap
    // around.
    unsigned i = history->indexOfZoomPercentage(documentZoomPercentage()) - 1;
    history->disableZoomHistory();
    history->selectZoomHistoryItemAtIndex(i);
    setDocumentZoomPercentage(history->zoomPercentageAtIndex(i));
    history->enableZoomHistory();
}

// Created at first use; callers inside the class get a pointer that is never null.
QVZoomHistory* ZNRDocumentWindowController::zoomHistory() {
    if (!zoomHistory_) zoomHistory_ = make<QVZoomHistory>();
    return zoomHistory_.get();
}

void ZNRDocumentWindowController::postDidZoomNotificationWithPercentage(int percentage) {
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(Number::withInt(percentage).get(), "percentage");
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentWindowDidSetZoomNotification, this,
                                                              info.get());
}

// Takes a pop-up button, whose selected item is used, or a menu item. The item's represented
// dictionary names the kind of zoom; a sender without one is ignored.
void ZNRDocumentWindowController::setDocumentZoom(Object* sender) {
    auto* popUp = dynamicCast<PopUpButton>(sender);
    MenuItem* menuItem = popUp ? popUp->selectedItem() : dynamicCast<MenuItem>(sender);
    auto* item = menuItem ? dynamicCast<Dictionary>(menuItem->representedObject()) : nullptr;
    auto* type = item ? dynamicCast<String>(item->objectForKey(QVZoomItemTypeKey)) : nullptr;
    if (!type) return;
    const std::string& kind = type->string();
    if (kind == QVZoomItemTypeTemporary || kind == QVZoomItemTypePersistent) {
        if (auto* scale = dynamicCast<Number>(item->objectForKey(QVZoomItemScaleKey)))
            setDocumentZoomPercentage(scale->unsignedIntValue());
    } else if (kind == QVZoomItemTypeFitPage) {
        zoomToFitPage();
    } else if (kind == QVZoomItemTypeFitDocument) {
        zoomToFitDocument();
    } else if (kind == QVZoomItemTypeUserDefined) {
        Ref<QVDocumentZoomPanel> panel = QVDocumentZoomPanel::zoomPanel();
        // The panel works in percent, so it is given the percentage limits and not the factors.
        panel->setMinZoomMaxZoom(static_cast<float>(minimumDocumentZoomPercentage()),
                                 static_cast<float>(maximumDocumentZoomPercentage()));
        panel->runModalWithDocumentWindowController(this, static_cast<float>(documentZoomPercentage()));
    }
}
