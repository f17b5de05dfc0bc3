#pragma once
// A window that edits a graphic's text in place with a field editor of its
// own and an undo manager for the typing. The document window (documents/
// window, a folder above) is one; the text tool finds it as its view's window.
#include "foundation/runtime/Export.h"

namespace ns {
class Object;
class UndoManager;
} // namespace ns

class ZNRMergeTokenTextView;

class NS_EXPORT QVTextEditingWindow {
public:
    // `window` as a text-editing window, else nil.
    static QVTextEditingWindow* of(ns::Object* window);

    // The field editor, made on first request.
    virtual ZNRMergeTokenTextView* editTextView() = 0;
    // The field editor's own undo manager, made on first request.
    virtual ns::UndoManager* editTextUndoManager() = 0;

protected:
    virtual ~QVTextEditingWindow();
};
