#pragma once
// The music-library, address-book, database-model and photo-library data
// sources as the program has them: the engine's resource bundles and the
// data sources' own bundles loaded
// before the first test (the drag manager and the inspector and token
// managers look for their classes once), a one-page document in a page
// editor view that takes both kinds of resource, and files to drag.
#include "../../QuiveraUI/handlers/DropHandlerFixture.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "support/ScratchFolder.h"

#include <string>
#include <vector>

struct DataSourcePanes : DropHandlerFixture {
    ScratchFolder folder;

    DataSourcePanes();
    ~DataSourcePanes() override;
    // The document's window closes and everything lets go of the document.
    void closeDocument();
    static ZNRDataResource::Meta* library() { return kind("ZNRiTunesLibraryResource"); }
    static ZNRDataResource::Meta* addressBook() { return kind("ZNRAddressBookResource"); }
    static ZNRDataResource::Meta* kind(const char* name);
    // The handler of the bundle named so, as the drag manager made it.
    static QVDragOperationHandler* handlerNamed(const std::string& name);
    // The fixture music library copied to `relative` in the scratch folder.
    std::string libraryFile(const std::string& relative);
    // A vCard export copied to `relative` in the scratch folder.
    std::string vCardFile(const std::string& relative);
    // The pasteboard offers the files.
    void offerFiles(const std::vector<std::string>& paths);
    std::vector<ns::Ref<ZNRResource>> resourcesOf(ZNRDataResource::Meta* kind) const {
        return document->resourcesOfType(kind->resourceTypeKey());
    }
    // The inspector or token source validity, after the managers looked at the document.
    bool offersInspector(const std::string& name);
    bool offersTokenSource(const std::string& name);
};
