#pragma once
// Keeps the shared font manager and a visible colour panel showing the
// selection of the key window's selected page, when the window updates.
// Setting them this way sends nothing back to the selection.
#include "foundation/runtime/Export.h"

class ZNRPageEditorView;

NS_EXPORT void ZNRPageEditorViewUpdateFontManager(ZNRPageEditorView* view);
NS_EXPORT void ZNRPageEditorViewUpdateColourManager(ZNRPageEditorView* view);
