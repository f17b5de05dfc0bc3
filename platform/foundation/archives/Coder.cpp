/*
 * Gives the base coder a refusing default for the keyed and sequential operations, so a concrete
 * coder overrides just those it supports. Each refusing default passes its Objective-C selector to
 * refuse, which raises and does not return. The header's inline forms, such as encodeInt and
 * decodeFloatForKey, forward to the wider operations here and so are refused with them.
 */
#include "foundation/archives/Coder.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Coder, "NSCoder")

void Coder::refuse(const char* operation) const {
    // The wording follows allowsKeyedCoding: a coder that returns false there and is sent
    // encodeBool reports that it does not support keyed coding.
    raise(NSInvalidArgumentException, "*** -[%@ %s]: this coder does not support %s coding", className(), operation,
          allowsKeyedCoding() ? "sequential" : "keyed");
}

void Coder::encodeObject(Object*, std::string_view) { refuse("encodeObject:forKey:"); }
void Coder::encodeBool(bool, std::string_view) { refuse("encodeBool:forKey:"); }
void Coder::encodeInt64(std::int64_t, std::string_view) { refuse("encodeInt64:forKey:"); }
void Coder::encodeDouble(double, std::string_view) { refuse("encodeDouble:forKey:"); }
void Coder::encodeBytes(std::span<const std::uint8_t>, std::string_view) { refuse("encodeBytes:length:forKey:"); }
bool Coder::containsValueForKey(std::string_view) const { refuse("containsValueForKey:"); }
// The defaults with a result need no return statement, because refuse is declared noreturn.
Ref<Object> Coder::decodeObjectForKey(std::string_view) { refuse("decodeObjectForKey:"); }
bool Coder::decodeBoolForKey(std::string_view) { refuse("decodeBoolForKey:"); }
std::int64_t Coder::decodeInt64ForKey(std::string_view) { refuse("decodeInt64ForKey:"); }
double Coder::decodeDoubleForKey(std::string_view) { refuse("decodeDoubleForKey:"); }
std::vector<std::uint8_t> Coder::decodeBytesForKey(std::string_view) { refuse("decodeBytesForKey:returnedLength:"); }
void Coder::encodeObject(Object*) { refuse("encodeObject:"); }
Ref<Object> Coder::decodeObject() { refuse("decodeObject"); }
void Coder::encodeValueOfObjCType(const char*, const void*) { refuse("encodeValueOfObjCType:at:"); }
void Coder::decodeValueOfObjCType(const char*, void*) { refuse("decodeValueOfObjCType:at:"); }
int Coder::versionForClassName(std::string_view) const { refuse("versionForClassName:"); }
bool Coder::isDecodingObject(const Object*) const { return false; }

} // namespace ns
