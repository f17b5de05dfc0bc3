#include "QuiveraEngine/resources/ZNRResource.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <cstdlib>

#include <strings.h>

NS_DEFINE_CLASS(ZNRResource)

void ZNRResource::describeClass(ns::ClassBuilder<ZNRResource>& b) {
    NS_METHODS(b, Meta::displayName, Meta::resourceTypeKey, Meta::allowsMultiple, Meta::defaultResourceDirectory,
               resourceName, name, isLoaded, loadAttemptFailed, load, unload, reload, localizedNameForUndo,
               nameForUndo, compare, isLocal, resourcePath, updateResourcePath)
        .classMethod("resourceClasses", +[] { return ZNRResource::resourceClasses(); })
        .classMethod("resourceFileTypes", &Meta::resourceFileTypesArray)
        .method("resourceTypeKey",
                +[](const ZNRResource* self) { return ns::metaclassCast<ZNRResource>(self->isa())->resourceTypeKey(); })
        .method("initWithResourceName:path:isLocal:", &ZNRResource::initWithResourceNamePathIsLocal)
        .method("setResourcePath:", &ZNRResource::setResourcePath)
        .method("setIsLocal:", &ZNRResource::setIsLocal)
        .method("document", &ZNRResource::document)
        .method("setDocument:", &ZNRResource::setDocument);
}

std::string ZNRResource::Meta::displayName() const { return QuiveraEngineLocalizedString("Resource", "Resource"); }

std::string ZNRResource::Meta::resourceTypeKey() const { return name(); }

ns::Ref<ns::Array> ZNRResource::Meta::resourceFileTypesArray() const { return ns::Array::withStrings(resourceFileTypes()); }

std::string ZNRResource::Meta::defaultResourceDirectory() const {
    // The home the process runs with (tests redirect it).
    for (const char* variable : {"QUIVERA_HOME", "HOME"})
        if (const char* home = std::getenv(variable); home && *home) return home;
    return "/";
}

std::vector<ns::Class*> ZNRResource::resourceClasses() { return ns::Class::subclassesOf(classObject()); }

ZNRResource* ZNRResource::initWithResourceNamePathIsLocal(std::string name, std::string path, bool isLocal) {
    name_ = std::move(name);
    path_ = std::move(path);
    isLocal_ = isLocal;
    return this;
}

bool ZNRResource::load() {
    if (loaded_) return true;
    if (loadFailed_) return false;
    std::string error;
    if (loadContents(&error)) {
        loaded_ = true;
        loadError_.clear();
        return true;
    }
    loadFailed_ = true;
    loadError_ = error.empty() ? "The resource \xE2\x80\x9C" + name_ + "\xE2\x80\x9D could not be loaded." : error;
    return false;
}

void ZNRResource::unload() {
    if (loaded_) unloadContents();
    loaded_ = false;
}

bool ZNRResource::reload() {
    unload();
    loadFailed_ = false;
    return load();
}

bool ZNRResource::updateResourcePath(std::string path) {
    path_ = std::move(path);
    return reload();
}

bool ZNRResource::loadContents(std::string*) { return true; }

int ZNRResource::compare(const ZNRResource* other) const {
    if (!other) return 1;
    int order = strcasecmp(name_.c_str(), other->name_.c_str());
    if (order == 0) order = name_.compare(other->name_);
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
        return;
    }
    coder->encodeObject(ns::String::with(name_).get());
    coder->encodeObject(ns::String::with(path_).get());
    int local = isLocal_ ? 1 : 0;
    coder->encodeValueOfObjCType("i", &local);
}

ns::Ref<ns::Object> ZNRResource::initWithCoder(ns::Coder* coder) {
    ns::Ref<ns::Object> name, path;
    int local = 0;
    if (coder->allowsKeyedCoding()) {
        name = coder->decodeObjectForKey("ZNRResourceName");
        path = coder->decodeObjectForKey("ZNRResourcePath");
        local = coder->decodeBoolForKey("ZNRResourceIsLocal") ? 1 : 0;
    } else {
        name = coder->decodeObject();
        path = coder->decodeObject();
        coder->decodeValueOfObjCType("i", &local);
    }
    auto* nameText = ns::dynamicCast<ns::String>(name.get());
    if (!nameText || nameText->string().empty())
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived resource has no name", isa()->name());
    auto* pathText = ns::dynamicCast<ns::String>(path.get());
    if (path && !pathText) ns::raise(ns::NSInvalidArgumentException, "%@: the archived path is not text", isa()->name());
    name_ = nameText->string();
    path_ = pathText ? pathText->string() : std::string();
    isLocal_ = local != 0;
    return ns::Ref<Object>(this);
}
