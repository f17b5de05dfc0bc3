#pragma once
// Styles and appearances on pasteboards. An appearance is a dictionary of a
// graphic's ordered styles (an array under ZNRPasteboardStylesKey) and, when
// it has one, its shadow (under ZNRPasteboardShadowKey). Both travel as keyed
// archives; what comes back from a pasteboard is checked, so damaged or
// foreign data reads as nothing, never as a half-made style.
#include "foundation/runtime/Object.h"

#include <vector>

class ZNRGraphicStyle;
class ZNRSimpleShadow;
namespace ns {
class Dictionary;
class Pasteboard;
} // namespace ns

NS_EXPORT_STRINGS(QuiveraEngineStylePasteboardType, QuiveraEngineAppearancePasteboardType,
                  ZNRPasteboardStylesKey, ZNRPasteboardShadowKey);

// A new appearance dictionary (nil shadow: none).
NS_EXPORT ns::Ref<ns::Dictionary> ZNRMakeAppearance(const std::vector<ns::Ref<ZNRGraphicStyle>>& styles,
                                                   ZNRSimpleShadow* shadow);
// An appearance's parts; false (and nothing set) when it is no appearance:
// no array of styles under the key, an entry that is no style, or a shadow
// that is no shadow.
NS_EXPORT bool ZNRReadAppearance(const ns::Dictionary* appearance, std::vector<ns::Ref<ZNRGraphicStyle>>* styles,
                                 ns::Ref<ZNRSimpleShadow>* shadow);

// Each adds its type to what the pasteboard holds when it is not declared
// yet; false when given nothing to write, or no appearance.
NS_EXPORT bool ZNRWriteStyleToPasteboard(ZNRGraphicStyle* style, ns::Pasteboard* pasteboard);
NS_EXPORT ns::Ref<ZNRGraphicStyle> ZNRStyleFromPasteboard(ns::Pasteboard* pasteboard);
NS_EXPORT bool ZNRWriteAppearanceToPasteboard(ns::Dictionary* appearance, ns::Pasteboard* pasteboard);
NS_EXPORT ns::Ref<ns::Dictionary> ZNRAppearanceFromPasteboard(ns::Pasteboard* pasteboard);
