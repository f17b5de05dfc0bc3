#include "foundation/plist/PropertyListFiles.h"

#include "foundation/runtime/Exception.h"
#include "foundation/files/FileBuffer.h"
#include "foundation/files/FileManager.h"
#include "foundation/plist/PropertyListInternal.h"

namespace ns {

bool writePropertyListToFile(Object* plist, std::string_view path, bool atomically, PropertyListFormat format,
                             std::string* error) {
    Ref<Data> bytes = PropertyListSerialization::dataWithPropertyList(plist, format);
    return writeToFile(bytes->span(), path, atomically, error);
}

Ref<Object> propertyListWithContentsOfFile(std::string_view path) {
    auto buffer = FileBuffer::read(path);
    if (!buffer) return nullptr;
    try {
        return plist::readAnyForm(buffer->bytes(), nullptr, &*buffer);
    } catch (const Exception& e) {
        raise(NSParseErrorException, "%@: %@", std::string(path), e.reason());
    }
}

} // namespace ns
