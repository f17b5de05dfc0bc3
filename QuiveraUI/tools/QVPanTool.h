#pragma once
// The hand: a drag scrolls the document under the pointer, in a page or
// between pages; its context menu pans by two thirds of what shows and
// brings the selected page's centre into view.
#include "QuiveraUI/tools/QVTool.h"

#include "foundation/runtime/ClassBuilder.h"

class NS_EXPORT QVPanTool : public QVTool {
    NS_OBJECT(QVPanTool, QVTool)
public:
    QV_TOOL_META(QVTool, "Pan")
    static void describeClass(ns::ClassBuilder<QVPanTool>& b);

    ns::Image* toolImage() override;
    ns::Cursor* cursor() const override;
    // Only when some of the document view lies outside what shows.
    bool isEnabledForDocumentWindow(ZNRDocument* document, ns::Window* window) const override;

    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void mouseDownInDocumentView(ns::Event* event, ns::View* documentView) override;
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventInDocumentView(ns::Event* event, ns::View* documentView) override;
    ns::Ref<ns::Menu> menuForEventInPageOrDocumentView(ns::Event* event, ns::View* view);

protected:
    QVPanTool() : QVTool(QVToolBoxPlace{.displayOrder = 0.4f, .keyEquivalent = "h"}) {}
};

// Whether a document view shows only part of itself inside its scroll view.
NS_EXPORT bool QVDocumentViewHasMoreThanShows(const ns::View* documentView);
