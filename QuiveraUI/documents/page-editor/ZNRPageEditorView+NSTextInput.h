#pragma once
// The page editor as a text-input client: typed text goes to the tool box
// (ZNRPageEditorView::insertText), an input method's attributed text hands
// its glyph attributes to the selected graphics. It keeps no marked text;
// the selected range is the whole text of a single selected graphic.
#include "foundation/values/Geometry.h"
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Object.h"

namespace ns {
class Array;
class AttributedString;
} // namespace ns
class ZNRPageEditorView;

NS_EXPORT void ZNRPageEditorViewInsertAttributedString(ZNRPageEditorView* view, ns::AttributedString* text);
NS_EXPORT ns::Range ZNRPageEditorViewSelectedRange(ZNRPageEditorView* view);
NS_EXPORT ns::Ref<ns::AttributedString> ZNRPageEditorViewAttributedSubstring(ZNRPageEditorView* view, ns::Range range);
NS_EXPORT ns::Ref<ns::Array> ZNRPageEditorViewValidAttributesForMarkedText(ZNRPageEditorView* view);
