#pragma once
// Graphic lists as the archives and the method tables carry them: arrays.
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "foundation/values/Array.h"

NS_EXPORT ns::Ref<ns::Array> ZNRArrayOfGraphics(const ZNRGraphicList& graphics);
// The graphics of a decoded array; raises NSInvalidUnarchiveOperationException
// naming `owner` when it is not an array of graphics.
NS_EXPORT ZNRGraphicList ZNRGraphicsOfArray(ns::Object* array, const char* owner);
// The graphics of an array passed by selector; other objects are skipped.
NS_EXPORT ZNRGraphicList ZNRGraphicListFromArray(ns::Array* array);
