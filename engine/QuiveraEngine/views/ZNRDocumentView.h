#pragma once
// Lays out one page view per page of a document, top to bottom (tiled
// vertically) or left to right, `pageViewSpacing` points apart. Its bounds
// are in page points; its frame is the bounds times the zoom, so the page
// views keep page-sized frames and the whole tree scales with the unit
// square. The page view class is settable process-wide so the UI layer gets
// its editor views.
#include "appkit/View.h"

namespace ns {
class Notification;
}

class ZNRDocument;
class ZNRPage;
class ZNRPageView;

class NS_EXPORT ZNRDocumentView : public ns::View {
    NS_OBJECT(ZNRDocumentView, ns::View)
    static void describeClass(ns::ClassBuilder<ZNRDocumentView>& b);

    ~ZNRDocumentView() override;

    // The class of the page views made from now on (a ZNRPageView subclass;
    // others are refused with NSInvalidArgumentException).
    static void setPageViewClass(ns::Class* cls);
    static ns::Class* pageViewClass();

    static ns::Ref<ZNRDocumentView> documentViewWithDocument(ZNRDocument* document, bool tileVertically);
    ZNRDocumentView* initWithDocument(ZNRDocument* document, bool tileVertically);

    ZNRDocument* document() const { return document_.get(); }
    const std::vector<ns::Ref<ZNRPageView>>& pageViews() const { return pageViews_; }
    ZNRPageView* pageViewForPage(const ZNRPage* page) const;
    ZNRPageView* selectedPageView() const;
    // The page view's frame in the document view's bounds (page points).
    ns::Rect rectForPageView(const ZNRPageView* pageView) const;
    std::size_t numberOfPages() const { return pageViews_.size(); }
    float pageViewSpacing() const { return spacing_; }
    void setPageViewSpacing(float spacing);
    bool tileVertically() const { return tileVertically_; }
    void setTileVertically(bool flag);
    // Screen points per page point.
    float viewScale() const { return viewScale_; }
    void setViewScale(float scale);
    // Makes, keeps or drops page views to match the document's pages, then tiles.
    void reloadPages();

    bool isFlipped() const override { return true; }
    void drawRect(ns::Rect rect) override;
    std::optional<ns::Range> knowsPageRange() override;
    ns::Rect rectForPage(int page) override;

protected:
    ZNRDocumentView();

private:
    void tile();
    void pagesDidChange(ns::Notification* notification);

    ns::Weak<ZNRDocument> document_;
    std::vector<ns::Ref<ZNRPageView>> pageViews_;
    float spacing_ = 12;
    bool tileVertically_ = true;
    float viewScale_ = 1;
};
