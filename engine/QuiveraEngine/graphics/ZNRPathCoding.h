#pragma once
// Bezier paths in graphic archives: the elements as bytes (a type byte,
// then the element's points as little-endian floats).
#include "appkit/BezierPath.h"

#include <string_view>

namespace ns {
class Coder;
}

NS_EXPORT void znrEncodePath(ns::Coder* coder, const ns::BezierPath* path, std::string_view key);
// Raises NSInvalidArgumentException for bytes that are no path.
NS_EXPORT ns::Ref<ns::BezierPath> znrDecodePath(ns::Coder* coder, std::string_view key);
