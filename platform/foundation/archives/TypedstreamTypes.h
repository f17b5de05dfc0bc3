#pragma once
// Type encodings of the typedstream format: a group of values is preceded by
// the concatenated encodings of its values ("i", "ii", "[16c]", "{_NSPoint=ff}").
// Parsing raises for encodings the format cannot hold: with
// NSInconsistentArchiveException for those read from an archive, so damaged
// archives fail cleanly, and with the name given for those a caller passed.
#include "foundation/runtime/Export.h"
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ns::typedstream {

struct NS_EXPORT TypeEncoding {
    enum class Kind {
        Char,           // c, C, B: one raw byte
        Integer,        // s, S, i, I, l, L, q, Q: a tagged integer
        Float,          // f
        Double,         // d
        Object,         // @
        CString,        // *: shared through the object table
        String,         // +: unshared, stored in place
        SharedString,   // % (atom) and : (selector)
        ClassValue,     // #
        Ignored,        // !: present in the type only, no data
        Array,          // [Nt]
        Struct,         // {name=fields}
    };
    Kind kind = Kind::Integer;
    char code = 0;          // the letter, for scalar kinds
    bool isSigned = true;   // integers and chars
    int width = 4;          // bytes of the C value for integers and chars
    std::size_t count = 0;  // elements of an array
    std::string name;       // struct name
    std::vector<TypeEncoding> members; // the element of an array, the fields of a struct
    std::string text;       // the encoding as written
};

// The byte size of a value of `type` at an address a caller gives, where an
// object ("@") takes `objectSize` bytes (a plain pointer when writing, an
// owning link when reading); 0 for kinds that cannot be passed by address.
NS_EXPORT std::size_t addressSize(const TypeEncoding& type, std::size_t objectSize);
// Whether values of `type` can be passed by address: scalars and flat arrays of them.
NS_EXPORT bool isPassedByAddress(const TypeEncoding& type, std::size_t objectSize);

// The encodings of the values of a group, in order; at least one.
NS_EXPORT std::vector<TypeEncoding> parseTypes(std::string_view types, const char* exceptionName = nullptr);

} // namespace ns::typedstream
