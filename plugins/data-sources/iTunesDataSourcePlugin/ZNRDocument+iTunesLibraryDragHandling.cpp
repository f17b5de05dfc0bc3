#include "ZNRDocument+iTunesLibraryDragHandling.h"

#include "QViTunesPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runtime/Category.h"

using namespace ns;

ZNRResource* ZNRDocumentDepositDraggediTunesLibraryFilename(ZNRDocument* document, const std::string& path) {
    ZNRDataResource::Meta* cls = QViTunesLibraryResourceClass();
    if (!document || !cls) return nullptr;
    ZNRResource* resource = document->resourceWithNameOfTypeCreate(path, cls->resourceTypeKey(), true);
    if (!resource) return nullptr;
    if (UndoManager* undo = document->undoManager())
        KLTSetActionNameWithFormat(undo, QViTunesString("add %@ to document"), cls->displayName());
    QVInspectorManager* inspectors = QVInspectorManager::sharedInspectorManager();
    inspectors->orderFrontInspectorPanelAndMakeKey(true);
    inspectors->selectInspectorNamed("iTunes Model Inspector");
    return resource;
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentiTunesLibraryDragHandling) {
    Category<ZNRDocument>().method("depositDraggediTunesLibraryFilename:",
                                   +[](ZNRDocument* self, const std::string& path) {
                                       ZNRDocumentDepositDraggediTunesLibraryFilename(self, path);
                                   });
}
