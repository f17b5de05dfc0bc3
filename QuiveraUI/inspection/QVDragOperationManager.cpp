/*
 * Builds the list of drop handlers by asking the runtime for the subclasses of the handler base
 * and making an instance of each. The list is sorted once, in the constructor, and both the
 * registration of page views and the union of types walk it in that order.
 */
#include "QuiveraUI/inspection/QVDragOperationManager.h"

#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

#include <algorithm>

NS_DEFINE_CLASS(QVDragOperationManager)

using namespace ns;

void QVDragOperationManager::describeClass(ClassBuilder<QVDragOperationManager>& b) {
    NS_METHODS(b, dragOperationManager, dragOperationHandlers, documentAddedPageView, pasteboardTypes);
}

QVDragOperationManager* QVDragOperationManager::dragOperationManager() {
    static SharedInstance<QVDragOperationManager> shared;
    return shared.get();
}

QVDragOperationManager::QVDragOperationManager() {
    for (Class* cls : Class::subclassesOf(QVDragOperationHandler::classObject())) {
        // The base itself takes nothing, so it is kept out should the runtime list it.
        if (cls == QVDragOperationHandler::classObject()) continue;
        if (Ref<QVDragOperationHandler> handler = dynamicCast<QVDragOperationHandler>(cls->createInstance()))
            handlers_.push_back(handler);
    }
    // Stable, so handlers of equal priority keep the order in which the runtime listed them:
    // priorities 5, 0, 0 become 0, 0, 5 with the two zeros unswapped.
    std::stable_sort(handlers_.begin(), handlers_.end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
}

void QVDragOperationManager::documentAddedPageView(View* pageView) {
    for (const auto& handler : handlers_)
        handler->documentAddedPageView(pageView);
}

// Types appear in order of first mention: handlers giving {a, b} and {b, c} yield a, b, c.
std::vector<std::string> QVDragOperationManager::pasteboardTypes() const {
    std::vector<std::string> types;
    for (const auto& handler : handlers_)
        for (std::string& type : handler->pasteboardTypes())
            if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(std::move(type));
    return types;
}
