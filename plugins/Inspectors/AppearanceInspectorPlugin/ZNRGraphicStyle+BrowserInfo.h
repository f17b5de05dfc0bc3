#pragma once
// What the styles table's "info" column shows and edits of a style: a
// stroke's width in the document's units; nothing for other kinds. Also
// answered as "hasStringParameter", "stringParameterForDocument:" and the
// class operation "styleWithStyle:stringParameter:inspector:".
#include "foundation/runtime/Object.h"

#include <string>

class QVInspector;
class ZNRDocument;
class ZNRGraphicStyle;

bool ZNRStyleHasStringParameter(const ZNRGraphicStyle* style);
std::string ZNRStyleStringParameterForDocument(const ZNRGraphicStyle* style, ZNRDocument* document);
// A new style like `style` with the parameter read from `text` through the
// inspector's measurement conversion (a stroke narrower than the thinnest a
// user may set gets that width); nil when the text is no measurement or the
// kind has no parameter.
ns::Ref<ZNRGraphicStyle> ZNRStyleWithStyleStringParameter(ZNRGraphicStyle* style, const std::string& text,
                                                          QVInspector* inspector);
