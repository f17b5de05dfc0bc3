#include "metadata/PropertyListFile.h"

#include "foundation/runtime/Exception.h"
#include "foundation/files/RegularFile.h"
#include "foundation/plist/PropertyListSerialization.h"

namespace ns {

Ref<Dictionary> dictionaryWithContentsOfFile(const std::string& path) {
    auto bytes = readRegularFile(path, {.maxSize = MaxPropertyListFileSize});
    if (!bytes) return nullptr;
    try {
        return dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(*bytes));
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace ns
