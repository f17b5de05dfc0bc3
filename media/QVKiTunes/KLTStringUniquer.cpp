/*
 * Keeps one shared ns::String for each distinct text. The strings sit in arrival order in
 * strings_, while slots_ is an open-addressed hash table pointing into them. Both uniqueString
 * overloads hash the text, call find, and on a miss pass the slot it stopped at to store. The
 * table is kept at most half full, which is what lets every probe end at an empty slot.
 */
#include "QVKiTunes/KLTStringUniquer.h"

#include "foundation/runtime/ClassBuilder.h"

#include <bit>
#include <functional>

NS_DEFINE_CLASS(KLTStringUniquer)

void KLTStringUniquer::describeClass(ns::ClassBuilder<KLTStringUniquer>& b) {
    // uniqueString is overloaded, so the cast picks the version that takes a string object.
    NS_METHODS(b, uniqueStrings)
        .method("uniqueString:",
                static_cast<ns::Ref<ns::String> (KLTStringUniquer::*)(ns::Ref<ns::String>)>(&KLTStringUniquer::uniqueString));
}

// The table grows as needed; the capacity only says how many names are usual.
KLTStringUniquer::KLTStringUniquer(std::size_t capacity) {
    strings_.reserve(capacity);
    // The size must be a power of two because probing uses size - 1 as a mask. A capacity of 100
    // gives 256 slots, and 0 gives 16.
    slots_.resize(std::bit_ceil(std::max<std::size_t>(16, capacity * 2)));
}

ns::Ref<ns::Array> KLTStringUniquer::uniqueStrings() const {
    return ns::make<ns::Array>(ns::Array::Storage(strings_.begin(), strings_.end()));
}

// On a miss, slot is left at the empty place where the text belongs. The stored hash is compared
// first, so texts are compared only when the hashes agree.
ns::String* KLTStringUniquer::find(std::string_view text, std::size_t hash, std::size_t& slot) const {
    std::size_t mask = slots_.size() - 1;
    for (slot = hash & mask; slots_[slot].string; slot = (slot + 1) & mask) {
        const Slot& entry = slots_[slot];
        if (entry.hash == hash && std::string_view(entry.text, entry.size) == text) return strings_[entry.string - 1].get();
    }
    return nullptr;
}

ns::String* KLTStringUniquer::store(ns::Ref<ns::String> string, std::size_t hash, std::size_t slot) {
    // With 16 slots the ninth string makes 18 > 16 and doubles the table. The slot found earlier
    // belongs to the old table, so it has to be searched for again.
    if (2 * (strings_.size() + 1) > slots_.size()) {
        grow();
        find(string->string(), hash, slot);
    }
    const std::string& text = string->string();
    strings_.push_back(std::move(string));
    // The size after push_back is the string's index plus one, since 0 marks an empty slot. The
    // slot points at the string's own characters, so a stored string must not change.
    slots_[slot] = {hash, text.data(), static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(strings_.size())};
    return strings_.back().get();
}

void KLTStringUniquer::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const Slot& entry : old) {
        if (!entry.string) continue;
        // The entries are known to be distinct, so the saved hash is enough to place them and no
        // text is compared.
        std::size_t slot = entry.hash & mask;
        while (slots_[slot].string) slot = (slot + 1) & mask;
        slots_[slot] = entry;
    }
}

ns::Ref<ns::String> KLTStringUniquer::uniqueString(ns::Ref<ns::String> text) {
    if (!text) text = ns::String::with("");
    std::size_t hash = std::hash<std::string_view>{}(text->string()), slot = 0;
    if (ns::String* found = find(text->string(), hash, slot)) return found;
    // A mutable string is copied because later edits would break its slot; an immutable one is
    // itself kept and shared. The text is the same either way, so hash and slot still apply.
    auto copy = ns::dynamicCast<ns::MutableString>(text.get()) ? ns::String::with(text->string()) : text;
    return store(std::move(copy), hash, slot);
}

// The pointer returned is borrowed: the string belongs to strings_, so a caller that outlives the
// uniquer must retain it.
ns::String* KLTStringUniquer::uniqueString(std::string_view text) {
    std::size_t hash = std::hash<std::string_view>{}(text), slot = 0;
    if (ns::String* found = find(text, hash, slot)) return found;
    return store(ns::String::with(text), hash, slot);
}
