#pragma once
// What the in-place text editor reads from pasteboards besides the engine's
// token view: whole attributed strings first, single tokens next, fonts last;
// a dropped font or colour restyles the text the drop landed on (widened to
// whole tokens) instead of inserting anything: a colour dropped with Shift
// held becomes the text's background, otherwise its colour.
// A reading answers NO when it read nothing or its change was refused, so a
// paste or drop that did not happen is known as such.
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class Object;
}
class ZNRMergeTokenTextEditView;

// The editor's selection when the latest drop on any in-place editor was
// performed. Fonts and colours read during a drop restyle it; read by a
// paste they restyle the selection.
NS_EXPORT ns::Range ZNRMergeTokenTextEditViewPreDragSelectedRange();
NS_EXPORT void ZNRMergeTokenTextEditViewSetPreDragSelectedRange(ns::Range range);
NS_EXPORT void ZNRMergeTokenTextEditViewSetPerformingDrop(bool flag);

NS_EXPORT std::vector<std::string>
ZNRMergeTokenTextEditViewReadablePasteboardTypes(const ZNRMergeTokenTextEditView* view);
NS_EXPORT bool ZNRMergeTokenTextEditViewReadSelectionFromPasteboard(ZNRMergeTokenTextEditView* view,
                                                                    ns::Object* pasteboard,
                                                                    const std::string& type);
