/*
 * Boxes an undo manager's state into a dictionary, and answers that function and a setter for a
 * finished action name as selectors of the undo manager class. Both functions take the undo
 * manager as their first argument, which is the receiver when they are called by selector.
 */
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"

// Each value is read once and boxed, so the dictionary is a snapshot: it does not follow later
// undos, redos or changes of grouping.
ns::Ref<ns::Dictionary> KLTUndoStackDescriptions(ns::UndoManager* undoManager) {
    auto description = ns::make<ns::MutableDictionary>();
    description->setObjectForKey(ns::toObject(undoManager->canUndo()).get(), "canUndo");
    description->setObjectForKey(ns::toObject(undoManager->canRedo()).get(), "canRedo");
    description->setObjectForKey(ns::toObject(undoManager->undoActionName()).get(), "undoActionName");
    description->setObjectForKey(ns::toObject(undoManager->redoActionName()).get(), "redoActionName");
    description->setObjectForKey(ns::toObject(undoManager->groupingLevel()).get(), "groupingLevel");
    description->setObjectForKey(ns::toObject(undoManager->levelsOfUndo()).get(), "levelsOfUndo");
    description->setObjectForKey(ns::toObject(undoManager->isUndoRegistrationEnabled()).get(), "isUndoRegistrationEnabled");
    return description;
}

namespace {

void setActionNameBySelector(ns::UndoManager* undoManager, const std::string& name) {
    undoManager->setActionName(name);
}

} // namespace

NS_DEFINE_CATEGORY(KLTRegisterUndoAdditions) {
    ns::Category<ns::UndoManager>()
        .method("setActionNameWithFormat:", &setActionNameBySelector)
        .method("structuredStackDescriptions", &KLTUndoStackDescriptions);
}
