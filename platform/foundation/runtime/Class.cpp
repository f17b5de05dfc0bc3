/*
 * Keeps the process-wide registry of classes and resolves selectors and property keys through each
 * class's own tables and then its superclass's. Definitions noted while a module initialises wait
 * in pending lists; registering the module takes them out, sorts them, registers the classes and
 * then enters the categories, all inside a scope that records the module's file and stops
 * exceptions. Any table change bumps one shared generation number, which makes every class's
 * lookup caches stale. Once a checkpoint has been taken, table changes and initializer runs are
 * also logged, so that restore can undo them.
 */
#include "foundation/runtime/Class.h"

#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassesOnDemand.h"
#include "foundation/runtime/Dispatch.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/TypedMethod.h"
#include "foundation/runtime/ExceptionBarrier.h"
#include "foundation/runtime/LoadedObject.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/MainThread.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

namespace ns {
namespace {

// `ordered` and `byName` hold the same classes. The three `current` fields are filled by
// RegistrationScope while a module registers; an empty `currentImage` marks a registration made
// outside any library.
struct Registry {
    std::vector<Class*> ordered;
    StringMap<Class*> byName;
    std::string currentImage;       // the registering module's file
    std::string currentLoaderName;  // the name the loader was given for it
    std::optional<dl_find_object> currentImageMapping; // the registering module's, as the loader knows it
};

Registry& registry() {
    static auto* r = new Registry(); // lives for the whole process, like the classes
    return *r;
}

// What checkpoints record, from the first checkpoint on.
struct TableChange {
    // One undo step: the entry that stood under `selector` before the change. An empty optional
    // means there was none, so undoing erases the entry rather than putting one back.
    Class* cls;
    enum class Table { Instance, Class, Property } table;
    SEL selector;
    std::optional<Method> method;
    std::optional<Property> property;
};
// Both lists grow at the end, so a checkpoint needs to remember only their lengths. Recording
// stays on after the first checkpoint.
struct History {
    bool recording = false;
    std::vector<TableChange> changes;
    std::vector<Class*> initialized;
};
History& history() {
    static auto* h = new History();
    return *h;
}

// Returns a copy, since the caller is about to overwrite the entry in the map.
template <class Map, class Key>
auto previousEntry(const Map& map, const Key& key) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

} // namespace

// Starts at 1 while a class's `cacheGeneration_` starts at 0, so a new class's first lookup finds
// its caches stale and stamps them.
unsigned Class::tablesGeneration_ = 1;

std::string Class::description() const { return name_; }

bool Class::isSubclassOfClass(const Class* other) const {
    for (const Class* c = this; c; c = c->superclass_)
        if (c == other) return true;
    return false;
}

// The initializer runs even when there is no factory and the answer is nil.
Ref<Object> Class::createInstance() {
    ensureInitialized();
    return factory_ ? factory_() : nullptr;
}

void Class::ensureInitialized() {
    if (initialized_) return;
    if (superclass_) superclass_->ensureInitialized();
    // Set before the initializer runs, so that an initializer which uses its own class comes back
    // here and returns at once instead of recursing.
    initialized_ = true;
    if (history().recording) history().initialized.push_back(this);
    if (initialize_) initialize_();
}

// Called at the start of each cached lookup. The caches hold pointers into the method and property
// tables, which an erased entry would leave dangling, so they are emptied before use after any
// change. `messageCache_` is left alone because each of its entries carries its own generation.
void Class::validateCaches() const {
    if (cacheGeneration_ == tablesGeneration_) return;
    instanceCache_.clear();
    classCache_.clear();
    propertyCache_.clear();
    propertyHits_.clear();
    cacheGeneration_ = tablesGeneration_;
}

// Looks in this class's own table only, then hands over to the superclass's cached lookup, so a
// search that climbs three levels leaves its answer in the caches of all three.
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
    // A null result is cached too, so asking again for a selector nobody implements does not climb
    // the chain. Adding the method later bumps the generation and drops that answer.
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

const Method* Class::resolveMessage(const DispatchedMessage& message) const {
    unsigned slot = message.slot();
    // Slots index the vector directly: slot 7 on an empty cache grows it to 8 entries, the new
    // ones at generation 0, which the table counter has already passed.
    if (messageCache_.size() <= slot) messageCache_.resize(slot + 1);
    const Method* method = instanceMethodForSelector(message.selector());
    messageCache_[slot] = {method, tablesGeneration_};
    return method;
}

// Tries the cache keyed by text first, then the selector path. SEL::existing is used rather than
// making a selector, so an unknown key stops at the null check. `selector` is filled in on every
// path, even when no property is found.
const Property* Class::propertyForKey(std::string_view key, SEL* selector) const {
    validateCaches();
    if (auto hit = propertyHits_.find(key); hit != propertyHits_.end()) {
        if (selector) *selector = SEL::existing(key);
        return hit->second;
    }
    SEL sel = SEL::existing(key);
    if (selector) *selector = sel;
    if (sel.isNull()) return nullptr;
    const Property* p = propertyForSelector(sel);
    // Misses are not kept under their text; propertyForSelector caches them by selector, and only
    // for keys that already have one.
    if (p) propertyHits_.emplace(std::string(key), p);
    return p;
}

const Property* Class::propertyForSelector(SEL key) const {
    validateCaches();
    auto it = propertyCache_.find(key);
    if (it != propertyCache_.end()) return it->second;
    const Property* p = nullptr;
    if (auto own = properties_.find(key); own != properties_.end())
        p = &own->second;
    else if (superclass_)
        p = superclass_->propertyForSelector(key);
    propertyCache_.emplace(key, p);
    return p;
}

// The arity check comes first, so a refused method leaves the table, the undo log and the
// generation as they were.
void Class::addInstanceMethod(Method method) {
    detail::checkSelectorArity(this, method.selector, static_cast<std::size_t>(method.arity));
    SEL sel = method.selector;
    if (history().recording)
        history().changes.push_back({this, TableChange::Table::Instance, sel, previousEntry(instanceMethods_, sel), {}});
    instanceMethods_[sel] = std::move(method);
    // The counter is shared by all classes because subclasses cache what they inherit: a method
    // added here must also drop the older answer cached in each subclass.
    ++tablesGeneration_;
}

void Class::addClassMethod(Method method) {
    detail::checkSelectorArity(this, method.selector, static_cast<std::size_t>(method.arity));
    SEL sel = method.selector;
    if (history().recording)
        history().changes.push_back({this, TableChange::Table::Class, sel, previousEntry(classMethods_, sel), {}});
    classMethods_[sel] = std::move(method);
    ++tablesGeneration_;
}

// Making the selector interns the key, which is what lets propertyForKey find it later through
// SEL::existing.
void Class::addProperty(std::string key, Property property) {
    SEL sel(key);
    if (history().recording)
        history().changes.push_back({this, TableChange::Table::Property, sel, {}, previousEntry(properties_, sel)});
    properties_[sel] = std::move(property);
    ++tablesGeneration_;
}

namespace detail {

// For example, `dateByAddingDays:` has one colon, so a function with one parameter after the
// receiver passes, and one with two raises.
void checkSelectorArity(const Class* cls, SEL sel, std::size_t count) {
    if (sel.arity() != static_cast<int>(count))
        raise(NSInternalInconsistencyException, "%@: selector %@ does not match its implementation's %d parameters",
              cls ? cls->name() : std::string("nil"), sel.name(), static_cast<int>(count));
}

} // namespace detail

namespace {
// Null until a provider is set; lookups then see registered classes only.
ClassesOnDemand* classesOnDemand = nullptr;
} // namespace

void setClassesOnDemand(ClassesOnDemand* provider) { classesOnDemand = provider; }

// A plain look into the registry: unlike Class::named, it neither asks the on-demand provider nor
// runs the class's initializer.
Class* registeredClassNamed(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

Class* Class::named(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    if (it == r.byName.end() && classesOnDemand) {
        classesOnDemand->provideClassNamed(name);
        // Searched again because the provider may have registered the class meanwhile; the earlier
        // iterator still says it is absent.
        it = r.byName.find(name);
    }
    if (it == r.byName.end()) return nullptr;
    it->second->ensureInitialized();
    return it->second;
}

std::vector<Class*> Class::allClasses() { return registry().ordered; }

std::vector<Class*> Class::subclassesOf(const Class* base) {
    // Asked before the walk, so that classes the provider registers now are in the list being
    // searched. The classes found are returned without running their initializers.
    if (classesOnDemand) classesOnDemand->provideSubclassesOf(base);
    std::vector<Class*> found;
    for (Class* c : registry().ordered)
        if (c != base && c->isSubclassOfClass(base)) found.push_back(c);
    return found;
}

// Recursion puts each superclass into `ordered` ahead of its subclasses. A null class or one
// already registered is ignored, so shared superclasses are entered once.
void Class::registerClass(Class* cls) {
    if (!cls || cls->registered_) return;
    auto& r = registry();
    // A library's own registration runs under the dynamic loader's lock, from
    // whichever thread loads it; any other registration is the main thread's.
    if (r.currentImage.empty()) assertMainThread("class registration");
    if (cls->superclass_) registerClass(cls->superclass_);
    if (auto existing = r.byName.find(cls->name_); existing != r.byName.end())
        raise(NSInternalInconsistencyException, "two classes are named %@ (%@ and %@)", cls->name_,
              existing->second->imagePath_, r.currentImage);
    // Marked only after the name check, so a class refused for its name stays unregistered. Its
    // superclasses, registered just above, stay in the registry.
    cls->registered_ = true;
    cls->imagePath_ = r.currentImage;
    cls->loadedImage_ = r.currentImageMapping ? r.currentImageMapping->dlfo_link_map : nullptr;
    r.ordered.push_back(cls);
    r.byName.emplace(cls->name_, cls);
}

void Class::registerClass(Class* cls, const void* classObjectFunction) {
    auto& r = registry();
    // A module's own class object comes from its own code. A foreign address
    // means the dynamic loader bound the C++ name to another module's symbol,
    // and the module's own class would go missing without a word. The
    // loader's table of mappings answers at once, where dladdr would search
    // the module's symbols for every class (a seventh of a bare launch).
    dl_find_object found{};
    // The check applies only when both mappings are known; a class registered outside a module's
    // scope, or an address the loader cannot place, goes straight to registration.
    if (cls && r.currentImageMapping && _dl_find_object(const_cast<void*>(classObjectFunction), &found) == 0 &&
        !detail::sameLoadedObject(found, *r.currentImageMapping)) {
        std::string other = found.dlfo_link_map && found.dlfo_link_map->l_name && *found.dlfo_link_map->l_name
                                ? detail::loadedObjectFile(found.dlfo_link_map->l_name)
                                : "another module";
        raise(NSInternalInconsistencyException,
              "the class %@ registered by %@ comes from %@: another module exports the same C++ name, so "
              "the loader bound it there (export only what a module offers)",
              cls->name_, r.currentImage, other);
    }
    registerClass(cls);
}

void ensureClassInitialized(Class* cls) { cls->ensureInitialized(); }

std::size_t Class::registrationCount() { return registry().ordered.size(); }

// Records the present lengths of the change log, the class list and the initializer log, and turns
// recording on for what follows.
Class::Checkpoint Class::checkpoint() {
    History& h = history();
    h.recording = true;
    return {h.changes.size(), registry().ordered.size(), h.initialized.size()};
}

void Class::restore(const Checkpoint& checkpoint) {
    History& h = history();
    // Undone newest first, so that repeated changes unwind properly: if A was replaced by B and
    // then by C, the first step puts B back and the second A.
    while (h.changes.size() > checkpoint.changes) {
        TableChange change = std::move(h.changes.back());
        h.changes.pop_back();
        Class* cls = change.cls;
        switch (change.table) {
        case TableChange::Table::Instance:
            if (change.method) cls->instanceMethods_[change.selector] = std::move(*change.method);
            else cls->instanceMethods_.erase(change.selector);
            break;
        case TableChange::Table::Class:
            if (change.method) cls->classMethods_[change.selector] = std::move(*change.method);
            else cls->classMethods_.erase(change.selector);
            break;
        case TableChange::Table::Property:
            if (change.property) cls->properties_[change.selector] = std::move(*change.property);
            else cls->properties_.erase(change.selector);
            break;
        }
        // Undoing is a table change as well; without the bump, caches could keep pointers to
        // entries just erased.
        ++tablesGeneration_;
    }
    for (std::size_t i = checkpoint.initializations; i < h.initialized.size(); ++i) h.initialized[i]->initialized_ = false;
    // The smaller length is taken so that a checkpoint longer than the log, as when an earlier one
    // was restored in between, cannot pad it with null classes.
    h.initialized.resize(std::min(h.initialized.size(), checkpoint.initializations));
    // A library's classes stay: the library stays loaded and would not register them again.
    auto& r = registry();
    if (r.ordered.size() <= checkpoint.registrations) return;
    // `kept` is the next place to write while the loop closes the gaps. With two classes before
    // the checkpoint and then test class X, library class L and test class Y, L moves to index 2
    // and the list ends after it.
    auto kept = r.ordered.begin() + static_cast<std::ptrdiff_t>(checkpoint.registrations);
    for (auto it = kept; it != r.ordered.end(); ++it) {
        Class* cls = *it;
        if (!cls->imagePath_.empty()) {
            *kept++ = cls;
            continue;
        }
        r.byName.erase(r.byName.find(cls->name_));
        // Cleared so that the same class object can be registered again later.
        cls->registered_ = false;
    }
    r.ordered.erase(kept, r.ordered.end());
}

namespace {
// The innermost living collector, or null. A function-local static gives it its value on first
// use.
RegistrationFailureCollector*& activeCollector() {
    static RegistrationFailureCollector* collector = nullptr;
    return collector;
}
} // namespace

// Collectors form a stack through `outer_`, so they must be destroyed in the reverse order of
// their making.
RegistrationFailureCollector::RegistrationFailureCollector() : outer_(activeCollector()) { activeCollector() = this; }
RegistrationFailureCollector::~RegistrationFailureCollector() { activeCollector() = outer_; }

void RegistrationFailureCollector::admitModule(std::string loaderName, Admission admission) {
    admittedLoaderName_ = std::move(loaderName);
    admission_ = std::move(admission);
}

std::string RegistrationFailureCollector::refusalOf(const std::string& loaderName,
                                                    const std::vector<Class*>& classes) const {
    // An empty answer means admitted. It is given when no admission is set or when the module has
    // another loader name, as with the libraries a bundle brings in.
    return admission_ && loaderName == admittedLoaderName_ ? admission_(classes) : std::string();
}

// While a module registers: the classes it registers remember its file, and
// whatever it raises is stopped here, since the dynamic loader runs it from
// the module's set-up. A collector (a bundle being loaded) takes the reason
// and fails that load; a module loaded otherwise goes without the classes
// that did not register, and the log says why.
struct RegistrationScope {
    template <class Body>
    static void run(const void* address, Body&& body) {
        auto& r = registry();
        // Saved and put back at the end, because a registration that causes another library to
        // load enters this function again before the outer one has finished.
        std::string previous = r.currentImage;
        std::string previousLoaderName = r.currentLoaderName;
        std::optional<dl_find_object> previousMapping = r.currentImageMapping;
        Dl_info info{};
        dl_find_object mapping{};
        // Both lookups must succeed, or the module counts as unknown: its classes then get an
        // empty image path, and registerClass demands the main thread.
        bool found = dladdr(address, &info) && info.dli_fname &&
                     _dl_find_object(const_cast<void*>(address), &mapping) == 0;
        r.currentLoaderName = found ? info.dli_fname : "";
        r.currentImage = found ? detail::loadedObjectFile(info.dli_fname) : "";
        r.currentImageMapping = found ? std::optional(mapping) : std::nullopt;
        std::optional<std::string> failure;
        try {
            body();
        } catch (const Exception& e) {
            failure = e.reason();
        } catch (...) {
            failure = currentExceptionDescription();
        }
        if (failure) {
            if (activeCollector()) activeCollector()->failures_.push_back(*failure);
            else Log("the classes of %@ did not all register: %@", r.currentImage, *failure);
        }
        // Put back only after the failure is reported, since the log message names the current
        // image.
        r.currentImage = previous;
        r.currentLoaderName = previousLoaderName;
        r.currentImageMapping = previousMapping;
    }
};

namespace {

// Noted by the modules' class and category definitions; each module takes its own out.
constinit detail::ClassDefinition* pendingDefinitions = nullptr;
// Both list heads are constant-initialised, so they are already null when the first definition's
// constructor links itself in, however early that runs.
constinit detail::CategoryDefinition* pendingCategories = nullptr;

// Walks by the address of each link, so removing the head needs no case of its own. Other modules'
// definitions stay in the list.
std::vector<detail::CategoryDefinition*> takeCategories(const void* module) {
    std::vector<detail::CategoryDefinition*> taken;
    for (detail::CategoryDefinition** link = &pendingCategories; *link;) {
        detail::CategoryDefinition* definition = *link;
        if (definition->module == module) {
            taken.push_back(definition);
            *link = definition->next;
        } else {
            link = &definition->next;
        }
    }
    return taken;
}

// The entries the categories of the module being registered have made, and
// which category made each, so that two categories cannot both take a selector.
struct CategoryEntries {
    // Name of the category whose function is running now.
    const char* current = nullptr;
    // Keyed by class, class side or instance side, and selector name; the value is the category
    // that entered it first.
    std::map<std::tuple<const Class*, bool, std::string>, const char*> makers;
};
// Null except while registerDefinitions enters categories, so entries made at other times are not
// checked for clashes.
CategoryEntries* activeCategoryEntries = nullptr;

std::vector<detail::ClassDefinition*> takeDefinitions(const void* module) {
    std::vector<detail::ClassDefinition*> taken;
    for (detail::ClassDefinition** link = &pendingDefinitions; *link;) {
        detail::ClassDefinition* definition = *link;
        if (definition->module == module) {
            taken.push_back(definition);
            *link = definition->next;
        } else {
            link = &definition->next;
        }
    }
    return taken;
}

// A root class has depth 0 and its direct subclass 1. A superclass is thus always shallower than
// its subclasses, which is what makes sorting by depth put it first.
std::size_t depthOf(const Class* cls) {
    std::size_t depth = 0;
    for (const Class* c = cls->superclass(); c; c = c->superclass()) ++depth;
    return depth;
}

// The module's classes, superclasses first and then by name: an order that
// neither the files' order in the build nor their initialisation order moves.
void registerDefinitions(const void* module) {
    struct Made {
        Class* cls;
        const void* classObjectFunction;
        std::size_t depth;
    };
    // One class refused (a name taken twice, a table that does not match its
    // members) keeps none of the others out; the refusals are raised together.
    std::string refusals;
    auto refuse = [&refusals](const Exception& e) { refusals += (refusals.empty() ? "" : "; ") + e.reason(); };
    std::vector<Made> made;
    // The definitions leave the pending list before any of them is used, so a nested or later call
    // for this module does not meet them again.
    for (detail::ClassDefinition* definition : takeDefinitions(module)) {
        try {
            Class* cls = definition->classObject();
            made.push_back({cls, reinterpret_cast<const void*>(definition->classObject), depthOf(cls)});
        } catch (const Exception& e) {
            refuse(e);
        }
    }
    std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.cls->name() < b.cls->name();
    });
    // A bundle loaded for its principal class registers nothing when that
    // class is of the wrong kind: its classes would otherwise be found by
    // subclass enumeration and used, though the bundle was skipped.
    if (RegistrationFailureCollector* collector = activeCollector()) {
        std::vector<Class*> classes;
        for (const Made& m : made) classes.push_back(m.cls);
        std::string refusal = collector->refusalOf(registry().currentLoaderName, classes);
        if (!refusal.empty()) {
            // The result is dropped on purpose: taking the categories off the pending list keeps a
            // later call from entering them for classes that were refused.
            takeCategories(module);
            raise(NSInternalInconsistencyException, "%@", refusal);
        }
    }
    for (const Made& m : made) {
        try {
            Class::registerClass(m.cls, m.classObjectFunction);
        } catch (const Exception& e) {
            refuse(e);
        }
    }
    // Then the module's categories, by name: every class they extend exists,
    // and neither the build's file order nor the initialisation order moves them.
    std::vector<detail::CategoryDefinition*> categories = takeCategories(module);
    std::sort(categories.begin(), categories.end(), [](const detail::CategoryDefinition* a, const detail::CategoryDefinition* b) {
        return std::string_view(a->name) < std::string_view(b->name);
    });
    CategoryEntries entries;
    // The outer record is set aside, not merged: the clash check covers the categories of one
    // module only.
    CategoryEntries* outer = std::exchange(activeCategoryEntries, &entries);
    for (detail::CategoryDefinition* category : categories) {
        entries.current = category->name;
        try {
            category->enter();
        } catch (const Exception& e) {
            refuse(e);
        }
    }
    // Put back before the refusals are raised, because `entries` ends with this function.
    activeCategoryEntries = outer;
    if (!refusals.empty()) raise(NSInternalInconsistencyException, "%@", refusals);
}

} // namespace

namespace detail {

ClassDefinition::ClassDefinition(const void* module, Class* (*classObject)())
    : module(module), classObject(classObject), next(pendingDefinitions) {
    // Pushed at the front, so the list runs from newest to oldest; registerDefinitions sorts what
    // it takes, so this order does not show.
    pendingDefinitions = this;
}

CategoryDefinition::CategoryDefinition(const void* module, const char* name, void (*enter)())
    : module(module), name(name), enter(enter), next(pendingCategories) {
    pendingCategories = this;
}

void noteCategoryEntry(const Class* cls, SEL sel, bool classSide) {
    CategoryEntries* entries = activeCategoryEntries;
    if (!entries) return;
    // try_emplace keeps the first maker. The same category may enter a selector twice, but another
    // one raises. Category calls this before adding the method, so the refused entry never reaches
    // the table.
    auto [place, made] = entries->makers.try_emplace({cls, classSide, sel.name()}, entries->current);
    if (!made && std::string_view(place->second) != entries->current)
        raise(NSInternalInconsistencyException, "the categories %@ and %@ both enter %@%@ of %@: which one answers would depend on their order",
              place->second, entries->current, classSide ? "+" : "-", sel.name(), cls->name());
}

// Each definition macro calls this, so the lists are scanned first and the scope is entered only
// when something is waiting. The module's anchor serves both as the key in the lists and as the
// address that identifies its file.
void registerModuleClasses(const void* module) {
    bool pending = false;
    for (ClassDefinition* d = pendingDefinitions; d && !pending; d = d->next) pending = d->module == module;
    for (CategoryDefinition* d = pendingCategories; d && !pending; d = d->next) pending = d->module == module;
    if (pending) RegistrationScope::run(module, [module] { registerDefinitions(module); });
}

} // namespace detail

// Enters the scope even with no definitions pending, since `registration` has work of its own. If
// registerDefinitions raises here, `registration` is skipped and the scope reports the reason.
void registerLibraryClasses(const void* module, const void* address, void (*registration)()) {
    RegistrationScope::run(address, [module, registration] {
        registerDefinitions(module);
        registration();
    });
}

} // namespace ns
