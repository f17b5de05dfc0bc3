#pragma once
// A document window's scroller that doubles as a page navigator: in its knob
// slot it shows the numbers of the pages where they lie in the document,
// thinned out when the slot is too short for all of them, and a drag held
// over it for half a second scrolls the document to the pointer, so another
// page can be reached in the middle of a drag. A drop on it is always refused.
#include "appkit/DragOperation.h"
#include "appkit/Scroller.h"
#include "appkit/StringDrawingCache.h"
#include "foundation/time/Date.h"

#include <map>

namespace ns {
class DraggingInfo;
}
class ZNRDocument;
class ZNRDocumentView;

class NS_EXPORT QVDocumentScroller : public ns::Scroller {
    NS_OBJECT(QVDocumentScroller, ns::Scroller)
    static void describeClass(ns::ClassBuilder<QVDocumentScroller>& b);

    ~QVDocumentScroller() override;

    // The number texts' attributes (normal and every hundredth page), made once.
    static ns::Dictionary* infoAttributes();
    static ns::Dictionary* darkInfoAttributes();

    void copyAttributesFromScroller(ns::Scroller* scroller);
    ZNRDocumentView* documentView() const;
    ZNRDocument* document() const;

    bool shouldDrawPageNumbers() const { return shouldDrawPageNumbers_; }
    void setShouldDrawPageNumbers(bool flag);
    virtual bool shouldDrawPageNumbersForDocumentView(ZNRDocumentView* view) const;

    // The step between numbered pages for a slot length per page of `mean`
    // when one number needs `minimum`: 1, 5, 10, 25, 50, 100 or 250.
    static unsigned pageModulusForMean(float mean, float minimum);
    virtual void drawPageNumbers(unsigned /*pageCount*/, ZNRDocumentView* /*view*/, ns::Rect /*slot*/) {}

    void drawRect(ns::Rect rect) override;
    void viewWillMoveToSuperview(ns::View* superview) override;
    void viewDidMoveToSuperview() override;

    // Drag destination.
    ns::DragOperation draggingEntered(ns::DraggingInfo* info);
    ns::DragOperation draggingUpdated(ns::DraggingInfo* info);
    void draggingExited(ns::DraggingInfo* info);
    bool prepareForDragOperation(ns::DraggingInfo*) { return false; }
    bool performDragOperation(ns::DraggingInfo*) { return false; }
    void concludeDragOperation(ns::DraggingInfo*) {}
    void draggingEnded(ns::DraggingInfo*) {}
    ns::Date* dragStartedAt() const { return dragStartedAt_.get(); }

protected:
    QVDocumentScroller() : QVDocumentScroller(ns::Rect{}) {}
    explicit QVDocumentScroller(ns::Rect frame) : Scroller(frame) {}

    // The numbers are redrawn at every redisplay and mostly the same ones:
    // each keeps its laid-out text.
    ns::Size labelSize(const std::string& text, ns::Dictionary* attributes);
    void drawLabel(const std::string& text, ns::Point at, ns::Dictionary* attributes);

    enum class Axis { Horizontal, Vertical };
    // Numbers each page (or every step-th) where it lies along the slot,
    // skipping those the knob covers and those that would run off its end.
    void drawPageNumbersAlong(Axis axis, unsigned pageCount, ZNRDocumentView* view, ns::Rect slot);
    virtual std::string pageNumberText(unsigned number) const;

private:
    std::map<std::string, ns::StringDrawingCache, std::less<>> labels_;
    ns::Ref<ns::Date> dragStartedAt_;
    bool shouldDrawPageNumbers_ = false;
};

// Numbers along a horizontal scroller, for pages tiled side by side.
class NS_EXPORT QVDocumentHScroller : public QVDocumentScroller {
    NS_OBJECT(QVDocumentHScroller, QVDocumentScroller)
    static void describeClass(ns::ClassBuilder<QVDocumentHScroller>&) {}

    bool shouldDrawPageNumbersForDocumentView(ZNRDocumentView* view) const override;
    void drawPageNumbers(unsigned pageCount, ZNRDocumentView* view, ns::Rect slot) override;

protected:
    QVDocumentHScroller() : QVDocumentHScroller(ns::Rect{}) {}
    explicit QVDocumentHScroller(ns::Rect frame) : QVDocumentScroller(frame) {}
};

// Numbers down a vertical scroller, for pages tiled top to bottom; past 999
// they shorten to "1 K" at each thousand and the remainder between.
class NS_EXPORT QVDocumentVScroller : public QVDocumentScroller {
    NS_OBJECT(QVDocumentVScroller, QVDocumentScroller)
    static void describeClass(ns::ClassBuilder<QVDocumentVScroller>& b);

    static std::string pageLabel(unsigned number);
    bool shouldDrawPageNumbersForDocumentView(ZNRDocumentView* view) const override;
    void drawPageNumbers(unsigned pageCount, ZNRDocumentView* view, ns::Rect slot) override;

protected:
    std::string pageNumberText(unsigned number) const override;
    QVDocumentVScroller() : QVDocumentVScroller(ns::Rect{}) {}
    explicit QVDocumentVScroller(ns::Rect frame) : QVDocumentScroller(frame) {}
};
