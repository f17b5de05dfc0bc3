/*
 * Decides whether dragged paths are an address book: either one file judged by type and name, or
 * one folder judged by what lies in it. Both tests take their file types from the address book
 * data source and answer false when it has none. The category at the end offers the three handler
 * tests by selector name, while the folder scan stays a plain function.
 */
#include "QVDragOperationHandler+AddressBookAdditions.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "foundation/runtime/Category.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include <strings.h>

using namespace ns;

bool QVDragOperationHandlerFilenamesAreAddressBookFileTypes(const QVDragOperationHandler* handler,
                                                           const std::vector<std::string>& filenames) {
    const std::vector<std::string>* types = QVAddressBookDataSource().resourceFileTypes();
    return handler && types && !filenames.empty() && handler->filenamesAreFilesOfTypes(filenames, *types);
}

bool QVDragOperationHandlerIsAddressBookFile(const QVDragOperationHandler* handler,
                                            const std::vector<std::string>& filenames) {
    // The size test comes first, so front() is reached only with exactly one path. The name
    // comparison is case-sensitive: "AddressBook.vcf" has the stem "AddressBook" and passes it,
    // "addressbook.vcf" does not.
    return filenames.size() == 1 && QVDragOperationHandlerFilenamesAreAddressBookFileTypes(handler, filenames) &&
           std::filesystem::path(filenames.front()).stem() == "AddressBook";
}

bool QVAddressBookFolderHoldsCards(const std::string& folder) {
    const std::vector<std::string>* types = QVAddressBookDataSource().resourceFileTypes();
    std::error_code error;
    // A path that is missing or is a plain file ends here; the error code overload reports a
    // failed lookup as false instead of throwing.
    if (!types || !std::filesystem::is_directory(folder, error)) return false;
    // Only direct entries count; a card inside a subfolder does not make the folder an address
    // book.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        // A folder named like a card, or a file without an extension, is passed over.
        if (extension.empty() || !entry.is_regular_file(error)) continue;
        // extension() keeps the dot, so ".VCF" becomes "VCF", which then matches a type "vcf"
        // because case is ignored.
        extension.erase(0, 1);
        for (const std::string& type : *types)
            if (strcasecmp(type.c_str(), extension.c_str()) == 0) return true;
    }
    return false;
}

bool QVDragOperationHandlerIsAddressBookFolder(const QVDragOperationHandler* handler,
                                              const std::vector<std::string>& filenames) {
    return handler && filenames.size() == 1 && QVAddressBookFolderHoldsCards(filenames.front());
}

NS_DEFINE_CATEGORY(QVRegisterDragOperationHandlerAddressBookAdditions) {
    Category<QVDragOperationHandler>()
        .method("filenamesAreAddressBookFileTypes:", &QVDragOperationHandlerFilenamesAreAddressBookFileTypes)
        .method("isAddressBookFile:", &QVDragOperationHandlerIsAddressBookFile)
        .method("isAddressBookFolder:", &QVDragOperationHandlerIsAddressBookFolder);
}
