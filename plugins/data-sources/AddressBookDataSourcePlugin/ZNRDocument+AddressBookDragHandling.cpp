#include "ZNRDocument+AddressBookDragHandling.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"

using namespace ns;

ZNRResource* ZNRDocumentDepositDraggedAddressBookFilename(ZNRDocument* document, const std::string& path) {
    ZNRDataResource::Meta* cls = QVAddressBookResourceClass();
    if (!document || !cls) return nullptr;
    ZNRResource* resource = document->resourceWithNameOfTypeCreate(path, cls->resourceTypeKey(), true, true);
    if (!resource) return nullptr;
    if (UndoManager* undo = document->undoManager()) undo->setActionName("add Address Book to document");
    QVInspectorManager* inspectors = QVInspectorManager::sharedInspectorManager();
    inspectors->orderFrontInspectorPanelAndMakeKey(true);
    inspectors->selectInspectorNamed("Address Book Model Inspector");
    return resource;
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentAddressBookDragHandling) {
    Category<ZNRDocument>().method("depositDraggedAddressBookFilename:",
                                   +[](ZNRDocument* self, const std::string& path) {
                                       ZNRDocumentDepositDraggedAddressBookFilename(self, path);
                                   });
}
