#pragma once
// Constants of the typedstream format shared by ns::Archiver and
// ns::Unarchiver, and the class chains under which the platform archived its
// own value classes (their runtime classes here have other superclasses and
// versions, but an archive must read the same on either side).
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <string_view>

namespace ns {
// Raised for damaged archives; the platform's name for it.
extern NS_EXPORT const char* const NSInconsistentArchiveException; // "NSArchiverArchiveInconsistency"
} // namespace ns

namespace ns::typedstream {

enum class ByteOrder { LittleEndian, BigEndian };

inline constexpr std::uint8_t streamerVersion = 4;
// The signature names the byte order of every multi-byte value that follows.
inline constexpr std::string_view littleEndianSignature = "streamtyped";
inline constexpr std::string_view bigEndianSignature = "typedstream";
inline constexpr int systemVersion = 1000;

// Head bytes from -128 to -111 are tags; any other head byte is a literal
// small integer, or a reference number when a string, class or object is expected.
inline constexpr int tagInteger2 = -127;
inline constexpr int tagInteger4 = -126;
inline constexpr int tagFloatingPoint = -125;
inline constexpr int tagNew = -124;
inline constexpr int tagNil = -123;
inline constexpr int tagEndOfObject = -122;
inline constexpr int firstTag = -128;
inline constexpr int lastTag = -111;
// Reference number of the first entry of a reference table; index i is written as i + firstReference.
inline constexpr int firstReference = lastTag + 1;

constexpr bool isTag(int head) { return head >= firstTag && head <= lastTag; }

// One link of an archived class chain: the name and version written for it
// and the next link towards the root (nullptr after NSObject).
struct NS_EXPORT ArchivedClassLink {
    std::string_view name;
    int version;
    const ArchivedClassLink* superclass;
};

inline constexpr ArchivedClassLink nsObjectLink{"NSObject", 0, nullptr};
inline constexpr ArchivedClassLink nsStringLink{"NSString", 1, &nsObjectLink};
inline constexpr ArchivedClassLink nsMutableStringLink{"NSMutableString", 1, &nsStringLink};
inline constexpr ArchivedClassLink nsValueLink{"NSValue", 0, &nsObjectLink};
inline constexpr ArchivedClassLink nsNumberLink{"NSNumber", 0, &nsValueLink};
inline constexpr ArchivedClassLink nsArrayLink{"NSArray", 0, &nsObjectLink};
inline constexpr ArchivedClassLink nsMutableArrayLink{"NSMutableArray", 0, &nsArrayLink};
inline constexpr ArchivedClassLink nsDictionaryLink{"NSDictionary", 0, &nsObjectLink};
inline constexpr ArchivedClassLink nsMutableDictionaryLink{"NSMutableDictionary", 0, &nsDictionaryLink};
inline constexpr ArchivedClassLink nsSetLink{"NSSet", 0, &nsObjectLink};
inline constexpr ArchivedClassLink nsMutableSetLink{"NSMutableSet", 0, &nsSetLink};
inline constexpr ArchivedClassLink nsDataLink{"NSData", 0, &nsObjectLink};
inline constexpr ArchivedClassLink nsMutableDataLink{"NSMutableData", 0, &nsDataLink};
inline constexpr ArchivedClassLink nsDecimalNumberLink{"NSDecimalNumber", 0, &nsNumberLink};
inline constexpr ArchivedClassLink nsDateLink{"NSDate", 0, &nsObjectLink};
inline constexpr ArchivedClassLink nsCalendarDateLink{"NSCalendarDate", 1, &nsDateLink};

// The archived version of one of the chains above by class name, or -1.
constexpr int valueClassVersion(std::string_view name) {
    for (const ArchivedClassLink* link :
         {&nsObjectLink, &nsStringLink, &nsMutableStringLink, &nsValueLink, &nsNumberLink, &nsArrayLink,
          &nsMutableArrayLink, &nsDictionaryLink, &nsMutableDictionaryLink, &nsSetLink, &nsMutableSetLink,
          &nsDataLink, &nsMutableDataLink, &nsDecimalNumberLink, &nsDateLink, &nsCalendarDateLink})
        if (link->name == name) return link->version;
    return -1;
}

// Bounds that keep damaged or hostile archives from exhausting the stack.
inline constexpr int maximumObjectDepth = 256;
inline constexpr int maximumTypeDepth = 16;

} // namespace ns::typedstream
