/*
 * Registers the text box class and turns autosizing on for a new box.
 */
#include "QuiveraEngine/graphics/ZNRParagraphText.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRParagraphText)

void ZNRParagraphText::describeClass(ns::ClassBuilder<ZNRParagraphText>&) {}

ZNRParagraphText::ZNRParagraphText() { setAutosizeToText(true); }
