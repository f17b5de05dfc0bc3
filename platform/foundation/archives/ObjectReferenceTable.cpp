#include "foundation/archives/ObjectReferenceTable.h"

#include "foundation/runtime/Exception.h"

namespace ns {

void ObjectReferenceTable::insert(Object* object, std::uint64_t reference) {
    if (reference >= empty) raise(NSInvalidArchiveOperationException, "Archive has too many objects");
    if ((count_ + 1) * 4 > slots_.size() * 3) {
        releaseUnheld();
        // A table that stays at most five eighths full after letting go keeps
        // its size: a large document's objects fit one size smaller than
        // they would with its lists made on the fly, and the next rebuild is
        // still an eighth of the slots away.
        rebuild(slots_.empty() ? 64 : (count_ + 1) * 8 > slots_.size() * 5 ? slots_.size() * 2 : slots_.size());
    }
    if (objects_.size() <= reference) objects_.resize(reference + 1);
    objects_[reference] = object;
    place(hash(object), static_cast<std::uint32_t>(reference));
    ++count_;
}

void ObjectReferenceTable::forgetFrom(std::uint64_t first) {
    if (first >= objects_.size()) return;
    for (std::size_t reference = first; reference < objects_.size(); ++reference)
        objects_[reference] = nullptr;
    objects_.resize(first);
    rebuild(slots_.size());
}

// The count is only the table's own hold: nothing else can hand the object
// to the archiver again, and once gone its address may be reused by another.
void ObjectReferenceTable::releaseUnheld() {
    for (std::size_t reference = 0; reference < objects_.size(); ++reference) {
        Ref<Object>& object = objects_[reference];
        if (object && object->retainCount() == 1) {
            object = nullptr;
            --count_;
        }
    }
}

void ObjectReferenceTable::clear() {
    std::vector<std::uint32_t>().swap(slots_);
    objects_ = {};
    count_ = 0;
}

void ObjectReferenceTable::place(std::uint64_t hash, std::uint32_t reference) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != empty)
        i = (i + 1) & mask;
    slots_[i] = reference;
}

// Places every object still held into a table of `slots` slots.
void ObjectReferenceTable::rebuild(std::size_t slots) {
    std::vector<std::uint32_t>().swap(slots_);
    slots_.assign(slots, empty);
    count_ = 0;
    for (std::size_t reference = 0; reference < objects_.size(); ++reference) {
        if (!objects_[reference]) continue;
        place(hash(objects_[reference].get()), static_cast<std::uint32_t>(reference));
        ++count_;
    }
}

} // namespace ns
