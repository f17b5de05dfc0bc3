#pragma once
// The one object of a class that the whole process shares (a manager, a
// panel), made on first use. The process reset forgets it, so tests that
// share a process each start without it; the program itself keeps it.
//
//   QVInspectorManager* QVInspectorManager::sharedInspectorManager() {
//       static ns::SharedInstance<QVInspectorManager> shared;
//       return shared.get();
//   }
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Ref.h"

#include <utility>

namespace ns {

template <class T>
class SharedInstance {
public:
    SharedInstance() {
        addProcessReset([this] { set(nullptr); });
    }
    SharedInstance(const SharedInstance&) = delete;
    SharedInstance& operator=(const SharedInstance&) = delete;

    // The instance, made by ns::make<T>() on first use.
    T* get() {
        if (!instance_) set(make<T>());
        return instance_;
    }
    // The instance, made on first use by `made` (answering a Ref<T>), for one
    // that needs more than its constructor.
    template <class Make>
    T* get(Make&& made) {
        if (!instance_) set(std::forward<Make>(made)());
        return instance_;
    }
    // The instance if one was made, without making one.
    T* existing() const { return instance_; }
    void set(Ref<T> instance) {
        T* previous = instance_;
        instance_ = instance.detach();
        if (previous) previous->release();
    }

private:
    // Owned, and never let go at exit: windows and observers may still call
    // on the instance while the process ends.
    T* instance_ = nullptr;
};

} // namespace ns
