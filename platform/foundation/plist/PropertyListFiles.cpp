/*
 * Saves property lists to files and loads them back. Saving serializes the whole list before the
 * file is written. Loading lets the reader use the file's buffer, then asks whether the file
 * shrank meanwhile, which outweighs any result.
 */
#include "foundation/plist/PropertyListFiles.h"

#include "foundation/files/FileBuffer.h"
#include "foundation/files/FileManager.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/runtime/Exception.h"

namespace ns {

bool writePropertyListToFile(Object* plist, std::string_view path, bool atomically, PropertyListFormat format,
                             std::string* error) {
    Ref<Data> bytes = PropertyListSerialization::dataWithPropertyList(plist, format);
    return writeToFile(bytes->span(), path, atomically, error);
}

Ref<Object> propertyListWithContentsOfFile(std::string_view path) {
    auto buffer = FileBuffer::read(path);
    if (!buffer) return nullptr;
    Ref<Object> plist;
    try {
        plist = plist::readAnyForm(buffer->bytes(), nullptr, &*buffer);
    } catch (const Exception& e) {
        // For a shortened file the parse error is dropped here, so that the check below reports
        // the actual cause.
        if (!buffer->wasShortened()) raise(NSParseErrorException, "%@: %@", std::string(path), e.reason());
    }
    // What the reader made of the zeros in place of the lost bytes is not the file.
    if (buffer->wasShortened())
        raise(NSParseErrorException, "%@: the file was shortened while it was read", std::string(path));
    return plist;
}

} // namespace ns
