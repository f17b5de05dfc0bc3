#pragma once
// Finds the grouping of a key while a grouping operation makes one pass over
// thousands of tracks that fall into few groupings (genres, artists): by the
// key object itself first (the reader shares one string object per name),
// then by its text, and only for keys of other kinds through the dictionary's
// value equality. The dictionary made stays the answer; the index only saves
// hashing the same text again and again. Where nearly every key is new
// (albums) it would only add work.
#include "foundation/values/Dictionary.h"
#include "foundation/text/String.h"

#include <string_view>
#include <unordered_map>
#include <vector>

class NS_EXPORT KLTiTunesGroupingIndex {
public:
    KLTiTunesGroupingIndex(ns::MutableDictionary* groupings, std::size_t capacity) : groupings_(groupings) {
        byIdentity_.reserve(capacity);
        byText_.reserve(capacity);
    }

    ns::Object* find(ns::Object* key) {
        if (auto found = byIdentity_.find(key); found != byIdentity_.end()) return found->second;
        if (auto* text = ns::dynamicCast<ns::String>(key)) {
            auto found = byText_.find(text->string());
            return found == byText_.end() ? nullptr : found->second;
        }
        return groupings_->objectForKey(key);
    }

    void add(ns::Object* key, ns::Object* grouping) {
        groupings_->setObjectForKey(grouping, key);
        if (auto* text = ns::dynamicCast<ns::String>(key)) byText_.emplace(text->string(), grouping);
        byIdentity_.emplace(key, grouping);
        // Kept alive while indexed, so that no other object can take its address.
        keys_.emplace_back(key);
    }

private:
    ns::MutableDictionary* groupings_;
    std::unordered_map<const ns::Object*, ns::Object*> byIdentity_;
    std::unordered_map<std::string_view, ns::Object*> byText_;
    std::vector<ns::Ref<ns::Object>> keys_;
};
