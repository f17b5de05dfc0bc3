#pragma once
// Something a document uses that lives outside its graphics: an image, a data
// model, a data source. A resource has a name unique among the document's
// resources of its type, and either a file it references (`isLocal` NO) or a
// copy kept inside the document package (`isLocal` YES). The document keeps
// the resource table and the package's storage; a resource loads its contents
// on demand and says clearly why when it cannot.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"

#include <string>
#include <vector>

namespace ns {
class Array;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT ZNRResource : public ns::Object {
    NS_OBJECT(ZNRResource, ns::Object)
    struct Meta : ns::Object::Meta {
        // The kind's name for the user. Out of line, so the metaclass's type
        // information lives once, in the engine.
        virtual std::string displayName() const;
        // The key of the document's resource table for this kind (the class's name).
        virtual std::string resourceTypeKey() const;
        virtual bool allowsMultiple() const { return true; }
        // File name extensions a resource of this kind can be made from.
        virtual std::vector<std::string> resourceFileTypes() const { return {}; }
        // Where an open panel for new resources starts (the home folder).
        virtual std::string defaultResourceDirectory() const;
        virtual std::vector<std::string> defaultResourceFilenames() const { return {}; }
        // Classes other libraries supply by name; none here.
        virtual std::string reportGroupClassName() const { return {}; }
        virtual std::string resourceEditorClassName() const { return {}; }
        // resourceFileTypes as an array of strings, for callers by name.
        ns::Ref<ns::Array> resourceFileTypesArray() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRResource>& b);

    // Every loaded kind of resource, superclasses first (this class excluded).
    static std::vector<ns::Class*> resourceClasses();

    // `initWithResourceName:path:isLocal:` for a resource made by its class object.
    ZNRResource* initWithResourceNamePathIsLocal(std::string name, std::string path, bool isLocal);

    const std::string& resourceName() const { return name_; }
    const std::string& name() const { return name_; }
    // Renaming is the document's (it keeps names unique).
    void setName(std::string name) { name_ = std::move(name); }
    // The referenced file, or where the local copy lies in the package ("" while it lies nowhere).
    const std::string& resourcePath() const { return path_; }
    void setResourcePath(std::string path) { path_ = std::move(path); }
    // A new path, and the contents read again from it.
    bool updateResourcePath(std::string path);
    bool isLocal() const { return isLocal_; }
    void setIsLocal(bool flag) { isLocal_ = flag; }

    // The document holding the resource (a weak link; the document sets it).
    ns::Object* document() const { return document_.get(); }
    void setDocument(ns::Object* document) { document_ = document; }

    bool isLoaded() const { return loaded_; }
    bool loadAttemptFailed() const { return loadFailed_; }
    // Why the last load failed, for the user; empty after a success.
    const std::string& loadError() const { return loadError_; }
    // Reads the contents unless loaded; false, with the reason in loadError,
    // when they cannot be read. A failed attempt is not repeated until
    // `reload` or a new path.
    bool load();
    void unload();
    bool reload();

    std::string localizedNameForUndo() const { return name_; }
    std::string nameForUndo() const { return name_; }
    // By name, ignoring case, then exactly (NSComparisonResult values).
    int compare(const ZNRResource* other) const;

    std::string description() const override;
    // Keyed: "ZNRResourceName", "ZNRResourcePath", "ZNRResourceIsLocal";
    // sequential: the name and path as strings, then the flag as an int.
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<Object> initWithCoder(ns::Coder* coder) override;

protected:
    ZNRResource() = default;
    ZNRResource(std::string name, std::string path, bool isLocal)
        : name_(std::move(name)), path_(std::move(path)), isLocal_(isLocal) {}

    // The kind's own reading; false with a reason for the user.
    virtual bool loadContents(std::string* error);
    virtual void unloadContents() {}

private:
    std::string name_;
    std::string path_;
    bool isLocal_ = false;
    ns::Weak<ns::Object> document_;
    bool loaded_ = false;
    bool loadFailed_ = false;
    std::string loadError_;
};
