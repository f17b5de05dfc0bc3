#pragma once
// Which page commands a page editor can carry out now, from a few questions
// about the selection and its layer; the questions that walk the whole
// selection are answered once per turn of the run loop, so a long menu walks
// it once. Some items also show a state (underline, shaped text, writing
// direction) or a title (the ungroup item).
#include "foundation/runtime/Export.h"

namespace ns {
class MenuItem;
class Object;
} // namespace ns
class ZNRPageEditorView;

// Finds the validator named after the item's action ("validateMenuItem_cut:").
NS_EXPORT bool ZNRPageEditorViewValidateMenuItem(ZNRPageEditorView* view, ns::MenuItem* item);
// Sets the item off, on or mixed from the values the selected graphics
// gather with `gatherer` (a set of numbers): none or only `offValue` off,
// one other value on, several mixed.
NS_EXPORT void ZNRPageEditorViewValidateNumericAttribute(ZNRPageEditorView* view, const char* gatherer,
                                                         ns::MenuItem* item, unsigned offValue);
