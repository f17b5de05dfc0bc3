#pragma once
// Attributed strings: the distinct fonts and paragraph styles of a range, and
// the values of one attribute with the ranges over which each holds.
#include "appkit/AttributedString.h"
#include "foundation/values/Array.h"

// Adds each distinct (isEqual) font of `range`, in order of appearance, to
// `into` (a mutable array or set); a range past the end raises
// NSRangeException. Also "gatherFontsInto:range:".
NS_EXPORT void KLTGatherFontsInto(const ns::AttributedString* text, ns::Object* into, ns::Range range);
// The same for paragraph styles. Also "gatherParagraphStylesInto:range:".
NS_EXPORT void KLTGatherParagraphStylesInto(const ns::AttributedString* text, ns::Object* into, ns::Range range);

// For each longest run of `range` over which the attribute keeps one value,
// appends the value (NSNull where it is missing) to `values` and the run's
// range (a range value) to `ranges`; either may be nil. Also
// "getValues:andLongestEffectiveRanges:ofAttribute:inRange:".
NS_EXPORT void KLTGetValuesAndLongestEffectiveRanges(const ns::AttributedString* text, ns::MutableArray* values,
                                                     ns::MutableArray* ranges, const std::string& attribute,
                                                     ns::Range range);
