#pragma once
// Class objects of the runtime. Every class is registered by name when its
// module loads, superclasses first and then by name, so lookups by name and
// enumeration of loaded subclasses are deterministic and include classes of
// modules loaded later. A class object is also the instance of the class's
// metaclass (`Meta`), so class operations that subclasses override are typed
// virtual members.
#include "foundation/runtime/InlineFunction.h"
#include "foundation/runtime/Object.h"
#include "foundation/text/StringHash.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

struct link_map;

namespace ns {

template <class T>
class ClassBuilder;
class DispatchedMessage;

using MethodImp = InlineFunction<Ref<Object>(Object* self, Object* const* args)>;

struct NS_EXPORT Method {
    SEL selector;
    int arity = 0;
    MethodImp imp;
    // The class's own C++ override of a message the layers send through the
    // table (Dispatch.h): a send calls the virtual itself instead of `imp`.
    bool callsVirtual = false;
};

struct NS_EXPORT Property {
    InlineFunction<Ref<Object>(Object* self)> getter;
    InlineFunction<void(Object* self, Object* value)> setter; // empty: read-only
};

class NS_EXPORT Class : public Object {
public:
    const std::string& name() const { return name_; }
    Class* superclass() const { return superclass_; }
    int version() const { return version_; }
    void setVersion(int version) { version_ = version; }
    bool isSubclassOfClass(const Class* other) const;
    // The file of the module (library, plug-in or program) that registered the class.
    const std::string& imagePath() const { return imagePath_; }
    // The dynamic loader's record of that module, or null for a class made
    // at run time. Unlike the path, it tells apart two modules loaded from
    // files that were at one path in turn, and stays right when the file
    // moves.
    const link_map* loadedImage() const { return loadedImage_; }
    bool isRegistered() const { return registered_; }

    // A new instance made by the class's default factory, or nil for classes
    // that cannot be made without arguments (abstract classes among them).
    Ref<Object> createInstance();
    bool canCreateInstances() const { return static_cast<bool>(factory_); }

    // Runs the class's own initializer once, after its superclass's.
    void ensureInitialized();

    bool instancesRespondToSelector(SEL sel) const { return instanceMethodForSelector(sel) != nullptr; }
    const Method* instanceMethodForSelector(SEL sel) const;
    const Method* classMethodForSelector(SEL sel) const;
    // The instance entry for a message the layers send through the table,
    // from a cache of the class's own that a change to any table invalidates
    // (defined in Dispatch.h).
    inline const Method* instanceMethodForMessage(const DispatchedMessage& message) const;
    // A key's property, inherited ones included. Looking up a key that no
    // class has never grows the selector table. `selector`, when given,
    // receives the key's selector (null when nothing has made one).
    const Property* propertyForKey(std::string_view key, SEL* selector = nullptr) const;
    const Property* propertyForSelector(SEL key) const;
    // Groups (categories) add operations to classes defined elsewhere; an entry
    // replaces an inherited or earlier one of the same selector. A method whose
    // arity differs from its selector's colons is refused (NSInternalInconsistencyException).
    // Typed code adds them through ns::Category (Category.h).
    void addInstanceMethod(Method method);
    void addClassMethod(Method method);
    void addProperty(std::string key, Property property);

    // Out of line, so that the class of class objects has one vtable and type information.
    std::string description() const override;

protected:
    const Method* lookupMethod(SEL sel) const override { return classMethodForSelector(sel); }

public:

    // Lookups over registered classes.
    static Class* named(std::string_view name);
    static std::vector<Class*> allClasses();
    // Every registered class that derives (directly or not) from `base`, in registration order.
    static std::vector<Class*> subclassesOf(const Class* base);
    // Registers `cls` (its superclasses first) under its name; registering again is harmless.
    static void registerClass(Class* cls);
    // The same, inside a library's registration function, after checking that
    // `classObjectFunction` (the address of the class's classObject as the
    // registering module sees it) lies in that module.
    static void registerClass(Class* cls, const void* classObjectFunction);
    // Number of registrations so far; bundles read it around loading to find their classes.
    static std::size_t registrationCount();

    // Tests that share one process return the runtime to where a test began:
    // operations and properties added or replaced since the checkpoint get
    // their earlier entries back, classes registered by the test itself (not
    // by a library's registration) are forgotten by name, and class
    // initializers run since then run again on the class's next use.
    struct Checkpoint {
        std::size_t changes = 0, registrations = 0, initializations = 0;
    };
    static Checkpoint checkpoint();
    static void restore(const Checkpoint& checkpoint);

protected:
    Class() = default;

private:
    template <class T>
    friend Class* makeClassObject(const char* name);
    template <class T>
    friend class ClassBuilder;
    friend class Object;
    friend struct RegistrationScope;

    const Method* findMethod(const std::unordered_map<SEL, Method, SELHash>& own, SEL sel, bool classSide) const;

    std::string name_;
    Class* superclass_ = nullptr;
    int version_ = 0;
    bool registered_ = false;
    bool initialized_ = false;
    std::string imagePath_;
    const link_map* loadedImage_ = nullptr;
    std::function<Ref<Object>()> factory_;
    void (*initialize_)() = nullptr;
    std::unordered_map<SEL, Method, SELHash> instanceMethods_;
    std::unordered_map<SEL, Method, SELHash> classMethods_;
    // Keyed by the key's interned name, so lookups hash a pointer.
    std::unordered_map<SEL, Property, SELHash> properties_;
    // Lookups through the superclass chain, cached; a change anywhere clears every cache.
    mutable std::unordered_map<SEL, const Method*, SELHash> instanceCache_, classCache_;
    mutable std::unordered_map<SEL, const Property*, SELHash> propertyCache_;
    // Found properties by name, so the common lookup hashes the key once;
    // only hits are kept, so keys typed by users cannot grow it.
    mutable StringMap<const Property*> propertyHits_;
    mutable unsigned cacheGeneration_ = 0;
    void validateCaches() const;
    // Entries of dispatched messages by their slot, each valid while the
    // tables are at the generation it was found in.
    struct MessageEntry {
        const Method* method = nullptr;
        unsigned generation = 0;
    };
    mutable std::vector<MessageEntry> messageCache_;
    const Method* resolveMessage(const DispatchedMessage& message) const;
    // Bumped whenever any class's tables change, so every lookup cache is rebuilt.
    static unsigned tablesGeneration_;
};

// The class object of T viewed as T's metaclass; nullptr when `cls` is not T or a subclass.
template <class T>
typename T::Meta* metaclassCast(Class* cls) {
    return cls && cls->isSubclassOfClass(T::classObject()) ? static_cast<typename T::Meta*>(cls) : nullptr;
}

// Registers T now, superclasses first. A class defined with NS_DEFINE_CLASS
// is registered with its module already; this is for a class defined with
// NS_DEFINE_CLASS_UNLISTED, which exists for the runtime only once asked for.
template <class T>
void registerClass() {
    Class::registerClass(T::classObject(), reinterpret_cast<const void*>(&T::classObject));
}

namespace detail {

// One per module: hidden, so every library, bundle and program has its own,
// and its address tells the module's class definitions and registration apart
// from any other module's.
[[gnu::visibility("hidden")]] inline char moduleAnchor = 0;

// A class defined in a module (NS_DEFINE_CLASS), noted before any of the
// module's ordinary static initialisers run: the module registers all of them
// at once, so that no file's place in the initialisation order decides which
// classes exist or in which order they are enumerated.
struct NS_EXPORT ClassDefinition {
    ClassDefinition(const void* module, Class* (*classObject)());
    ClassDefinition(const ClassDefinition&) = delete;
    ClassDefinition& operator=(const ClassDefinition&) = delete;

    const void* module;
    Class* (*classObject)();
    ClassDefinition* next = nullptr;
};

// Registers the classes `module` defines and has not registered yet,
// superclasses first, then by name. Run by the module's first ordinary
// static initialiser that asks (each NS_DEFINE_CLASS and NS_REGISTER_CLASSES
// does); later calls find nothing left to do.
NS_EXPORT void registerModuleClasses(const void* module);

} // namespace detail

// Runs a library's registration function after registering the classes the
// library defines, recording which module registered each class.
NS_EXPORT void registerLibraryClasses(const void* module, const void* address, void (*registration)());

// While one lives (around loading a bundle), a library whose registration
// raises (two classes of one name) leaves the reason here instead of letting
// the exception cross the dynamic loader.
class NS_EXPORT RegistrationFailureCollector {
public:
    RegistrationFailureCollector();
    ~RegistrationFailureCollector();
    RegistrationFailureCollector(const RegistrationFailureCollector&) = delete;
    RegistrationFailureCollector& operator=(const RegistrationFailureCollector&) = delete;
    const std::vector<std::string>& failures() const { return failures_; }
    // Before any class of the module the loader is given as `loaderName`
    // (the name passed to dlopen) registers, `admission` is asked with all
    // the classes it defines; a reason it gives refuses them all, and the
    // module's categories and registration function with them. The modules
    // it brings in as it loads are not asked.
    using Admission = std::function<std::string(const std::vector<Class*>& classes)>;
    void admitModule(std::string loaderName, Admission admission);
    // The reason `admission` gives for the classes of the module loaded as `loaderName`, or nothing.
    std::string refusalOf(const std::string& loaderName, const std::vector<Class*>& classes) const;

private:
    friend struct RegistrationScope;
    RegistrationFailureCollector* outer_;
    std::vector<std::string> failures_;
    std::string admittedLoaderName_;
    Admission admission_;
};

} // namespace ns

// Defines a library's own registration work beyond its classes (groups of
// operations added to other libraries' classes), run once when the library
// is loaded, after the classes the library defines are registered:
//   NS_REGISTER_CLASSES(QVKApplication) { KLTRegisterControlCellGeometry(); }
#define NS_REGISTER_CLASSES(Library_)                                                                    \
    static void nsRegisterClasses_##Library_();                                                          \
    [[maybe_unused]] static const bool nsClassesRegistered_##Library_ =                                  \
        (::ns::registerLibraryClasses(&::ns::detail::moduleAnchor,                                       \
                                      reinterpret_cast<const void*>(&nsRegisterClasses_##Library_),      \
                                      &nsRegisterClasses_##Library_),                                    \
         true);                                                                                          \
    static void nsRegisterClasses_##Library_()
