/*
 * Builds the sorted handler list once, in the constructor, and serves everything else from it. The
 * constructor asks for the handler classes, creates one instance of each and sorts them; later
 * calls walk that list in order, so priority also decides which handler sees a new page view first
 * and whose pasteboard types come first.
 */
#include "QuiveraUI/documents/page-editor/QVDragOperationManager.h"

#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"

#include <algorithm>

NS_DEFINE_CLASS(QVDragOperationManager)

using namespace ns;

void QVDragOperationManager::describeClass(ClassBuilder<QVDragOperationManager>& b) {
    b.version(1);
    NS_METHODS(b, dragOperationManager, dragOperationHandlers, documentAddedPageView, pasteboardTypes);
}

QVDragOperationManager* QVDragOperationManager::dragOperationManager() {
    static SharedInstance<QVDragOperationManager> shared;
    return shared.get();
}

QVDragOperationManager::QVDragOperationManager() {
    // Classes are walked from last to first, and the stable sort below keeps that order among
    // equals: classes A, B, C of equal priority end up as C, B, A.
    std::vector<Class*> classes = QVDragOperationHandler::dragOperationHandlerClasses();
    handlers_.reserve(10);
    // The manager is made by the first page view: one plug-in handler that
    // fails to start must not keep every document from opening.
    for (auto cls = classes.rbegin(); cls != classes.rend(); ++cls) {
        try {
            // An instance that is not a drag handler casts to null and is left out, so the list
            // holds no null entries.
            if (Ref<QVDragOperationHandler> handler = dynamicCast<QVDragOperationHandler>((*cls)->createInstance()))
                handlers_.push_back(handler);
        } catch (const Exception& e) {
            Log("***** Exception %@ while initializing %@", e.reason(), (*cls)->name());
        } catch (const std::exception& e) {
            Log("***** Exception %@ while initializing %@", e.what(), (*cls)->name());
        }
    }
    std::stable_sort(handlers_.begin(), handlers_.end(),
                     [](const auto& a, const auto& b) { return a->compare(b.get()) < 0; });
}

void QVDragOperationManager::documentAddedPageView(View* pageView) {
    for (const auto& handler : handlers_)
        handler->documentAddedPageView(pageView);
}

// Keeps the first occurrence of each type: handlers offering {a, b} and {b, c} give a, b, c.
std::vector<std::string> QVDragOperationManager::pasteboardTypes() const {
    std::vector<std::string> types;
    for (const auto& handler : handlers_)
        for (const std::string& type : handler->pasteboardTypes())
            if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    return types;
}
