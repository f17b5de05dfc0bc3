#pragma once
// Classes of modules that are not loaded yet. A module may promise its
// classes before it loads (a plug-in bundle lists them in its Info
// dictionary); the runtime asks the one provider before a lookup by name
// that would find nothing and before it enumerates subclasses, so that the
// module holding them loads first and the answer is the same as if every
// module had loaded at launch. `Class::allClasses` does not ask: it answers
// the classes registered so far.
#include "foundation/runtime/Export.h"

#include <string_view>

namespace ns {

class Class;

class NS_EXPORT ClassesOnDemand {
public:
    virtual ~ClassesOnDemand() = default;
    // Loads whatever promises a class of that name.
    virtual void provideClassNamed(std::string_view name) = 0;
    // Loads whatever promises a class that derives from `base`.
    virtual void provideSubclassesOf(const Class* base) = 0;
};

// The provider the runtime asks (one per process; nil for none).
NS_EXPORT void setClassesOnDemand(ClassesOnDemand* provider);

// The class registered under `name` so far, or nil, from the runtime's index
// by name: a provider deciding what to load asks here, since this neither
// asks the provider again nor runs the class's initializer.
NS_EXPORT Class* registeredClassNamed(std::string_view name);

} // namespace ns
