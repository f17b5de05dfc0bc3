#pragma once
// One shared string object for each distinct text of a kind (album, artist,
// genre...), so that thousands of tracks of one genre hold one genre string.
#include "foundation/values/Array.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"

#include <string_view>
#include <unordered_map>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTStringUniquer : public ns::Object {
    NS_OBJECT(KLTStringUniquer, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTStringUniquer>& b);

    // The stored string equal to `text` (nil taken as ""), storing a copy of
    // `text` when there is none yet.
    ns::Ref<ns::String> uniqueString(ns::Ref<ns::String> text);
    // The same for text not yet in an object; makes one only for a new text.
    ns::String* uniqueString(std::string_view text);
    ns::Ref<ns::Array> uniqueStrings() const { return uniqueSet_->allObjects(); }

protected:
    KLTStringUniquer() = default;
    explicit KLTStringUniquer(std::size_t capacity);

private:
    ns::Ref<ns::MutableSet> uniqueSet_ = ns::make<ns::MutableSet>();
    // The set's strings by their text, for lookups without making an object.
    std::unordered_map<std::string_view, ns::String*> byText_;
};
