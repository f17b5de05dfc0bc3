#include "QVKExpression/KLTSharedCopies.h"

namespace {

thread_local KLTSharedCopies* openCopy = nullptr;

} // namespace

KLTSharedCopies::KLTSharedCopies() : outer_(openCopy) {
    if (!outer_) openCopy = this;
}

KLTSharedCopies::~KLTSharedCopies() {
    if (!outer_) openCopy = nullptr;
}

ns::Ref<ns::Object> KLTSharedCopies::copyOf(const ns::Object* original) {
    if (!original) return nullptr;
    KLTSharedCopies scope;
    auto& copies = openCopy->copies_;
    if (auto found = copies.find(original); found != copies.end()) return found->second;
    ns::Ref<ns::Object> copy = original->copy();
    copies.emplace(original, copy);
    return copy;
}
