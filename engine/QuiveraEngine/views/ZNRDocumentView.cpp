/*
 * Keeps one page view per page of a document and places them in a column or a row. reloadPages
 * matches the views to the pages, reusing those whose page is still there, and then calls tile,
 * which does the geometry; the setters for spacing, direction and scale store a value and call
 * tile again. A change of the document's pages arrives as a notification and goes through
 * reloadPages. The document is held weakly, so its users check that it is still there.
 */
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <cmath>

using namespace ns;

NS_DEFINE_CLASS(ZNRDocumentView)

namespace {

// The chosen class lives in a function static; the process reset that clears it is registered
// once, on first use.
Class*& chosenPageViewClass() {
    static Class* cls = [] {
        addProcessReset([] { chosenPageViewClass() = nullptr; });
        return nullptr;
    }();
    return cls;
}

} // namespace

void ZNRDocumentView::describeClass(ClassBuilder<ZNRDocumentView>& b) {
    NS_METHODS(b, setPageViewClass, pageViewClass, document, pageViewForPage, selectedPageView,
               rectForPageView, numberOfPages, pageViewSpacing, setPageViewSpacing, tileVertically,
               setTileVertically, viewScale, setViewScale, reloadPages)
        .method("pageViews", &ZNRDocumentView::pageViews)
        .method("initWithDocument:tileVertically:", &ZNRDocumentView::initWithDocument);
}

void ZNRDocumentView::setPageViewClass(Class* cls) {
    // Null passes the check and brings back the default, because pageViewClass falls back to
    // ZNRPageView.
    if (cls && !cls->isSubclassOfClass(ZNRPageView::classObject()))
        raise(NSInvalidArgumentException, format("ZNRDocumentView: %@ is no page view class", cls->name()));
    chosenPageViewClass() = cls;
}

Class* ZNRDocumentView::pageViewClass() {
    Class* cls = chosenPageViewClass();
    return cls ? cls : ZNRPageView::classObject();
}

ZNRDocumentView::ZNRDocumentView() = default;

ZNRDocumentView::~ZNRDocumentView() { NotificationCenter::defaultCenter()->removeObserver(this); }

Ref<ZNRDocumentView> ZNRDocumentView::documentViewWithDocument(ZNRDocument* document, bool tileVertically) {
    auto view = make<ZNRDocumentView>();
    view->initWithDocument(document, tileVertically);
    return view;
}

ZNRDocumentView* ZNRDocumentView::initWithDocument(ZNRDocument* document, bool tileVertically) {
    auto* center = NotificationCenter::defaultCenter();
    // Dropping earlier registrations first keeps a second call from leaving two observers, or one
    // on the former document.
    center->removeObserver(this);
    document_ = document;
    tileVertically_ = tileVertically;
    if (document)
        center->addObserver(this, ZNRDocumentDidChangePagesNotification, document,
                            [this](Notification* n) { pagesDidChange(n); });
    reloadPages();
    return this;
}

void ZNRDocumentView::pagesDidChange(Notification*) { reloadPages(); }

void ZNRDocumentView::reloadPages() {
    std::vector<Ref<ZNRPageView>> views;
    if (ZNRDocument* doc = document_.get()) {
        for (const auto& page : doc->pages()) {
            // pageViews_ is still the old list here, so a page that already had a view gets the
            // same one back.
            Ref<ZNRPageView> view(pageViewForPage(page.get()));
            if (!view) {
                view = dynamicCast<ZNRPageView>(pageViewClass()->createInstance());
                view->initWithPage(page.get());
            }
            views.push_back(view);
        }
    }
    for (const auto& old : pageViews_)
        if (std::find(views.begin(), views.end(), old) == views.end()) old->removeFromSuperview();
    pageViews_ = std::move(views);
    // The views must be subviews before tile runs: ZNRPageView::setViewScale leaves the frame
    // alone only when its superview is a document view.
    for (const auto& view : pageViews_)
        if (view->superview() != this) addSubview(view.get());
    tile();
}

ZNRPageView* ZNRDocumentView::pageViewForPage(const ZNRPage* page) const {
    for (const auto& view : pageViews_)
        if (view->page() == page) return view.get();
    return nullptr;
}

ZNRPageView* ZNRDocumentView::selectedPageView() const {
    ZNRDocument* doc = document_.get();
    return doc ? pageViewForPage(doc->selectedPage()) : nullptr;
}

Rect ZNRDocumentView::rectForPageView(const ZNRPageView* pageView) const {
    return pageView && pageView->superview() == this ? pageView->frame() : Rect{};
}

void ZNRDocumentView::setPageViewSpacing(float spacing) {
    // Negative spacing becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison fails.
    spacing_ = std::max(0.0f, spacing);
    tile();
}

void ZNRDocumentView::setTileVertically(bool flag) {
    tileVertically_ = flag;
    tile();
}

void ZNRDocumentView::setViewScale(float scale) {
    // The negated comparison refuses NaN along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale))
        raise(NSInvalidArgumentException, "ZNRDocumentView: a view scale must be positive");
    viewScale_ = scale;
    tile();
}

// Pages are placed in page points from the top left (the view is flipped),
// spaced around; the frame is those bounds scaled by the zoom, and the page
// views learn the scale for their knobbies and hit tolerances.
void ZNRDocumentView::tile() {
    // Two pages of 612 x 792 stacked with spacing 12 give across = 612, origins (12, 12) and (12,
    // 816), and an extent of 636 x 1620; at scale 2 the frame is 1272 x 3240. A narrower page is
    // centred within the width of the widest.
    float across = 0, along = spacing_;
    for (const auto& view : pageViews_) {
        Size size = view->page()->size();
        across = std::max(across, tileVertically_ ? size.width : size.height);
    }
    for (const auto& view : pageViews_) {
        Size size = view->page()->size();
        Point origin = tileVertically_ ? Point{spacing_ + (across - size.width) / 2, along}
                                       : Point{along, spacing_ + (across - size.height) / 2};
        view->setFrame({origin, size});
        view->setBounds(view->page()->bounds());
        view->setViewScale(viewScale_);
        along += (tileVertically_ ? size.height : size.width) + spacing_;
    }
    Size extent = tileVertically_ ? Size{across + 2 * spacing_, along} : Size{along, across + 2 * spacing_};
    setFrameSize({extent.width * viewScale_, extent.height * viewScale_});
    setBounds({{0, 0}, extent});
    setNeedsDisplay(true);
}

void ZNRDocumentView::drawRect(Rect) {}

std::optional<Range> ZNRDocumentView::knowsPageRange() {
    return Range{1, static_cast<unsigned>(pageViews_.size())};
}

Rect ZNRDocumentView::rectForPage(int page) {
    // Page numbers start at 1, as in knowsPageRange, so page 2 is pageViews_[1]; a number out of
    // range gives a zero rect.
    if (page < 1 || static_cast<std::size_t>(page) > pageViews_.size()) return {};
    return pageViews_[page - 1]->frame();
}
