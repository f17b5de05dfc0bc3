/*
 * Evaluates a leaf by reading its key path from the evaluated object, with a short cut for plain
 * dictionaries. Setting the path decides whether the short cut may apply; evaluation then checks
 * the object's class and either reads the entry directly or falls back to general key-path lookup.
 * The direct read remembers the position of the last hit and verifies the key there before
 * trusting it. Copying and decoding both go through the setter, so the derived state always
 * matches the path.
 */
#include "QVKExpression/KLTKeyPathValueExpression.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <cstdint>
#include <cstring>
#include <utility>

NS_DEFINE_CLASS(KLTKeyPathValueExpression)

void KLTKeyPathValueExpression::describeClass(ns::ClassBuilder<KLTKeyPathValueExpression>& b) {
    b.version(1);
    NS_METHODS(b, setKeyPath);
}

using namespace ns;

void KLTKeyPathValueExpression::setKeyPath(std::string keyPath) {
    // The path and its two derived fields change together: "price" counts as a single key, while
    // "owner.name" and "@count" do not. The remembered position belongs to the old key, so it
    // starts again at 0.
    keyPath_ = std::move(keyPath);
    // Dictionaries answer "@..." keys and dotted paths otherwise than entries.
    isSingleKey_ = keyPath_.find('.') == std::string::npos && !keyPath_.starts_with("@");
    lastEntry_ = 0;
}

Ref<Object> KLTKeyPathValueExpression::copy() const {
    // Created through the runtime class, so a subclass copies as itself; the copy starts with its
    // own position hint.
    auto copy = dynamicCast<KLTKeyPathValueExpression>(const_cast<Class*>(isa())->createInstance());
    copy->setKeyPath(keyPath_);
    return copy;
}

void KLTKeyPathValueExpression::encodeWithCoder(Coder* coder) const {
    super::encodeWithCoder(coder);
    encodeClassMark(coder, "KLTKeyPathValueExpression");
    Ref<String> keyPath = String::with(keyPath_);
    if (coder->allowsKeyedCoding())
        coder->encodeObject(keyPath.get(), "KLT.keyPath");
    else
        coder->encodeObject(keyPath.get());
}

Ref<Object> KLTKeyPathValueExpression::initWithCoder(Coder* coder) {
    super::initWithCoder(coder);
    Ref<Object> keyPath =
        coder->allowsKeyedCoding() ? coder->decodeObjectForKey("KLT.keyPath") : coder->decodeObject();
    auto* text = ns::dynamicCast<String>(keyPath.get());
    // A missing or non-string value becomes an empty path, replacing the "description" set by the
    // default constructor.
    setKeyPath(text ? text->string() : std::string());
    return this;
}

namespace {

// The dictionary when `object` is one whose entries a leaf reads directly:
// only the dictionary classes themselves, since a subclass may answer keys its own way.
const Dictionary* directDictionary(Object* object) {
    static const std::pair<Class*, Class*> dictionaryClasses{Dictionary::classObject(),
                                                             MutableDictionary::classObject()};
    // The caller has already ruled out a nil object; isa() is read here without a check.
    Class* cls = object->isa();
    return cls == dictionaryClasses.first || cls == dictionaryClasses.second ? static_cast<const Dictionary*>(object)
                                                                             : nullptr;
}

// Whether two texts of `size` bytes are equal: keys are short, and comparing
// the first and the last eight (or four) bytes, overlapping, is cheaper than a call.
bool sameBytes(const char* a, const char* b, std::size_t size) {
    const auto load = [](const char* p, auto word) {
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    // For 11 bytes the two loads cover bytes 0 to 7 and 3 to 10, so every byte is compared and
    // none beyond the end is read. Under 8 bytes the second load would start before the text.
    if (size >= 8 && size <= 16)
        return load(a, std::uint64_t{}) == load(b, std::uint64_t{}) &&
               load(a + size - 8, std::uint64_t{}) == load(b + size - 8, std::uint64_t{});
    // The same with four-byte words: for 5 bytes, 0 to 3 and 1 to 4. Shorter and longer texts go
    // to memcmp.
    if (size >= 4 && size < 8)
        return load(a, std::uint32_t{}) == load(b, std::uint32_t{}) &&
               load(a + size - 4, std::uint32_t{}) == load(b + size - 4, std::uint32_t{});
    return std::memcmp(a, b, size) == 0;
}

Object* entryValue(const Dictionary* dictionary, const std::string& key, std::size_t& lastEntry) {
    const auto& entries = dictionary->entries();
    // The position may come from a larger dictionary, hence the range check. It is only a hint: a
    // different key there costs a normal lookup, not a wrong answer. If "price" was found at
    // position 1, the next record is tried at 1 first.
    if (lastEntry < entries.size()) {
        const auto& [entryKey, value] = entries[lastEntry];
        const std::string* text = entryKey->textIfString();
        if (text && text->size() == key.size() && sameBytes(text->data(), key.data(), key.size())) return value.get();
    }
    Object* value = dictionary->objectForKey(std::string_view(key));
    if (!value) return nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The cheap pointer test comes first, but two keys can hold the same value object, so the
        // key must match as well before the position is kept.
        if (entries[i].second.get() == value && ObjectKeyEqual{}(entries[i].first.get(), key)) {
            lastEntry = i;
            break;
        }
    }
    return value;
}

} // namespace

Ref<Object> KLTKeyPathValueExpression::expressionValueWithObject(Object* object, const Dictionary*) const {
    if (!object) return nullptr;
    if (const Dictionary* dictionary = isSingleKey_ ? directDictionary(object) : nullptr)
        return entryValue(dictionary, keyPath_, lastEntry_);
    return object->valueForKeyPath(keyPath_);
}

KLTExpressionOperand KLTKeyPathValueExpression::operandWithObject(Object* object, const Dictionary*) const {
    if (!object) return {};
    const Dictionary* dictionary = isSingleKey_ ? directDictionary(object) : nullptr;
    if (!dictionary) return KLTExpressionOperand(object->valueForKeyPath(keyPath_));
    Object* value = entryValue(dictionary, keyPath_, lastEntry_);
    static Class* const decimalClass = DecimalNumber::classObject();
    // Nil and other classes, including subclasses of the decimal number, stay objects; only the
    // exact class is unpacked, which spares the arithmetic above a conversion.
    if (value && value->isa() == decimalClass)
        return KLTExpressionOperand::withDecimal(static_cast<const DecimalNumber*>(value)->decimalValue());
    return KLTExpressionOperand(Ref<Object>(value));
}

void KLTKeyPathValueExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    dictionary->setObjectForKey(String::with(keyPath_).get(), "keyPath");
}
