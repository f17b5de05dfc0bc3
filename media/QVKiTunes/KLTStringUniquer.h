#pragma once
// One shared string object for each distinct text of a kind (album, artist,
// genre...), so that thousands of tracks of one genre hold one genre string.
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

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
    // In the order first stored.
    ns::Ref<ns::Array> uniqueStrings() const;

protected:
    KLTStringUniquer() : KLTStringUniquer(16) {}
    explicit KLTStringUniquer(std::size_t capacity);

private:
    // A reader asks once for each of several names of every track: one probe
    // into a flat table (at most half full) whose slots hold the hash and
    // where the text lies, so a lookup reads the table and the one text.
    struct Slot {
        std::size_t hash = 0;
        const char* text = nullptr;
        std::uint32_t size = 0;
        // The string's place in strings_ plus one; 0 for an empty slot.
        std::uint32_t string = 0;
    };
    ns::String* find(std::string_view text, std::size_t hash, std::size_t& slot) const;
    ns::String* store(ns::Ref<ns::String> string, std::size_t hash, std::size_t slot);
    void grow();

    std::vector<ns::Ref<ns::String>> strings_;
    std::vector<Slot> slots_;
};
