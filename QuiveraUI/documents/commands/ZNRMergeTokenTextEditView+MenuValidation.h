#pragma once
#include "foundation/runtime/Export.h"

// The in-place text editor's menu items: the underline and strikethrough
// items show whether the selection (or, at an insertion point, the typing)
// has that style, on, off or mixed; the other style items are always
// available; the invisible- and control-character items are titled by what
// choosing them would do.
namespace ns {
class MenuItem;
}
class ZNRMergeTokenTextEditView;

NS_EXPORT bool ZNRMergeTokenTextEditViewValidateMenuItem(ZNRMergeTokenTextEditView* view, ns::MenuItem* item);
// Sets the item's state from the attribute's values over the selection, the
// off value counting as off and standing in where the attribute is absent.
NS_EXPORT void ZNRMergeTokenTextEditViewValidateNumericAttribute(ZNRMergeTokenTextEditView* view,
                                                                 const char* attribute, ns::MenuItem* item,
                                                                 unsigned offState);
