#pragma once
// Measures text as the engine draws it, for callers sizing boxes and cells
// before anything is drawn (one shared instance: it keeps no state).
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

namespace ns {
class AttributedString;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT ZNRAttributedStringDrawingContext : public ns::Object {
    NS_OBJECT(ZNRAttributedStringDrawingContext, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRAttributedStringDrawingContext>& b);
    static ZNRAttributedStringDrawingContext* sharedContext();

    // The size the text takes broken only at its line ends, no taller than
    // `height` (0: as tall as it is).
    ns::Size sizeOfAttributedString(ns::AttributedString* text, float height) const;

protected:
    ZNRAttributedStringDrawingContext() = default;
};
