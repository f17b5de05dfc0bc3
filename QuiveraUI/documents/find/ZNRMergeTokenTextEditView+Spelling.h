#pragma once
#include "foundation/runtime/Export.h"

// Spelling in the in-place text editor belongs to the document being edited:
// all its text shares the document's spelling tag, and a check goes through
// the document's window so it continues over the document's other text.
namespace ns {
class Object;
}
class ZNRMergeTokenTextEditView;

NS_EXPORT int ZNRMergeTokenTextEditViewSpellCheckerDocumentTag(ZNRMergeTokenTextEditView* view);
NS_EXPORT void ZNRMergeTokenTextEditViewCheckSpelling(ZNRMergeTokenTextEditView* view, ns::Object* sender);
