#pragma once
#include "foundation/runtime/Export.h"

// The in-place text editor's dealings with the user: a question before merge
// tokens are deleted (the "warnWhenDeletingMergeTokens" preference), Escape
// ending the edit, colour-panel changes ignored while a multiple colour well
// takes them, and Command-double-click on a token, which highlights and
// selects the token under the pointer while the button is held and shows what
// the token is in the shared tip window.
#include <string>

namespace ns {
class Array;
class Event;
class Object;
} // namespace ns
class ZNRMergeToken;
class ZNRMergeTokenTextEditView;

NS_EXPORT bool ZNRMergeTokenTextEditViewDoDeletionWarningIfNecessaryForTokens(ZNRMergeTokenTextEditView* view,
                                                                              ns::Array* tokens);
NS_EXPORT void ZNRMergeTokenTextEditViewCancelOperation(ZNRMergeTokenTextEditView* view, ns::Object* sender);
NS_EXPORT void ZNRMergeTokenTextEditViewChangeColor(ZNRMergeTokenTextEditView* view, ns::Object* sender);
// The tip's text: long name, value class and the formatter's name when it has one.
NS_EXPORT std::string ZNRMergeTokenTipText(const ZNRMergeToken* token);
NS_EXPORT void ZNRMergeTokenTextEditViewUpdateTipWindowWithToken(ZNRMergeTokenTextEditView* view,
                                                                 ZNRMergeToken* token);
NS_EXPORT void ZNRMergeTokenTextEditViewMouseDown(ZNRMergeTokenTextEditView* view, ns::Event* event);
