#pragma once
// A see-through copy of an image, as drag images are shown.
#include "appkit/Image.h"

// A new image of the receiver's size, transparent, with the receiver drawn at
// `fraction` of its opacity; 0 is taken as 0.85, and exactly 1 answers the
// receiver itself.
NS_EXPORT ns::Ref<ns::Image> QVImageWithAlphaFraction(ns::Image* image, float fraction);
