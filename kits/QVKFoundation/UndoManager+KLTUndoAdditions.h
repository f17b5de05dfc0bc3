#pragma once
// Undo managers: action names made from a format, and a description of the
// state of the stacks for the debugging output.
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Dictionary.h"

#include <string>

template <class... Args>
void KLTSetActionNameWithFormat(ns::UndoManager* undoManager, std::string_view format, const Args&... args) {
    undoManager->setActionName(ns::format(format, args...));
}

// What the undo manager shows of its stacks: "canUndo", "canRedo",
// "undoActionName", "redoActionName", "groupingLevel", "levelsOfUndo",
// "isUndoRegistrationEnabled". Also answered as "structuredStackDescriptions".
NS_EXPORT ns::Ref<ns::Dictionary> KLTUndoStackDescriptions(ns::UndoManager* undoManager);

// "setActionNameWithFormat:" by selector takes the finished name (a selector
// carries no format arguments); and "structuredStackDescriptions".
