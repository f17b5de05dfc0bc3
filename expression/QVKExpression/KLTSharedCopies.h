#pragma once
// Deep copies that keep a tree's sharing. A tree read from an archive may
// reach one node along many paths (and, through merge-token leaves, one token
// from many places); copying each path on its own would take time and memory
// exponential in the depth. While a scope is open on a thread, every object
// copied through copyOf is copied once and its copy is handed out wherever the
// original is met again, so the copy shares as the original does.
#include "foundation/runtime/Object.h"

#include <unordered_map>

class NS_EXPORT KLTSharedCopies {
public:
    // Opens a copy when none is open on this thread; an inner scope joins the open one.
    KLTSharedCopies();
    ~KLTSharedCopies();
    KLTSharedCopies(const KLTSharedCopies&) = delete;
    KLTSharedCopies& operator=(const KLTSharedCopies&) = delete;

    // The copy of `original` within the open copy (one is opened for the
    // call when none is); nil for nil.
    static ns::Ref<ns::Object> copyOf(const ns::Object* original);
    template <class T>
    static ns::Ref<T> copyOf(const ns::Ref<T>& original) {
        return ns::dynamicCast<T>(copyOf(static_cast<const ns::Object*>(original.get())));
    }

private:
    std::unordered_map<const ns::Object*, ns::Ref<ns::Object>> copies_;
    KLTSharedCopies* outer_;
};
