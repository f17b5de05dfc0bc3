/*
 * Walks an attributed string over a range, one run of a single attribute at a time, and collects
 * what it finds. The public functions all go through eachRun, which checks the range and hands
 * each value with its run to a visitor. The font and paragraph style functions share gather, which
 * drops missing values and duplicates, while KLTGetValuesAndLongestEffectiveRanges keeps both.
 */
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"

#include "appkit/AttributeNames.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"
#include "foundation/values/Set.h"
#include "foundation/values/Value.h"

namespace {

void checkRange(const ns::AttributedString* text, ns::Range range) {
    // The second test catches a sum that wraps round: location 10 with the largest unsigned length
    // ends at 9, which the first test alone could let through. An empty range at the very end of
    // the text passes.
    if (ns::MaxRange(range) > text->length() || ns::MaxRange(range) < range.location)
        ns::raise(ns::NSRangeException, "range {%u, %u} beyond the text of length %u", range.location, range.length,
                  static_cast<unsigned>(text->length()));
}

// Calls `visit(value, run)` for each longest run of the attribute within `range`.
template <class Visit>
void eachRun(const ns::AttributedString* text, std::string_view attribute, ns::Range range, Visit visit) {
    // Checked before the first visit, so a bad range raises with nothing collected.
    checkRange(text, range);
    for (unsigned at = range.location; at < ns::MaxRange(range);) {
        ns::Range run{};
        ns::Object* value = text->attributeAtIndexLongestEffectiveRange(attribute, at, &run, range);
        // Keeps the run inside the range: for range {2, 8}, a run {0, 5} is visited as {2, 3} and
        // the walk goes on at 5.
        ns::Range clipped = ns::IntersectionRange(run, range);
        visit(value, clipped);
        // The step of one keeps the loop moving should a run come back empty.
        at = ns::MaxRange(clipped) > at ? ns::MaxRange(clipped) : at + 1;
    }
}

void gather(const ns::AttributedString* text, ns::Object* into, ns::Range range, std::string_view attribute) {
    auto* array = ns::dynamicCast<ns::MutableArray>(into);
    auto* set = ns::dynamicCast<ns::MutableSet>(into);
    // Nil ends here too, and this is raised before the range is looked at.
    if (!array && !set) ns::raise(ns::NSInvalidArgumentException, "gathering into %@, not a mutable array or set",
                                  into ? into->className() : std::string("nil"));
    eachRun(text, attribute, range, [&](ns::Object* value, ns::Range) {
        if (!value) return;
        // An array is searched for an equal value first, which also skips values it held before
        // the call; a set drops equal values by itself.
        if (array && !array->containsObject(value)) array->addObject(value);
        if (set) set->addObject(value);
    });
}

} // namespace

void KLTGatherFontsInto(const ns::AttributedString* text, ns::Object* into, ns::Range range) {
    gather(text, into, range, ns::NSFontAttributeName);
}

void KLTGatherParagraphStylesInto(const ns::AttributedString* text, ns::Object* into, ns::Range range) {
    gather(text, into, range, ns::NSParagraphStyleAttributeName);
}

void KLTGetValuesAndLongestEffectiveRanges(const ns::AttributedString* text, ns::MutableArray* values,
                                           ns::MutableArray* ranges, const std::string& attribute, ns::Range range) {
    eachRun(text, attribute, range, [&](ns::Object* value, ns::Range run) {
        // The null object stands in for a missing value, so that values and ranges appended by one
        // call stay matched index by index.
        if (values) values->addObject(value ? value : ns::Null::null());
        if (ranges) ranges->addObject(ns::Value::with(run).get());
    });
}

NS_DEFINE_CATEGORY(KLTRegisterAttributedStringGathering) {
    ns::Category<ns::AttributedString>()
        .method("gatherFontsInto:range:", &KLTGatherFontsInto)
        .method("gatherParagraphStylesInto:range:", &KLTGatherParagraphStylesInto)
        .method("getValues:andLongestEffectiveRanges:ofAttribute:inRange:", &KLTGetValuesAndLongestEffectiveRanges);
}
