#pragma once
// The one drop-handler manager of the process: one instance of every loaded
// QVDragOperationHandler subclass, made on the first request and sorted by
// ascending priority; the list is never rebuilt.
#include "QuiveraUI/inspection/QVDragOperationHandler.h"

class NS_EXPORT QVDragOperationManager : public ns::Object {
    NS_OBJECT(QVDragOperationManager, ns::Object)
    static void describeClass(ns::ClassBuilder<QVDragOperationManager>& b);

    static QVDragOperationManager* dragOperationManager();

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
