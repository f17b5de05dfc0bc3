/*
 * Lets a style write and read its ints, floats and object parts through one call each, whether the
 * coder is keyed or sequential. A sequential coder is given no keys, so a style has to decode its
 * parts in the order and with the types it encoded them.
 */
#pragma once
// Reading the parts of a style from an archive: a damaged or foreign archive
// raises NSInvalidArgumentException naming the style, never yields a style
// that draws with the wrong kind of object.
#include "foundation/archives/Coder.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Exception.h"

#include <string>
#include <string_view>

template <class T>
ns::Ref<T> ZNRDecodeStylePart(ns::Coder* coder, std::string_view key, const ns::Class* style, bool required = true) {
    ns::Ref<ns::Object> object = coder->allowsKeyedCoding() ? coder->decodeObjectForKey(key) : coder->decodeObject();
    // Only an absent object passes as nil for an optional part; one that is present but of another
    // class still raises below.
    if (!object && !required) return nullptr;
    auto part = ns::dynamicCast<T>(object);
    if (!part)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived %@ is missing or of the wrong class", style->name(), std::string(key));
    return part;
}

inline int ZNRDecodeStyleInt(ns::Coder* coder, std::string_view key) {
    if (coder->allowsKeyedCoding()) return coder->decodeIntForKey(key);
    int value = 0;
    // The coder gets the variable's address and learns its type from this code alone, so "i" must
    // stay paired with an int, as "f" is with a float below.
    coder->decodeValueOfObjCType("i", &value);
    return value;
}

inline float ZNRDecodeStyleFloat(ns::Coder* coder, std::string_view key) {
    if (coder->allowsKeyedCoding()) return coder->decodeFloatForKey(key);
    float value = 0;
    coder->decodeValueOfObjCType("f", &value);
    return value;
}

inline void ZNREncodeStyleInt(ns::Coder* coder, int value, std::string_view key) {
    if (coder->allowsKeyedCoding())
        coder->encodeInt(value, key);
    else
        coder->encodeValueOfObjCType("i", &value);
}

inline void ZNREncodeStyleFloat(ns::Coder* coder, float value, std::string_view key) {
    if (coder->allowsKeyedCoding())
        coder->encodeFloat(value, key);
    else
        coder->encodeValueOfObjCType("f", &value);
}

inline void ZNREncodeStylePart(ns::Coder* coder, ns::Object* part, std::string_view key) {
    if (coder->allowsKeyedCoding())
        coder->encodeObject(part, key);
    else
        coder->encodeObject(part);
}
