/*
 * Holds a resource's name, location and load state, and moves it between a referenced file and a
 * local copy. load asks the subclass's loadContents once and remembers the outcome, good or bad,
 * until unload or reload resets it. The make... methods and forgetOriginalPath pass through
 * changeLocation, which registers the way back before it changes anything; updateResourcePath
 * registers its own step because it also reads the file again. Paths are stored as given and
 * resolved against the home or document folder whenever they are asked for.
 */
#include "QuiveraEngine/resources/ZNRResource.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/resources/ZNRMergeDataGeneration.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

NS_DEFINE_CLASS(ZNRResource)

static ns::Ref<ns::String> nameOrNil(const std::string& name) { return name.empty() ? nullptr : ns::String::with(name); }

// Publishes the methods that can be called by selector. The makeLocal and makeReferenced entries
// take no error argument, so a caller by name learns only whether the switch was made.
void ZNRResource::describeClass(ns::ClassBuilder<ZNRResource>& b) {
    NS_METHODS(b, Meta::displayName, Meta::resourceTypeKey, Meta::allowsMultiple, Meta::defaultResourceDirectory,
               resourceName, name, isLoaded, loadAttemptFailed, load, unload, reload, localizedNameForUndo,
               nameForUndo, compare, isLocal, resourcePath, updateResourcePath)
        .classMethod("resourceClasses", +[] { return ZNRResource::resourceClasses(); })
        .classMethod("resourceFileTypes", &Meta::resourceFileTypesArray)
        // Nil when the kind names none (a plug-in's category may answer instead).
        .classMethod("resourceEditorClassName", &Meta::resourceEditorClassNameOrNil)
        .classMethod("reportGroupClassName", &Meta::reportGroupClassNameOrNil)
        .method("resourceTypeKey",
                +[](const ZNRResource* self) { return ns::metaclassCast<ZNRResource>(self->isa())->resourceTypeKey(); })
        .method("initWithResourceName:path:isLocal:", &ZNRResource::initWithResourceNamePathIsLocal)
        .method("setResourcePath:", &ZNRResource::setResourcePath)
        .method("makeLocal", +[](ZNRResource* self) { return self->makeLocal(); })
        .method("makeReferenced", +[](ZNRResource* self) { return self->makeReferenced(); })
        NS_MEMBERS(forgetOriginalPath, resolvedResourcePath)
        // The resolved path is worked out on every call, from the stored path
        // and the document's folder: there is nothing kept to forget.
        .method("discardResolvedResourcePath", +[](ZNRResource*) {})
        NS_MEMBERS(resourceDocumentPath, lastResourcePath, resourcePathIsAbsolute,
                   canMakeResourcePathRelativeToHomeDirectory, canMakeResourcePathAbsolute,
                   makeResourcePathRelativeToHomeDirectory, makeResourcePathAbsolute, undoManager, setIsLocal,
                   document, setDocument);
}

std::string ZNRResource::Meta::displayName() const { return QuiveraEngineLocalizedString("Resource", "Resource"); }

std::string ZNRResource::Meta::resourceTypeKey() const { return name(); }

ns::Ref<ns::String> ZNRResource::Meta::resourceEditorClassNameOrNil() const { return nameOrNil(resourceEditorClassName()); }

ns::Ref<ns::String> ZNRResource::Meta::reportGroupClassNameOrNil() const { return nameOrNil(reportGroupClassName()); }

ns::Ref<ns::Array> ZNRResource::Meta::resourceFileTypesArray() const { return ns::Array::withStrings(resourceFileTypes()); }

// QUIVERA_HOME wins over HOME, and a variable set to nothing counts as unset. The environment is
// read at each call, so no caller holds a stale folder.
static std::string homeFolder() {
    // The home the process runs with (tests redirect it).
    for (const char* variable : {"QUIVERA_HOME", "HOME"})
        if (const char* home = std::getenv(variable); home && *home) return home;
    return "/";
}

std::string ZNRResource::Meta::defaultResourceDirectory() const { return homeFolder(); }

std::vector<ns::Class*> ZNRResource::resourceClasses() { return ns::Class::subclassesOf(classObject()); }

// Only stores the values and returns the receiver, as an init method called by name must. Nothing
// is read and no undo step is recorded.
ZNRResource* ZNRResource::initWithResourceNamePathIsLocal(std::string name, std::string path, bool isLocal) {
    name_ = std::move(name);
    path_ = std::move(path);
    isLocal_ = isLocal;
    return this;
}

bool ZNRResource::load() {
    if (loaded_) return true;
    // A remembered failure answers at once, so repeated callers do not go back to a file that
    // could not be read.
    if (loadFailed_) return false;
    std::string error;
    bool loaded = false;
    try {
        loaded = loadContents(&error);
    } catch (const ns::Exception& e) {
        // The failure is recorded before the exception goes on, so the next load returns false
        // instead of raising again.
        recordLoadOutcome(false, e.reason());
        throw;
    }
    recordLoadOutcome(loaded, error);
    return loaded;
}

// Afterwards exactly one of loaded_ and loadFailed_ is set; both are clear only before a first
// attempt or after loaded contents are let go. The error text is ignored on success, and a failure
// without one gets a general message, so loadError is never empty after a failure.
void ZNRResource::recordLoadOutcome(bool loaded, const std::string& error) {
    if (loaded) ZNRMergeDataDidChange();
    loaded_ = loaded;
    loadFailed_ = !loaded;
    if (loaded)
        loadError_.clear();
    else
        loadError_ = error.empty() ? "The resource \xE2\x80\x9C" + name_ + "\xE2\x80\x9D could not be loaded." : error;
}

void ZNRResource::unload() {
    // unloadContents runs only for contents that were really loaded, so calling unload twice is
    // harmless. loadFailed_ is left alone: after a failure, load keeps refusing until reload
    // clears the flag.
    if (loaded_) {
        unloadContents();
        ZNRMergeDataDidChange();
    }
    loaded_ = false;
}

bool ZNRResource::reload() {
    unload();
    loadFailed_ = false;
    return load();
}

bool ZNRResource::updateResourcePath(std::string path) {
    // Pointing the resource at another file is a change the user takes back
    // as one step, the file it read before being read again.
    ns::Ref<ns::Object> manager = undoManager();
    if (auto* undo = ns::dynamicCast<ns::UndoManager>(manager.get()); undo && path != path_)
        undo->registerUndoWithTarget(this, [this, was = path_] { updateResourcePath(was); });
    // The setter is virtual, so a subclass that overrides it takes part in the change.
    setResourcePath(std::move(path));
    // A resource that was never tried stays unread and counts as usable; its first load will find
    // out.
    if (loaded_ || loadFailed_) return reload();
    return true;
}

std::string ZNRResource::resolvedResourcePath() const {
    if (isLocal_) return resourceDocumentPath();
    // Only "~" alone or "~/" is expanded. With the home /home/me, "~/a.png" becomes
    // "/home/me/a.png", as substr(1) drops just the tilde and keeps the slash.
    if (path_ == "~" || path_.starts_with("~/")) return homeFolder() + path_.substr(1);
    return path_;
}

std::string ZNRResource::resourceDocumentPath() const {
    if (!isLocal_ || documentDirectory_.empty()) return {};
    // The name is part of the path, so a rename changes the answer at once.
    return documentDirectory_ + "/" + name_;
}

bool ZNRResource::canMakeResourcePathRelativeToHomeDirectory() const {
    std::string home = homeFolder();
    // The slash after the home folder matters: without it, /home/meg/a.png would count as lying
    // inside /home/me. A home of "/" is refused, since every absolute path would match it.
    return !isLocal_ && resourcePathIsAbsolute() && home != "/" && path_.starts_with(home + "/");
}

void ZNRResource::makeResourcePathRelativeToHomeDirectory() {
    if (!canMakeResourcePathRelativeToHomeDirectory()) return;
    // With the home /home/me, the first 8 characters of "/home/me/a.png" are cut and "~/a.png" is
    // stored.
    changeLocation(false, "~" + path_.substr(homeFolder().size()), originalPath_);
}

void ZNRResource::makeResourcePathAbsolute() {
    if (!canMakeResourcePathAbsolute()) return;
    // Fixes the path to the home folder of this moment; a later change of home no longer moves it.
    changeLocation(false, resolvedResourcePath(), originalPath_);
}

bool ZNRResource::makeLocal(std::string*) {
    // The referenced path becomes the original path and the path itself is emptied: "/a/Logo.png"
    // moves from path_ to originalPath_, where makeReferenced finds it again. A resource that is
    // already local records no undo step.
    if (!isLocal_) changeLocation(true, {}, path_);
    return true;
}

bool ZNRResource::makeReferenced(std::string* error) {
    if (!isLocal_) return true;
    // Happens after forgetOriginalPath, or when a local resource was made without ever having
    // referenced a file.
    if (originalPath_.empty()) {
        if (error) *error = "The resource \xE2\x80\x9C" + name_ + "\xE2\x80\x9D no longer knows the file it came from.";
        return false;
    }
    // The original path is kept as well as used.
    changeLocation(false, originalPath_, originalPath_);
    return true;
}

void ZNRResource::forgetOriginalPath() {
    if (isLocal_ && !originalPath_.empty()) changeLocation(true, path_, {});
}

ns::Ref<ns::Object> ZNRResource::undoManager() const {
    // The strong reference keeps the document alive during the call. Asking by selector spares
    // this class from knowing the document's type.
    ns::Ref<ns::Object> document = document_.strong();
    if (!document || !document->respondsToSelector(ns::SEL("undoManager"))) return nullptr;
    return document->performSelector(ns::SEL("undoManager"));
}

void ZNRResource::changeLocation(bool isLocal, std::string path, std::string originalPath) {
    ns::Ref<ns::Object> manager = undoManager();
    if (auto* undo = ns::dynamicCast<ns::UndoManager>(manager.get())) {
        bool wasLocal = isLocal_;
        // The old values are copied before the assignments below and held by the undo step, so
        // later changes cannot alter what it restores.
        std::string oldPath = path_, oldOriginal = originalPath_;
        undo->registerUndoWithTarget(this, [this, wasLocal, oldPath, oldOriginal] {
            restoreLocation(wasLocal, oldPath, oldOriginal);
        });
    }
    isLocal_ = isLocal;
    // isLocal_ is already the new value when the virtual setter runs. The contents are neither
    // unloaded nor read again here.
    setResourcePath(std::move(path));
    originalPath_ = std::move(originalPath);
}

void ZNRResource::restoreLocation(bool isLocal, std::string path, std::string originalPath) {
    // Only the paths differ, so they are put back directly; changeLocation registers the redo.
    if (isLocal == isLocal_) {
        changeLocation(isLocal, std::move(path), std::move(originalPath));
        return;
    }
    // The saved paths are not passed on here, because the virtual switch derives them from the
    // current ones: undoing a makeLocal runs makeReferenced, which takes the path back from
    // originalPath_.
    if (isLocal)
        makeLocal();
    else
        makeReferenced();
}

// The base kind has nothing to read, so its load succeeds.
bool ZNRResource::loadContents(std::string*) { return true; }

// Letters compare without their case (ASCII, as names are UTF-8); equal
// names in another case are then told apart by their bytes, so the order is
// total. The editors check a thousand names for order on every refresh:
// equal leading bytes are passed over eight at a time.
int ZNRResource::compare(const ZNRResource* other) const {
    // Any resource sorts after nil.
    if (!other) return 1;
    const std::size_t length = std::min(name_.size(), other->name_.size());
    const auto* mine = reinterpret_cast<const unsigned char*>(name_.data());
    const auto* theirs = reinterpret_cast<const unsigned char*>(other->name_.data());
    std::size_t i = 0;
    // The blocks are tested only for equality, so the machine's byte order does not matter, and
    // memcpy allows any alignment. On a difference, i stays at the start of that block and the
    // byte loop examines it: for "Background1" and "Background2" it starts at byte 8 and decides
    // at the last digit.
    for (std::uint64_t a, b; i + 8 <= length; i += 8) {
        std::memcpy(&a, mine + i, 8);
        std::memcpy(&b, theirs + i, 8);
        if (a != b) break;
    }
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (; i < length; ++i)
        if (mine[i] != theirs[i] && fold(mine[i]) != fold(theirs[i])) return fold(mine[i]) < fold(theirs[i]) ? -1 : 1;
    // One name is a prefix of the other, case aside, so the shorter comes first: "Logo" before
    // "logo2".
    if (name_.size() != other->name_.size()) return name_.size() < other->name_.size() ? -1 : 1;
    // Reached only by names that differ in case or not at all: "Logo" comes before "logo" because
    // capitals have the smaller byte values.
    int order = name_.compare(other->name_);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::string ZNRResource::description() const {
    return "<" + isa()->name() + ": " + name_ + (isLocal_ ? " (local) " : " ") + path_ + ">";
}

void ZNRResource::encodeWithCoder(ns::Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeObject(ns::String::with(name_).get(), "ZNRResourceName");
        coder->encodeObject(ns::String::with(path_).get(), "ZNRResourcePath");
        coder->encodeBool(isLocal_, "ZNRResourceIsLocal");
        coder->encodeObject(ns::String::with(originalPath_).get(), "ZNRLastResourcePath");
        return;
    }
    // Without keys the order is the format: initWithCoder must read the values in this same
    // sequence.
    coder->encodeObject(ns::String::with(name_).get());
    coder->encodeObject(ns::String::with(path_).get());
    // The "i" code reads a whole int through the pointer, so the bool is widened first.
    int local = isLocal_ ? 1 : 0;
    coder->encodeValueOfObjCType("i", &local);
    coder->encodeObject(ns::String::with(originalPath_).get());
}

ns::Ref<ns::Object> ZNRResource::initWithCoder(ns::Coder* coder) {
    ns::Ref<ns::Object> name, path, original;
    int local = 0;
    if (coder->allowsKeyedCoding()) {
        name = coder->decodeObjectForKey("ZNRResourceName");
        path = coder->decodeObjectForKey("ZNRResourcePath");
        local = coder->decodeBoolForKey("ZNRResourceIsLocal") ? 1 : 0;
        original = coder->decodeObjectForKey("ZNRLastResourcePath");
    } else {
        name = coder->decodeObject();
        path = coder->decodeObject();
        coder->decodeValueOfObjCType("i", &local);
        original = coder->decodeObject();
    }
    // A missing original path or path is accepted and becomes empty, but an object of another
    // class is refused. The name must be present and not empty.
    auto* originalText = ns::dynamicCast<ns::String>(original.get());
    if (original && !originalText)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived original path is not text", isa()->name());
    originalPath_ = originalText ? originalText->string() : std::string();
    auto* nameText = ns::dynamicCast<ns::String>(name.get());
    if (!nameText || nameText->string().empty())
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived resource has no name", isa()->name());
    auto* pathText = ns::dynamicCast<ns::String>(path.get());
    if (path && !pathText) ns::raise(ns::NSInvalidArgumentException, "%@: the archived path is not text", isa()->name());
    name_ = nameText->string();
    path_ = pathText ? pathText->string() : std::string();
    // Load state, document link and document folder are not archived, so a decoded resource starts
    // unloaded.
    isLocal_ = local != 0;
    return ns::Ref<Object>(this);
}
