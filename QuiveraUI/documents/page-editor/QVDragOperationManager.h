#pragma once
// The one drop-handler manager of the process: one instance of every loaded
// QVDragOperationHandler subclass, made on the first request and sorted by
// ascending priority (equal priorities keep the order they were made in);
// the list is never rebuilt, so a handler class loaded later is never used.
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

class NS_EXPORT QVDragOperationManager : public ns::Object {
    NS_OBJECT(QVDragOperationManager, ns::Object)
    static void describeClass(ns::ClassBuilder<QVDragOperationManager>& b);

    static QVDragOperationManager* dragOperationManager();

    // Smallest priority first; the same list for every document and page view.
    const std::vector<ns::Ref<QVDragOperationHandler>>& dragOperationHandlers() const { return handlers_; }
    // Each handler registers the new page view for its types.
    void documentAddedPageView(ns::View* pageView);
    // The union of the handlers' types, each once.
    std::vector<std::string> pasteboardTypes() const;

protected:
    QVDragOperationManager();

private:
    std::vector<ns::Ref<QVDragOperationHandler>> handlers_;
};
