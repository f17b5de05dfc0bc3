#pragma once
// The data-source resources whose classes live in engine plug-ins (a
// database model folder, a photo library folder): reached by class name,
// since the report design framework links no plug-in. Each kind names its
// engine class, the model inspector that shows its model and how a folder
// on disk is recognised as one.
#include "QuiveraEngine/resources/ZNRResource.h"

#include <string>
#include <vector>

class KLTModel;
class ZNRDocument;

struct QVModelResourceKind {
    // The engine's resource class, e.g. "ZNRKLTEOModelResource".
    const char* resourceClassName;
    // The inspector brought forward when a resource of the kind is added.
    const char* inspectorName;
    // Whether `path` is something of this kind (a folder of the right form).
    bool (*isResourceAtPath)(const std::string& path);

    // The engine class; nil while its plug-in is not loaded.
    ZNRResource::Meta* resourceClass() const;
    // The document's first resource of the kind, or nil.
    ZNRResource* resourceOfDocument(ZNRDocument* document) const;
    // Its data model (loading as the resource does), or nil.
    KLTModel* modelOfDocument(ZNRDocument* document) const;
    // Whether the document can hold one more resource of the kind.
    bool documentAcceptsAnother(ZNRDocument* document) const;
    // Adds a resource of the file at `path`, referenced where it is, with
    // its own undo name, and brings the kind's model inspector forward. The
    // resource, or nil when the document refuses it.
    ZNRResource* addToDocument(ZNRDocument* document, const std::string& path) const;
};

// A database model folder (".eomodeld" holding its "index.eomodeld").
const QVModelResourceKind& QVDatabaseModelResourceKind();
// A photo library folder (its library file or album list inside).
const QVModelResourceKind& QVPhotoLibraryResourceKind();
// The kinds a file dropped or chosen may be, in the order they are asked.
std::vector<const QVModelResourceKind*> QVModelResourceKinds();
