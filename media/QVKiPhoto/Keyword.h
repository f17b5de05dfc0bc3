#pragma once
// A keyword: its key and its text.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/KLTDictionaryRecord.h"

class Key;

class NS_EXPORT Keyword : public KLTDictionaryRecord {
    NS_OBJECT(Keyword, ns::Object)
    static void describeClass(ns::ClassBuilder<Keyword>& b);

    static ns::Ref<Keyword> initWithDictionary(const ns::Dictionary* dictionary);
    // A string, or a dictionary as initWithDictionary; anything else is logged
    // and gives a keyword with an empty dictionary.
    static ns::Ref<Keyword> initWithString(ns::Object* stringOrDictionary);

    Key* key() const;
    ns::Ref<ns::Number> keyValue() const;
    ns::Object* string() const { return objectForKey("String"); }
    // The text shown: the favourite marker becomes its localised text.
    ns::Ref<ns::Object> keyword() const;
};
