#pragma once
// A data source whose records are read from a file that a document attaches
// as a resource of an engine class (a music library, an address book): what
// its plug-in's principal class, drop handler, model inspector and token
// sources share. The plug-in never links the engine class: it is found by
// its name, so one plug-in serves whichever bundle provides it. A plug-in
// describes its source once (a function answering one static instance) and
// asks it for the class, the document's resource and model, the picture and
// the attaching of a dropped file. docs/recipe-data-source.md shows a new
// source built on it.
#include "QuiveraEngineDataResources/ZNRDataResource.h"

#include "appkit/Image.h"
#include "foundation/values/Geometry.h"

#include <optional>
#include <string>
#include <vector>

class KLTModel;
class ZNRDocument;
class ZNRResource;

class NS_EXPORT QVFileDataSource {
public:
    struct Description {
        // The engine's resource class, looked up by this name.
        std::string resourceClassName;
        // The application whose icon stands for the source, and the icon's
        // name when the application's bundle names none.
        std::string applicationName;
        std::string applicationIconName;
        // The inspector brought forward when a file is attached.
        std::string modelInspectorName;
        // Attached by reference to the original file (resourceWithName:ofType:create:referenceOriginal:).
        bool referencesOriginal = false;
    };
    explicit QVFileDataSource(Description description) : description_(std::move(description)) {}
    QVFileDataSource(const QVFileDataSource&) = delete;
    QVFileDataSource& operator=(const QVFileDataSource&) = delete;

    const Description& description() const { return description_; }
    // Nil while no loaded bundle provides it.
    ZNRDataResource::Meta* resourceClass() const;
    // The document's resource of the class; nil for none or no document.
    ZNRResource* resourceOfDocument(ZNRDocument* document) const;
    KLTModel* modelOfDocument(ZNRDocument* document) const;
    std::string reportGroupClassName() const;
    // The class's file extensions, asked once the class is there and kept; nil before.
    const std::vector<std::string>* resourceFileTypes() const;

    // The application's icon, looked for once (also when that finds
    // nothing); nil when the application is not installed.
    ns::Image* applicationImage() const;
    // A copy of that icon at `size`, or nil.
    ns::Ref<ns::Image> applicationImageOfSize(ns::Size size) const;

    // Attaches the file at `path` to the document as the source's resource,
    // names the undo step `actionName`, and brings the inspector panel
    // forward showing the model inspector. The resource; nil when the
    // document does not take the class (or it is not loaded).
    ZNRResource* attachFile(ZNRDocument* document, const std::string& path,
                            const std::string& actionName) const;

private:
    Description description_;
    mutable std::optional<ns::Ref<ns::Image>> applicationImage_;
    mutable std::optional<std::vector<std::string>> resourceFileTypes_;
};
