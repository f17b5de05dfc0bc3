/*
 * Gives drawing tests an image to draw into and the text attributes to draw with.
 */
#pragma once

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "foundation/values/Dictionary.h"

#include <array>
#include <cstdint>

// What the drawing tests share: an image context made current, pixels as RGBA bytes, font attributes.
using Pixel = std::array<std::uint8_t, 4>;

// The new context is still current on return, so drawing goes to it until another is set.
inline ns::Ref<ns::GraphicsContext> focusedImage(int w, int h, bool flipped = false) {
    auto context = ns::GraphicsContext::contextWithPixelSize(w, h, flipped);
    ns::GraphicsContext::setCurrentContext(context.get());
    return context;
}

// Without a background the key is left out altogether, not stored as null.
inline ns::Ref<ns::Dictionary> fontAttributes(float size, ns::Color* background = nullptr) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    dictionary->setObjectForKey(ns::Font::fontWithNameSize("DejaVu Sans", size).get(), ns::NSFontAttributeName);
    if (background) dictionary->setObjectForKey(background, ns::NSBackgroundColorAttributeName);
    return dictionary;
}
