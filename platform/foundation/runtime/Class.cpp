#include "foundation/runtime/Class.h"

#include "foundation/runtime/Exception.h"

#include <dlfcn.h>

namespace ns {
namespace {

struct Registry {
    std::vector<Class*> ordered;
    StringMap<Class*> byName;
    std::string currentImage;
    const void* currentImageBase = nullptr; // load address of the registering module
};

Registry& registry() {
    static auto* r = new Registry(); // lives for the whole process, like the classes
    return *r;
}

// Bumped whenever any class's tables change, so every lookup cache is rebuilt.
unsigned tablesGeneration = 1;

} // namespace

std::string Class::description() const { return name_; }

bool Class::isSubclassOfClass(const Class* other) const {
    for (const Class* c = this; c; c = c->superclass_)
        if (c == other) return true;
    return false;
}

Ref<Object> Class::createInstance() {
    ensureInitialized();
    return factory_ ? factory_() : nullptr;
}

void Class::ensureInitialized() {
    if (initialized_) return;
    if (superclass_) superclass_->ensureInitialized();
    initialized_ = true;
    if (initialize_) initialize_();
}

void Class::validateCaches() const {
    if (cacheGeneration_ == tablesGeneration) return;
    instanceCache_.clear();
    classCache_.clear();
    propertyCache_.clear();
    cacheGeneration_ = tablesGeneration;
}

const Method* Class::findMethod(const std::unordered_map<SEL, Method, SELHash>& own, SEL sel, bool classSide) const {
    auto it = own.find(sel);
    if (it != own.end()) return &it->second;
    if (!superclass_) return nullptr;
    return classSide ? superclass_->classMethodForSelector(sel) : superclass_->instanceMethodForSelector(sel);
}

const Method* Class::instanceMethodForSelector(SEL sel) const {
    validateCaches();
    auto it = instanceCache_.find(sel);
    if (it != instanceCache_.end()) return it->second;
    const Method* m = findMethod(instanceMethods_, sel, false);
    instanceCache_.emplace(sel, m);
    return m;
}

const Method* Class::classMethodForSelector(SEL sel) const {
    validateCaches();
    auto it = classCache_.find(sel);
    if (it != classCache_.end()) return it->second;
    const Method* m = findMethod(classMethods_, sel, true);
    classCache_.emplace(sel, m);
    return m;
}

const Property* Class::propertyForKey(std::string_view key) const {
    validateCaches();
    auto it = propertyCache_.find(key);
    if (it != propertyCache_.end()) return it->second;
    const Property* p = nullptr;
    if (auto own = properties_.find(key); own != properties_.end())
        p = &own->second;
    else if (superclass_)
        p = superclass_->propertyForKey(key);
    propertyCache_.emplace(std::string(key), p);
    return p;
}

void Class::addInstanceMethod(Method method) {
    SEL sel = method.selector;
    instanceMethods_[sel] = std::move(method);
    ++tablesGeneration;
}

void Class::addClassMethod(Method method) {
    SEL sel = method.selector;
    classMethods_[sel] = std::move(method);
    ++tablesGeneration;
}

void Class::addProperty(std::string key, Property property) {
    properties_[std::move(key)] = std::move(property);
    ++tablesGeneration;
}

Class* Class::named(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    it->second->ensureInitialized();
    return it->second;
}

std::vector<Class*> Class::allClasses() { return registry().ordered; }

std::vector<Class*> Class::subclassesOf(const Class* base) {
    std::vector<Class*> found;
    for (Class* c : registry().ordered)
        if (c != base && c->isSubclassOfClass(base)) found.push_back(c);
    return found;
}

void Class::registerClass(Class* cls) {
    if (!cls || cls->registered_) return;
    if (cls->superclass_) registerClass(cls->superclass_);
    auto& r = registry();
    if (auto existing = r.byName.find(cls->name_); existing != r.byName.end())
        raise(NSInternalInconsistencyException, "two classes are named %@ (%@ and %@)", cls->name_,
              existing->second->imagePath_, r.currentImage);
    cls->registered_ = true;
    cls->imagePath_ = r.currentImage;
    r.ordered.push_back(cls);
    r.byName.emplace(cls->name_, cls);
}

void Class::registerClass(Class* cls, const void* classObjectFunction) {
    auto& r = registry();
    Dl_info info{};
    // A module's own class object comes from its own code. A foreign address
    // means the dynamic loader bound the C++ name to another module's symbol,
    // and the module's own class would go missing without a word.
    if (cls && r.currentImageBase && dladdr(classObjectFunction, &info) &&
        info.dli_fbase != r.currentImageBase)
        raise(NSInternalInconsistencyException,
              "the class %@ registered by %@ comes from %@: another module exports the same C++ name, so "
              "the loader bound it there (export only what a module offers)",
              cls->name_, r.currentImage, info.dli_fname ? info.dli_fname : "another module");
    registerClass(cls);
}

void ensureClassInitialized(Class* cls) { cls->ensureInitialized(); }

std::size_t Class::registrationCount() { return registry().ordered.size(); }

namespace {
RegistrationFailureCollector*& activeCollector() {
    static RegistrationFailureCollector* collector = nullptr;
    return collector;
}
} // namespace

RegistrationFailureCollector::RegistrationFailureCollector() : outer_(activeCollector()) { activeCollector() = this; }
RegistrationFailureCollector::~RegistrationFailureCollector() { activeCollector() = outer_; }

void registerLibraryClasses(const void* address, void (*registration)()) {
    auto& r = registry();
    std::string previous = r.currentImage;
    Dl_info info{};
    const void* previousBase = r.currentImageBase;
    bool found = dladdr(address, &info) && info.dli_fname;
    r.currentImage = found ? info.dli_fname : "";
    r.currentImageBase = found ? info.dli_fbase : nullptr;
    try {
        registration();
    } catch (const Exception& e) {
        r.currentImage = previous;
        r.currentImageBase = previousBase;
        // An exception must not cross the dynamic loader: a collector (a bundle
        // being loaded) takes the reason; without one, the start-up fails as before.
        if (!activeCollector()) throw;
        activeCollector()->failures_.push_back(e.reason());
        return;
    }
    r.currentImage = previous;
    r.currentImageBase = previousBase;
}

} // namespace ns
