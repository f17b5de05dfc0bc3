// Reads one property-list file into objects, as a whole process, for
// bench/whole_process.py. Prints the number of top-level entries so the tree
// cannot be left out.
//
//     plist_read FILE
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plist_read FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "plist_read: cannot open %s\n", argv[1]);
        return 1;
    }
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::size_t>(in.tellg());
    in.seekg(0);
    // Not value-initialised, as a program that reads a file to parse it would.
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size));
    try {
        auto plist = ns::PropertyListSerialization::propertyListWithData({bytes.get(), size});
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
