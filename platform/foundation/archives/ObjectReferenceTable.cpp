#include "foundation/archives/ObjectReferenceTable.h"

#include "foundation/runtime/Exception.h"

namespace ns {

void ObjectReferenceTable::insert(Object* object, std::uint64_t reference) {
    if (reference >= empty) raise(NSInvalidArchiveOperationException, "Archive has too many objects");
    if ((count_ + 1) * 4 > slots_.size() * 3) rebuild(slots_.empty() ? 64 : slots_.size() * 2);
    if (objects_.size() <= reference) objects_.resize(reference + 1);
    objects_[reference] = object;
    place(hash(object), static_cast<std::uint32_t>(reference));
    ++count_;
}

void ObjectReferenceTable::forgetFrom(std::uint64_t first) {
    if (first >= objects_.size()) return;
    objects_.resize(first);
    rebuild(slots_.size());
}

void ObjectReferenceTable::clear() {
    std::vector<Slot>().swap(slots_);
    std::vector<Ref<Object>>().swap(objects_);
    count_ = 0;
}

void ObjectReferenceTable::place(std::uint64_t hash, std::uint32_t reference) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].reference != empty)
        i = (i + 1) & mask;
    slots_[i] = {static_cast<std::uint32_t>(hash >> 32), reference};
}

// Places every object still held into a table of `slots` slots.
void ObjectReferenceTable::rebuild(std::size_t slots) {
    std::vector<Slot>().swap(slots_);
    slots_.assign(slots, Slot{});
    count_ = 0;
    for (std::size_t reference = 0; reference < objects_.size(); ++reference) {
        if (!objects_[reference]) continue;
        place(hash(objects_[reference].get()), static_cast<std::uint32_t>(reference));
        ++count_;
    }
}

} // namespace ns
