#pragma once
// The text, font and colour commands of a page editor outside in-place
// editing: each hands the page one operation, which applies it to the
// selected graphics that answer it, and names the undo step. A pick in the
// colour panel goes where the document's change-colour mode says (or to the
// text while the font panel is key).
#include "foundation/runtime/Export.h"

namespace ns {
class Object;
}
class ZNRPageEditorView;

// 0 while a multiple colour well takes the colour panel's picks; else the document's mode.
NS_EXPORT int ZNRPageEditorViewChangeColorChanges(ZNRPageEditorView* view);
NS_EXPORT void ZNRPageEditorViewChangeColor(ZNRPageEditorView* view, ns::Object* sender);
// Mode above 6: NSInvalidArgumentException, before the step is named.
NS_EXPORT void ZNRPageEditorViewChangeGraphicColor(ZNRPageEditorView* view, ns::Object* sender, int mode);
NS_EXPORT void ZNRPageEditorViewChangeTextColor(ZNRPageEditorView* view, ns::Object* sender);
NS_EXPORT void ZNRPageEditorViewChangeFont(ZNRPageEditorView* view, ns::Object* sender);
NS_EXPORT void ZNRPageEditorViewChangeAttributes(ZNRPageEditorView* view, ns::Object* sender);
// The graphic operation that gathers the colours a mode changes (nil for
// mode 0); a mode above 6 raises NSInvalidArgumentException naming `during`.
NS_EXPORT const char* ZNRChangeColorModeGatherer(int mode, const char* during);
// Whether the view's selected layer takes changes.
NS_EXPORT bool ZNRPageEditorViewLayerIsUnlocked(const ZNRPageEditorView* view);
