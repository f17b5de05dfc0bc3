/*
 * Turns type encoding text into a tree of TypeEncoding values and tells which of them a caller can
 * pass by address. A recursive-descent parser moves one shared position through the text, with
 * arrays and structures calling back into parseOne for their inner types. Malformed text raises
 * the exception the parser was given, so no partial result reaches the caller. The size functions
 * then work on the parsed tree alone.
 */
#include "foundation/archives/TypedstreamTypes.h"

#include "foundation/runtime/Exception.h"
#include "foundation/archives/TypedstreamFormat.h"

#include <cctype>
#include <limits>

namespace ns::typedstream {

namespace {

class TypeParser {
public:
    // The parser keeps only a view, so the characters must outlive it.
    TypeParser(std::string_view text, const char* exceptionName) : text_(text), exceptionName_(exceptionName) {}

    std::vector<TypeEncoding> parseAll() {
        std::vector<TypeEncoding> types;
        while (pos_ < text_.size()) types.push_back(parseOne(0));
        if (types.empty()) fail("an empty type encoding");
        return types;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        raise(exceptionName_, "*** typedstream: %s in type encoding \"%s\"", what, std::string(text_));
    }

    // Reads one complete type and leaves pos_ just after it. The depth limit bounds the recursion,
    // which input such as a long run of "[1" would otherwise drive until the stack ran out.
    TypeEncoding parseOne(int depth) {
        if (depth > maximumTypeDepth) fail("nesting too deep");
        if (pos_ >= text_.size()) fail("a missing type");
        const std::size_t start = pos_;
        TypeEncoding type;
        const char code = text_[pos_++];
        type.code = code;
        using Kind = TypeEncoding::Kind;
        switch (code) {
        case 'c': type.kind = Kind::Char; type.width = 1; break;
        case 'C': case 'B': type.kind = Kind::Char; type.width = 1; type.isSigned = false; break;
        // Integer cases set no kind and, when signed, no flag, as they rely on the defaults in
        // TypeEncoding.
        case 's': type.width = 2; break;
        case 'S': type.width = 2; type.isSigned = false; break;
        // Both l and L stand for four bytes here, whatever the size of long on the host.
        case 'i': case 'l': type.width = 4; break;
        case 'I': case 'L': type.width = 4; type.isSigned = false; break;
        case 'q': type.width = 8; break;
        case 'Q': type.width = 8; type.isSigned = false; break;
        case 'f': type.kind = Kind::Float; break;
        case 'd': type.kind = Kind::Double; break;
        case '@': type.kind = Kind::Object; break;
        case '*': type.kind = Kind::CString; break;
        case '+': type.kind = Kind::String; break;
        case '%': case ':': type.kind = Kind::SharedString; break;
        case '#': type.kind = Kind::ClassValue; break;
        case '!': type.kind = Kind::Ignored; break;
        case '[': parseArray(type, depth); break;
        case '{': parseStruct(type, depth); break;
        default: fail("an unsupported type");
        }
        // Cut out after the nested parse, so a compound type keeps its whole text, brackets
        // included.
        type.text = std::string(text_.substr(start, pos_ - start));
        return type;
    }

    void parseArray(TypeEncoding& type, int depth) {
        type.kind = TypeEncoding::Kind::Array;
        std::size_t count = 0;
        bool digits = false;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            count = count * 10 + static_cast<std::size_t>(text_[pos_++] - '0');
            // Tested after each digit, so a long run of digits stops as soon as the count passes
            // 2147483647.
            if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) fail("an array too long");
            digits = true;
        }
        if (!digits) fail("an array without length");
        type.count = count;
        // Exactly one element type may follow the length: "[16c]" gives count 16 and one Char
        // member, while "[2ii]" fails at the second i.
        type.members.push_back(parseOne(depth + 1));
        if (pos_ >= text_.size() || text_[pos_] != ']') fail("an unterminated array");
        ++pos_;
    }

    void parseStruct(TypeEncoding& type, int depth) {
        type.kind = TypeEncoding::Kind::Struct;
        const std::size_t nameStart = pos_;
        while (pos_ < text_.size() && text_[pos_] != '=' && text_[pos_] != '}') ++pos_;
        if (pos_ >= text_.size()) fail("an unterminated structure");
        type.name = std::string(text_.substr(nameStart, pos_ - nameStart));
        // A structure may have a name alone: "{a}" and "{a=}" both parse to no members.
        if (text_[pos_] == '=') {
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] != '}') type.members.push_back(parseOne(depth + 1));
            if (pos_ >= text_.size()) fail("an unterminated structure");
        }
        ++pos_;
    }

    std::string_view text_;
    const char* exceptionName_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<TypeEncoding> parseTypes(std::string_view types, const char* exceptionName) {
    // Without a name from the caller, the text is taken to come from an archive.
    return TypeParser(types, exceptionName ? exceptionName : NSInconsistentArchiveException).parseAll();
}

std::size_t addressSize(const TypeEncoding& type, std::size_t objectSize) {
    using Kind = TypeEncoding::Kind;
    switch (type.kind) {
    case Kind::Char: return 1;
    case Kind::Integer: return static_cast<std::size_t>(type.width);
    case Kind::Float: return sizeof(float);
    case Kind::Double: return sizeof(double);
    case Kind::Object: return objectSize;
    case Kind::CString:
    case Kind::String: return sizeof(std::string);
    // Arrays and structures have no size here; isPassedByAddress handles arrays through their
    // element.
    default: return 0;
    }
}

bool isPassedByAddress(const TypeEncoding& type, std::size_t objectSize) {
    // "[4i]" passes, but "[4[2i]]" does not, nor does an array of structures, whose element size
    // is 0.
    if (type.kind == TypeEncoding::Kind::Array)
        return type.members.front().kind != TypeEncoding::Kind::Array && isPassedByAddress(type.members.front(), objectSize);
    return addressSize(type, objectSize) != 0;
}

} // namespace ns::typedstream
