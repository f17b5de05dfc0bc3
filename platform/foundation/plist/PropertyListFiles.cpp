#include "foundation/plist/PropertyListFiles.h"

#include "foundation/runtime/Exception.h"
#include "foundation/files/FileManager.h"

namespace ns {

bool writePropertyListToFile(Object* plist, std::string_view path, bool atomically, PropertyListFormat format,
                             std::string* error) {
    Ref<Data> bytes = PropertyListSerialization::dataWithPropertyList(plist, format);
    return writeToFile(bytes->span(), path, atomically, error);
}

Ref<Object> propertyListWithContentsOfFile(std::string_view path) {
    Ref<Data> bytes = FileManager::defaultManager()->contentsAtPath(path);
    if (!bytes) return nullptr;
    try {
        return PropertyListSerialization::propertyListWithData(bytes->span());
    } catch (const Exception& e) {
        raise(NSParseErrorException, "%@: %@", std::string(path), e.reason());
    }
}

} // namespace ns
