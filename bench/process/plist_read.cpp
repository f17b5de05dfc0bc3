// Reads one property-list file into objects, as a whole process, for
// bench/whole_process.py. Prints the number of top-level entries so the tree
// cannot be left out.
//
//     plist_read FILE
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plist_read FILE\n");
        return 2;
    }
    try {
        auto plist = ns::propertyListWithContentsOfFile(argv[1]);
        if (!plist) {
            std::fprintf(stderr, "plist_read: cannot read %s\n", argv[1]);
            return 1;
        }
        std::size_t count = 0;
        if (auto* dictionary = ns::dynamicCast<ns::Dictionary>(plist.get())) count = dictionary->count();
        else if (auto* array = ns::dynamicCast<ns::Array>(plist.get())) count = array->count();
        std::printf("%zu\n", count);
    } catch (const ns::Exception& error) {
        std::fprintf(stderr, "plist_read: %s\n", error.reason().c_str());
        return 1;
    }
    return 0;
}
