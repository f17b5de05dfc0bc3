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
class String;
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
        // Whether the kind's files are folders that File > Open offers as one
        // item each, opening a new document that references the one chosen.
        virtual bool opensAsNewDocument() const { return false; }
        // Where an open panel for new resources starts (the home folder).
        virtual std::string defaultResourceDirectory() const;
        virtual std::vector<std::string> defaultResourceFilenames() const { return {}; }
        // Classes other libraries supply by name; none here.
        virtual std::string reportGroupClassName() const { return {}; }
        virtual std::string resourceEditorClassName() const { return {}; }
        // The forms callers by name get: an array of strings; nil for no name.
        ns::Ref<ns::Array> resourceFileTypesArray() const;
        ns::Ref<ns::String> resourceEditorClassNameOrNil() const;
        ns::Ref<ns::String> reportGroupClassNameOrNil() const;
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
    // The referenced file ("~/..." counts from the home folder), or "" for a
    // local copy, which lies where the document keeps it.
    const std::string& resourcePath() const { return path_; }
    virtual void setResourcePath(std::string path) { path_ = std::move(path); }
    // The user chose a new path: set, then read again when the contents were
    // loaded or their load had failed. Answers whether the resource is usable.
    bool updateResourcePath(std::string path);
    bool isLocal() const { return isLocal_; }
    void setIsLocal(bool flag) { isLocal_ = flag; }
    // The file the resource was made from, kept while it is local so that it
    // can be referenced again or updated from it.
    const std::string& lastResourcePath() const { return originalPath_; }

    // Where the contents are read from now: a local copy's place in the
    // document, else the referenced path with "~" expanded.
    std::string resolvedResourcePath() const;
    // Where the document keeps a local copy: the folder it set, then the name;
    // "" for a referenced resource or before the document set a folder.
    std::string resourceDocumentPath() const;
    void setResourceDocumentDirectory(std::string folder) { documentDirectory_ = std::move(folder); }
    bool resourcePathIsAbsolute() const { return !path_.empty() && path_.front() == '/'; }
    bool canMakeResourcePathRelativeToHomeDirectory() const;
    bool canMakeResourcePathAbsolute() const { return !isLocal_ && path_.starts_with("~"); }
    // The path changes below record an undo step in the document's undo
    // manager (when there is one) and do nothing when they cannot apply.
    void makeResourcePathRelativeToHomeDirectory();
    void makeResourcePathAbsolute();
    // Locality: a local resource keeps its own copy of the contents, a
    // referenced one reads the file. False, changing nothing, with a reason,
    // when the switch cannot be made (no original file to reference).
    virtual bool makeLocal(std::string* error = nullptr);
    virtual bool makeReferenced(std::string* error = nullptr);
    // A local resource forgets the file it came from.
    void forgetOriginalPath();
    // The document's undo manager, asked by name (nil without a document).
    ns::Ref<ns::Object> undoManager() const;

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
    // Keyed: "ZNRResourceName", "ZNRResourcePath", "ZNRResourceIsLocal",
    // "ZNRLastResourcePath"; sequential: the name and path as strings, the
    // flag as an int, the original path as a string.
    NS_CODING_SUPPORTED

protected:
    ZNRResource() = default;
    ZNRResource(std::string name, std::string path, bool isLocal)
        : name_(std::move(name)), path_(std::move(path)), isLocal_(isLocal) {}

    // The kind's own reading; false with a reason for the user. An
    // ns::Exception it raises marks the load failed and reaches the caller.
    virtual bool loadContents(std::string* error);
    // For kinds that replace their contents outside `load` (read from
    // given data): the outcome, as `load` records it.
    void recordLoadOutcome(bool loaded, const std::string& error = {});
    virtual void unloadContents() {}
    // Sets locality, path and original path, recording the way back as one undo step.
    void changeLocation(bool isLocal, std::string path, std::string originalPath);
    void setLastResourcePath(std::string path) { originalPath_ = std::move(path); }

private:
    // Undoing a change of locality goes through the kind's own switch, so that
    // it takes or drops its copy again.
    void restoreLocation(bool isLocal, std::string path, std::string originalPath);

    std::string name_;
    std::string path_;
    bool isLocal_ = false;
    std::string originalPath_;
    std::string documentDirectory_;
    ns::Weak<ns::Object> document_;
    bool loaded_ = false;
    bool loadFailed_ = false;
    std::string loadError_;
};
