/*
 * Reads objects and values back from a typedstream. Each public decode call parses the types asked
 * for, and readGroup compares them with the encoding in the archive before readValue consumes the
 * data, recursing through readObject for nested objects. Value classes such as strings and
 * collections are rebuilt here, while other classes read their own contents through initWithCoder,
 * which calls back into this decoder. Objects, classes and C strings share one table numbered in
 * reading order, so even unwanted values must be read in full. Class name substitutions have to be
 * registered before the objects they affect are read.
 */
#include "foundation/archives/Unarchiver.h"

#include "foundation/values/Array.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/time/Date.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include <cstring>

namespace ns {

NS_DEFINE_CLASS_NAMED(Unarchiver, "NSUnarchiver")

const char* const NSInconsistentArchiveException = "NSArchiverArchiveInconsistency";

using typedstream::TypeEncoding;
using Kind = TypeEncoding::Kind;

namespace {

Data* requireData(Data* data) {
    if (!data) raise(NSInvalidArgumentException, "*** -[NSUnarchiver initForReadingWithData:]: nil argument");
    return data;
}

// A range that does not fit is cut to the end of the data: with 100 bytes, offset 90 and length 20
// end at 100. Comparing against the difference avoids an overflow in offset + length.
std::size_t endOfRange(const Data* data, std::size_t offset, std::size_t length) {
    if (length == Unarchiver::toEnd || length > data->length() || offset > data->length() - length)
        return data->length();
    return offset + length;
}

// Bytes that a value of `type` takes at least in the stream, so counts can be
// checked against the bytes left before anything is read or allocated.
std::size_t minimumStreamBytes(const TypeEncoding& type) {
    switch (type.kind) {
    case Kind::Ignored: return 0;
    case Kind::Array: {
        // A lower bound is enough: it only has to be zero exactly when the array has no bytes.
        return type.count == 0 ? 0 : minimumStreamBytes(type.members.front());
    }
    case Kind::Struct: {
        std::size_t total = 0;
        // "{a=ii}" gives 2, and a structure without fields gives 0.
        for (const TypeEncoding& member : type.members) total += minimumStreamBytes(member);
        return total;
    }
    default: return 1;
    }
}

// Distance between array elements in the caller's memory, where an object takes an owning
// Ref<Object>.
std::size_t loadedElementSize(const TypeEncoding& type) { return typedstream::addressSize(type, sizeof(Ref<Object>)); }

template <class T>
void store(void* address, T value) {
    // The type T decides how many bytes are written, so the caller's variable must have that
    // width. A null address drops the value.
    if (address) std::memcpy(address, &value, sizeof(T));
}

// Restores the depth when an exception unwinds too, so a failed object does not count against
// later ones.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

} // namespace

// Members are initialised in declaration order, so data_ must be declared before in_ for the null
// check to run before data->span().
Unarchiver::Unarchiver(Data* data, std::size_t offset, std::size_t length)
    : data_(requireData(data)), in_(data->span(), offset, endOfRange(data, offset, length)) {}

Ref<Unarchiver> Unarchiver::initForReadingWithData(Data* data, std::size_t offset, std::size_t length) {
    return make<Unarchiver>(data, offset, length);
}

Ref<Unarchiver> Unarchiver::unarchiverIfTypedstream(Data* data, std::size_t offset, std::size_t length) {
    // The offset is checked first because subspan has undefined behaviour for an offset past the
    // end.
    if (!data || offset > data->length()) return nullptr;
    if (!isTypedstream(data->span().subspan(offset, endOfRange(data, offset, length) - offset))) return nullptr;
    return make<Unarchiver>(data, offset, length);
}

bool Unarchiver::isTypedstream(std::span<const std::uint8_t> bytes) { return typedstream::Input::hasHeader(bytes); }

Ref<Object> Unarchiver::unarchiveObjectWithData(Data* data) {
    if (!data) return nullptr;
    // Reads only the first object; the temporary unarchiver and its table are gone afterwards.
    return make<Unarchiver>(data)->decodeObject();
}

// A class is known only once its entry has been read from the stream, so asking earlier gives
// NotFound.
int Unarchiver::versionForClassName(std::string_view className) const {
    auto found = classVersions_.find(std::string(className));
    return found != classVersions_.end() ? found->second : static_cast<int>(NotFound);
}

void Unarchiver::decodeClassNameAsClassName(std::string_view archivedName, std::string_view trueName) {
    substitutions_[std::string(archivedName)] = std::string(trueName);
}

Ref<Object> Unarchiver::decodeObject() {
    // Parsed once, as this encoding is the same for each call.
    static const std::vector<TypeEncoding> objectType = typedstream::parseTypes("@");
    Ref<Object> object;
    void* address = &object;
    readGroup("@", objectType, &address);
    return object;
}

void Unarchiver::decodeValueOfObjCType(const char* type, void* address) {
    // A null type becomes an empty encoding, which parseTypes refuses with
    // NSInvalidArgumentException.
    const std::string_view requested = type ? type : "";
    const std::vector<TypeEncoding> wanted = typedstream::parseTypes(requested, NSInvalidArgumentException);
    if (wanted.size() != 1)
        raise(NSInvalidArgumentException, "*** -[NSUnarchiver decodeValueOfObjCType:at:]: \"%s\" is not one type",
              std::string(requested));
    readGroup(requested, wanted, &address);
}

void Unarchiver::decodeValuesOfObjCTypes(const char* types, std::initializer_list<void*> addresses) {
    const std::string_view requested = types ? types : "";
    const std::vector<TypeEncoding> wanted = typedstream::parseTypes(requested, NSInvalidArgumentException);
    if (wanted.size() != addresses.size())
        raise(NSInvalidArgumentException, "*** -[NSUnarchiver decodeValuesOfObjCTypes:]: %lu values for \"%s\"",
              static_cast<unsigned long>(addresses.size()), std::string(requested));
    // The list's elements are contiguous and live until the call ends, so its start serves as the
    // address array.
    readGroup(requested, wanted, addresses.begin());
}

int Unarchiver::nextGroupHead() {
    if (in_.atEnd()) in_.fail("no more values in the archive");
    const int head = in_.readHead();
    // Stops a class's reader that asks for more than its object holds before it runs into the
    // values of the enclosing object.
    if (head == typedstream::tagEndOfObject)
        in_.fail(depth_ > 0 ? "no more values in the object being read" : "an end-of-object mark outside any object");
    return head;
}

void Unarchiver::readGroup(std::string_view requested, const std::vector<TypeEncoding>& wanted,
                           void* const* addresses) {
    // Every type is checked before the stream is touched, so a refused request leaves the position
    // unchanged.
    for (const TypeEncoding& type : wanted)
        if (!typedstream::isPassedByAddress(type, sizeof(Ref<Object>)))
            raise(NSInvalidArgumentException, "*** -[NSUnarchiver decodeValueOfObjCType:at:]: cannot decode \"%s\"",
                  type.text);
    const std::optional<std::string> archived = in_.readSharedString(nextGroupHead());
    if (!archived) in_.fail("a nil type encoding");
    // The texts must match exactly: "l" is refused where the archive has "i", although both are
    // four bytes wide.
    if (*archived != requested)
        raise(NSInconsistentArchiveException,
              "*** -[NSUnarchiver decodeValueOfObjCType:at:]: the archive holds \"%s\" where \"%s\" was asked for",
              *archived, std::string(requested));
    for (std::size_t i = 0; i < wanted.size(); ++i) readValue(wanted[i], addresses[i], nullptr);
}

// Consumes one value and delivers it to either, both or none of two places: memory at address, or
// the numbers list, which gathers numeric leaves in stream order. With both null the value is
// skipped, yet it still makes its table entries.
void Unarchiver::readValue(const TypeEncoding& type, void* address, std::vector<double>* numbers) {
    auto number = [numbers](double value) {
        if (numbers) numbers->push_back(value);
    };
    switch (type.kind) {
    case Kind::Char: {
        const std::uint8_t byte = in_.readRawByte();
        // The sign matters only for the list: byte 0xFF counts as -1 for c and 255 for C, while
        // the stored byte is the same.
        number(type.isSigned ? static_cast<std::int8_t>(byte) : byte);
        return store(address, byte);
    }
    case Kind::Integer: {
        const int head = in_.readHead();
        if (type.isSigned) {
            const std::int64_t value = in_.readSignedInteger(head);
            number(static_cast<double>(value));
            if (type.width == 2) return store(address, static_cast<std::int16_t>(value));
            if (type.width == 4) return store(address, static_cast<std::int32_t>(value));
            return store(address, value);
        }
        const std::uint64_t value = in_.readUnsignedInteger(head);
        number(static_cast<double>(value));
        if (type.width == 2) return store(address, static_cast<std::uint16_t>(value));
        if (type.width == 4) return store(address, static_cast<std::uint32_t>(value));
        return store(address, value);
    }
    case Kind::Float: {
        const double value = in_.readFloat(in_.readHead());
        number(value);
        return store(address, static_cast<float>(value));
    }
    case Kind::Double: {
        const double value = in_.readDouble(in_.readHead());
        number(value);
        return store(address, value);
    }
    case Kind::Object: {
        Ref<Object> object = readObject(in_.readHead());
        // Assigned rather than copied as bytes, so the address must hold a live Ref<Object>, whose
        // old object is released. The string cases below likewise need a live std::string.
        if (address) *static_cast<Ref<Object>*>(address) = std::move(object);
        return;
    }
    case Kind::CString: {
        std::string text = readCString(in_.readHead());
        if (address) *static_cast<std::string*>(address) = std::move(text);
        return;
    }
    case Kind::String: {
        std::optional<std::string> text = in_.readUnsharedString(in_.readHead());
        if (address) *static_cast<std::string*>(address) = text ? std::move(*text) : std::string();
        return;
    }
    case Kind::SharedString: in_.readSharedString(in_.readHead()); return;
    // The class itself is dropped, but reading it adds its entries to the table, which later
    // reference numbers count.
    case Kind::ClassValue: readClassChain(in_.readHead()); return;
    case Kind::Ignored: return;
    case Kind::Array: {
        const TypeEncoding& element = type.members.front();
        const std::size_t least = minimumStreamBytes(element);
        // Such elements consume nothing, so looping over them would be idle, and the division
        // below needs a nonzero divisor.
        if (least == 0) return;
        // With 10 bytes left and elements of at least 2 bytes, a count of 6 exceeds 5 and fails.
        // Dividing avoids the overflow that multiplying could cause.
        if (type.count > in_.remaining() / least) in_.fail("an array longer than the archive");
        // Characters have no heads and can be copied in one block, unless the list needs each of
        // them.
        if (element.kind == Kind::Char && !numbers) {
            std::vector<std::uint8_t> bytes = in_.readRawBytes(type.count);
            if (address && !bytes.empty()) std::memcpy(address, bytes.data(), bytes.size());
            return;
        }
        // The stride is 0 for elements that cannot be passed by address, but readGroup refuses
        // those, so they come here only with a null address.
        const std::size_t stride = loadedElementSize(element);
        for (std::size_t i = 0; i < type.count; ++i)
            readValue(element, address ? static_cast<std::uint8_t*>(address) + i * stride : nullptr, numbers);
        return;
    }
    case Kind::Struct:
        // Fields get no address because readGroup refuses structures; their numbers reach the
        // caller only through the list.
        for (const TypeEncoding& member : type.members) readValue(member, nullptr, numbers);
        return;
    }
}

std::string Unarchiver::readCString(int head) {
    if (head == typedstream::tagNil) return {};
    if (head == typedstream::tagNew) {
        std::optional<std::string> text = in_.readSharedString(in_.readHead());
        if (!text) in_.fail("a nil string inside a new C string");
        // The text sits in the stream's shared strings, but the C string also takes a number in
        // the object table.
        table_.push_back({TableEntry::Kind::CString, nullptr, true, 0, *text});
        return *text;
    }
    const TableEntry& entry = table_[in_.readReference(head, table_.size(), "C string")];
    // One numbering covers three kinds of entry, so a valid number can still name the wrong kind.
    if (entry.kind != TableEntry::Kind::CString) in_.fail("a C string reference to something else");
    return entry.text;
}

// Reads a class and its superclasses up to a nil or a reference to a known class. Returns the
// first class added, which is the object's own, or the referenced class if none was new. A new B,
// a new A and then nil give B; nil alone gives no value.
std::optional<std::size_t> Unarchiver::readClassChain(int head) {
    std::vector<std::size_t> added;
    while (head == typedstream::tagNew) {
        std::optional<std::string> name = in_.readSharedString(in_.readHead());
        if (!name) in_.fail("a nil class name");
        const int version = static_cast<int>(in_.readSignedInteger(in_.readHead()));
        // emplace keeps the first version seen for a name, also under the substituted name below.
        classVersions_.emplace(*name, version);
        auto substitute = substitutions_.find(*name);
        if (substitute != substitutions_.end()) classVersions_.emplace(substitute->second, version);
        // The name is moved away here, so the lookups above must come first.
        classes_.push_back({std::move(*name), version});
        // Stores an index, which stays valid when classes_ grows.
        table_.push_back({TableEntry::Kind::Class, nullptr, true, classes_.size() - 1, {}});
        added.push_back(classes_.size() - 1);
        head = in_.readHead();
    }
    // Superclasses are kept in the archive for its readers' versions only; decoding follows the class itself.
    std::optional<std::size_t> terminal;
    if (head != typedstream::tagNil) {
        const TableEntry& entry = table_[in_.readReference(head, table_.size(), "class")];
        if (entry.kind != TableEntry::Kind::Class) in_.fail("a class reference to something else");
        terminal = entry.classIndex;
    }
    return added.empty() ? terminal : std::optional<std::size_t>(added.front());
}

Ref<Object> Unarchiver::readObject(int head) {
    if (head == typedstream::tagNil) return nullptr;
    if (head != typedstream::tagNew) {
        const TableEntry& entry = table_[in_.readReference(head, table_.size(), "object")];
        if (entry.kind != TableEntry::Kind::Object) in_.fail("an object reference to something else");
        // An unfinished object can be referenced if readContents has already put its instance in
        // the table, which allows cycles. Value objects exist only after their contents are read,
        // so a cycle through one fails here.
        if (!entry.complete && !entry.object) in_.fail("a reference to an object whose reading has not finished");
        return entry.object;
    }
    if (depth_ >= typedstream::maximumObjectDepth) in_.fail("objects nested too deeply");
    DepthGuard guard(depth_);
    const std::size_t slot = table_.size();
    // The slot is taken before the class and contents are read because numbers follow the order in
    // which objects begin: an object at 0 has its new class at 1. It is kept as an index since the
    // table grows meanwhile.
    table_.push_back({TableEntry::Kind::Object, nullptr, false, 0, {}});
    const std::optional<std::size_t> classIndex = readClassChain(in_.readHead());
    if (!classIndex) in_.fail("an object without a class");
    // A copy, because reading nested objects can grow classes_ and invalidate a reference into it.
    const ArchivedClass archived = classes_[*classIndex];
    Ref<Object> object = readContents(archived, slot);
    skipRestOfObject();
    // initWithCoder or awakeAfterUsingCoder may return another object than the instance registered
    // earlier; later references get this final one.
    table_[slot].object = object;
    table_[slot].complete = true;
    return object;
}

// Also consumes the end mark, without which the next read in the enclosing object would fail on
// it.
void Unarchiver::skipRestOfObject() {
    // Values that the class's reader left (written by a later version of the class) are read and dropped.
    for (int head = in_.readHead(); head != typedstream::tagEndOfObject; head = in_.readHead()) {
        const std::optional<std::string> types = in_.readSharedString(head);
        if (!types) in_.fail("a nil type encoding");
        for (const TypeEncoding& type : typedstream::parseTypes(*types)) readValue(type, nullptr, nullptr);
    }
}

Ref<Object> Unarchiver::readContents(const ArchivedClass& archived, std::size_t slot) {
    auto substitute = substitutions_.find(archived.name);
    const std::string& name = substitute != substitutions_.end() ? substitute->second : archived.name;
    // The substituted name decides, so an archived class can be redirected to a value class or
    // away from one.
    if (typedstream::valueClassVersion(name) >= 0 && name != "NSObject") return readValueObject(name);
    Class* cls = Class::named(name);
    if (!cls) raise(NSInconsistentArchiveException, "*** class error for '%s': class not loaded", name);
    Ref<Object> instance = cls->createInstance();
    if (!instance) raise(NSInconsistentArchiveException, "*** class error for '%s': no instance can be made", name);
    if (cls == Object::classObject()) return instance; // a plain NSObject has no contents
    // Registered before initWithCoder so that a child that refers back to its parent finds it.
    table_[slot].object = instance;
    Ref<Object> object = instance->initWithCoder(this);
    // A null from initWithCoder makes the whole object null, and the awake step is skipped.
    return object ? object->awakeAfterUsingCoder(this) : nullptr;
}

std::size_t Unarchiver::readCount(const char* type) {
    std::int32_t count = 0;
    decodeValueOfObjCType(type, &count);
    // Every element takes at least one byte, so a count beyond the bytes left is damage.
    if (count < 0 || static_cast<std::uint32_t>(count) > in_.remaining())
        in_.fail("a count (" + std::to_string(count) + ") beyond the archive");
    return static_cast<std::size_t>(count);
}

Ref<Object> Unarchiver::requireObject() {
    Ref<Object> object = decodeObject();
    if (!object) in_.fail("a nil element in a collection");
    return object;
}

// Each branch must ask for the groups in the order and with the exact encodings the archive holds.
// The end mark is left to skipRestOfObject.
Ref<Object> Unarchiver::readValueObject(const std::string& name) {
    if (name == "NSString" || name == "NSMutableString") {
        std::string text;
        decodeValueOfObjCType("+", &text);
        if (name == "NSString") return make<String>(std::move(text));
        return make<MutableString>(std::move(text));
    }
    if (name == "NSNumber" || name == "NSValue") return readNumberOrValue(name == "NSNumber");
    if (name == "NSDecimalNumber") {
        std::string text;
        decodeValueOfObjCType("*", &text);
        const std::optional<Decimal> value = DecimalFromString(text);
        if (!value) in_.fail("a decimal number without digits (\"" + text + "\")");
        return DecimalNumber::decimalNumberWithDecimal(*value);
    }
    if (name == "NSDate" || name == "NSCalendarDate") {
        double interval = 0;
        decodeValueOfObjCType("d", &interval);
        if (name == "NSDate") return Date::dateWithTimeIntervalSinceReferenceDate(interval);
        // Both objects are read before either is examined, to keep the stream in step. A missing
        // or non-string format gives the default one, and a missing zone name gives no zone.
        Ref<Object> calendarFormat = decodeObject();
        Ref<Object> zoneName = decodeObject();
        auto* format = ns::dynamicCast<String>(calendarFormat.get());
        auto* zoneText = ns::dynamicCast<String>(zoneName.get());
        Ref<TimeZone> zone = zoneText ? TimeZone::timeZoneWithName(zoneText->string()) : nullptr;
        return make<CalendarDate>(interval, zone.get(), format ? format->string() : std::string(kDefaultCalendarFormat));
    }
    if (name == "NSArray" || name == "NSMutableArray") {
        const std::size_t count = readCount("i");
        auto array = make<MutableArray>();
        for (std::size_t i = 0; i < count; ++i) array->addObject(requireObject().get());
        // The immutable classes are filled through a mutable one and then copied; sets and
        // dictionaries do the same.
        if (name == "NSArray") return array->copy();
        return array;
    }
    if (name == "NSDictionary" || name == "NSMutableDictionary") {
        const std::size_t count = readCount("i");
        auto dictionary = make<MutableDictionary>();
        for (std::size_t i = 0; i < count; ++i) {
            // The key precedes its value in the stream. Separate statements fix that order, which
            // function arguments would not.
            Ref<Object> key = requireObject();
            Ref<Object> value = requireObject();
            dictionary->setObjectForKey(value.get(), key.get());
        }
        if (name == "NSDictionary") return dictionary->copy();
        return dictionary;
    }
    if (name == "NSSet" || name == "NSMutableSet") {
        // Sets have their count as "I" where arrays use "i", and readGroup would raise on the
        // other letter.
        const std::size_t count = readCount("I");
        auto set = make<MutableSet>();
        for (std::size_t i = 0; i < count; ++i) set->addObject(requireObject().get());
        if (name == "NSSet") return set->copy();
        return set;
    }
    // NSData and NSMutableData
    const std::size_t length = readCount("i");
    // Allocated only after readCount has limited the length to the bytes left.
    std::vector<std::uint8_t> bytes(length);
    // The length is part of the type, so 5 bytes must be archived as "[5c]".
    const std::string type = "[" + std::to_string(length) + "c]";
    decodeValueOfObjCType(type.c_str(), bytes.data());
    if (name == "NSData") return make<Data>(std::move(bytes));
    return make<MutableData>(std::move(bytes));
}

Ref<Object> Unarchiver::readNumberOrValue(bool isNumber) {
    std::string typeText;
    decodeValueOfObjCType("*", &typeText);
    const std::vector<TypeEncoding> types = typedstream::parseTypes(typeText);
    if (types.size() != 1) in_.fail("an NSValue of several types (\"" + typeText + "\")");
    const TypeEncoding& type = types.front();
    // The value's group is opened by hand because readGroup refuses structures, which have no
    // address form.
    const std::optional<std::string> archived = in_.readSharedString(nextGroupHead());
    if (!archived || *archived != typeText) in_.fail("an NSValue whose value does not have its type");
    std::vector<double> numbers;
    readValue(type, nullptr, &numbers);

    // Each scalar kind puts exactly one number in the list, so numbers[0] exists in these cases.
    switch (type.kind) {
    case Kind::Char:
        // A signed char of 0 or 1 comes back as a boolean; 2 comes back as an integer.
        if (type.isSigned && (numbers[0] == 0 || numbers[0] == 1)) return Number::withBool(numbers[0] != 0);
        return Number::withInt(static_cast<std::int64_t>(numbers[0]));
    case Kind::Integer:
        if (type.isSigned) return Number::withInt(static_cast<std::int64_t>(numbers[0]));
        return Number::withUnsigned(static_cast<std::uint64_t>(numbers[0]));
    case Kind::Float: return Number::withFloat(static_cast<float>(numbers[0]));
    case Kind::Double: return Number::withDouble(numbers[0]);
    default: break;
    }
    if (isNumber || type.kind != Kind::Struct) in_.fail("an NSNumber of type \"" + typeText + "\"");
    // Geometry as the platform archived it, in 32-bit ("_NS...") and 64-bit ("CG...") form.
    auto f = [&numbers](std::size_t i) { return static_cast<float>(numbers[i]); };
    const std::string& s = type.name;
    if ((s == "_NSPoint" || s == "CGPoint") && numbers.size() == 2) return Value::with(Point{f(0), f(1)});
    if ((s == "_NSSize" || s == "CGSize") && numbers.size() == 2) return Value::with(Size{f(0), f(1)});
    // Nested fields are flattened in order, so "{_NSRect={_NSPoint=ff}{_NSSize=ff}}" gives x, y,
    // width and height. The size test keeps f from indexing past the list when a known name has
    // other fields.
    if ((s == "_NSRect" || s == "CGRect") && numbers.size() == 4)
        return Value::with(Rect{{f(0), f(1)}, {f(2), f(3)}});
    if (s == "_NSRange" && numbers.size() == 2)
        return Value::with(Range{static_cast<unsigned>(numbers[0]), static_cast<unsigned>(numbers[1])});
    in_.fail("an NSValue of the unknown type \"" + typeText + "\"");
}

} // namespace ns
