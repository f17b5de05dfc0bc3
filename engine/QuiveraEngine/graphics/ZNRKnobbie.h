#pragma once
// The small square drawn on a control point. Its size on screen stays the
// same at every zoom, so in page units it shrinks as the view zooms in.
#include "foundation/runtime/Class.h"
#include "foundation/values/Geometry.h"

#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRKnobbie : public ns::Object {
    NS_OBJECT(ZNRKnobbie, ns::Object)
public:
    struct NS_EXPORT Meta : ns::Object::Meta {
        // The largest knobbie's size in screen pixels.
        virtual ns::Size maxImageSize() const { return {9, 9}; }
    };
    static void describeClass(ns::ClassBuilder<ZNRKnobbie>& b);

    // The square around `location` (page units) at `viewScale`.
    static ns::Rect knobbieRectAtPoint(ns::Point location, float viewScale, bool selected);
    // Draws it into the current graphics context: filled when selected, hollow otherwise.
    static void drawAtPoint(ns::Point location, float viewScale, bool selected);
    // Draws the selected knobbies at all `locations` (a graphic's) at once:
    // one black shape covering each filled square and its outline. Where
    // they overlap they are inked once, and they cost one fill instead of a
    // fill and a stroke each.
    static void drawSelectedAtPoints(const std::vector<ns::Point>& locations, float viewScale);
};
