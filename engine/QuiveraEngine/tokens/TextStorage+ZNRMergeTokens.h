#pragma once
// What the token editors ask of text storage: the different values one
// attribute takes over a range (the tokens in a selection, the fonts under
// them), in order of first appearance, with `defaultAttribute` standing for
// runs without the attribute (nil: such runs add nothing).
#include "appkit/TextStorage.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

NS_EXPORT void ZNRTextStorageGatherAttribute(ns::TextStorage* storage, ns::String* name, ns::MutableArray* into,
                                             ns::Range range, ns::Object* defaultAttribute);
