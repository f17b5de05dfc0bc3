/*
 * Supplies the editable text that goes with a style, which exists for strokes alone: their width
 * in the document's scaled units. One function tells whether a style has such a text, one formats
 * it, and one turns typed text back into a style. The category at the end offers all three on
 * ZNRGraphicStyle by selector, through small wrappers that convert the strings.
 */
#include "ZNRGraphicStyle+BrowserInfo.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"

#include <algorithm>

bool ZNRStyleHasStringParameter(const ZNRGraphicStyle* style) {
    return ns::dynamicCast<ZNRGraphicLineStyle>(style) != nullptr;
}

std::string ZNRStyleStringParameterForDocument(const ZNRGraphicStyle* style, ZNRDocument* document) {
    auto* stroke = ns::dynamicCast<ZNRGraphicLineStyle>(style);
    // Fills and blends, and a stroke without a document to give the units, yield an empty text.
    if (!stroke || !document) return {};
    return document->stringFromScaledMeasurement(stroke->width());
}

ns::Ref<ZNRGraphicStyle> ZNRStyleWithStyleStringParameter(ZNRGraphicStyle* style, const std::string& text,
                                                          QVInspector* inspector) {
    auto* stroke = ns::dynamicCast<ZNRGraphicLineStyle>(style);
    if (!stroke || !inspector) return nullptr;
    float width = 0;
    // Nil tells the caller that the text could not be read as a measurement, so no new style
    // results.
    if (!inspector->scaledMeasurementFromString(&width, ns::String::with(text).get())) return nullptr;
    // The given stroke supplies the base and the typed width replaces its own, raised to the
    // minimum where needed: typing 0 gives the thinnest stroke a user may set.
    return ZNRGraphicLineStyle::strokeStyleWithStyleWidth(stroke,
                                                          std::max(width, ZNRGraphicLineStyle::minimumUserStrokeWidth()));
}

namespace {
bool browserInfoHasStringParameter(const ZNRGraphicStyle* style) { return ZNRStyleHasStringParameter(style); }
ns::Ref<ns::String> browserInfoStringParameter(const ZNRGraphicStyle* style, ZNRDocument* document) {
    return ns::String::with(ZNRStyleStringParameterForDocument(style, document));
}
ns::Ref<ZNRGraphicStyle> browserInfoStyleWithStyle(ns::Class*, ZNRGraphicStyle* style, ns::String* text,
                                                   QVInspector* inspector) {
    // A nil text is stopped here because the function behind it takes a string by reference.
    return text ? ZNRStyleWithStyleStringParameter(style, text->description(), inspector) : nullptr;
}
} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterGraphicStyleBrowserInfo) {
    ns::Category<ZNRGraphicStyle>()
        .method("hasStringParameter", &browserInfoHasStringParameter)
        .method("stringParameterForDocument:", &browserInfoStringParameter)
        .classMethod("styleWithStyle:stringParameter:inspector:", &browserInfoStyleWithStyle);
}
