#include "QVDragOperationHandler+AddressBookAdditions.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraUI/inspection/drop-handlers/QVDragOperationHandler.h"

#include "foundation/runtime/Category.h"

#include <filesystem>
#include <optional>

using namespace ns;

bool QVDragOperationHandlerFilenamesAreAddressBookFileTypes(const QVDragOperationHandler* handler,
                                                           const std::vector<std::string>& filenames) {
    // Kept for the process once the engine's class is there to ask.
    static std::optional<std::vector<std::string>> types;
    if (!types)
        if (ZNRDataResource::Meta* cls = QVAddressBookResourceClass()) types = cls->resourceFileTypes();
    return handler && types && !filenames.empty() && handler->filenamesAreFilesOfTypes(filenames, *types);
}

bool QVDragOperationHandlerIsAddressBookFile(const QVDragOperationHandler* handler,
                                            const std::vector<std::string>& filenames) {
    return filenames.size() == 1 && QVDragOperationHandlerFilenamesAreAddressBookFileTypes(handler, filenames) &&
           std::filesystem::path(filenames.front()).stem() == "AddressBook";
}

NS_DEFINE_CATEGORY(QVRegisterDragOperationHandlerAddressBookAdditions) {
    Category<QVDragOperationHandler>()
        .method("filenamesAreAddressBookFileTypes:", &QVDragOperationHandlerFilenamesAreAddressBookFileTypes)
        .method("isAddressBookFile:", &QVDragOperationHandlerIsAddressBookFile);
}
