#include "QVKExpression/KLTKeyPathValueExpression.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(KLTKeyPathValueExpression)

void KLTKeyPathValueExpression::describeClass(ns::ClassBuilder<KLTKeyPathValueExpression>& b) {
    b.version(1);
    NS_METHODS(b, setKeyPath);
}

using namespace ns;

void KLTKeyPathValueExpression::setKeyPath(std::string keyPath) {
    keyPath_ = std::move(keyPath);
    // Dictionaries answer "@..." keys and dotted paths otherwise than entries.
    isSingleKey_ = keyPath_.find('.') == std::string::npos && !keyPath_.starts_with("@");
    lastEntry_ = 0;
}

Ref<Object> KLTKeyPathValueExpression::copy() const {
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
    setKeyPath(text ? text->string() : std::string());
    return this;
}

Object* KLTKeyPathValueExpression::dictionaryValue(const Dictionary* dictionary) const {
    const auto& entries = dictionary->entries();
    if (lastEntry_ < entries.size()) {
        const auto& [key, value] = entries[lastEntry_];
        const std::string* text = key->textIfString();
        if (text && *text == keyPath_) return value.get();
    }
    Object* value = dictionary->objectForKey(std::string_view(keyPath_));
    if (!value) return nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].second.get() == value && ObjectKeyEqual{}(entries[i].first.get(), keyPath_)) {
            lastEntry_ = i;
            break;
        }
    }
    return value;
}

const Dictionary* KLTKeyPathValueExpression::directDictionary(Object* object) const {
    if (!isSingleKey_) return nullptr;
    // Only the dictionary classes themselves: a subclass may answer keys its own way.
    static Class* const dictionaryClass = Dictionary::classObject();
    static Class* const mutableDictionaryClass = MutableDictionary::classObject();
    Class* cls = object->isa();
    return cls == dictionaryClass || cls == mutableDictionaryClass ? static_cast<const Dictionary*>(object) : nullptr;
}

Ref<Object> KLTKeyPathValueExpression::expressionValueWithObject(Object* object, const Dictionary*) const {
    if (!object) return nullptr;
    if (const Dictionary* dictionary = directDictionary(object)) return dictionaryValue(dictionary);
    return object->valueForKeyPath(keyPath_);
}

KLTExpressionOperand KLTKeyPathValueExpression::operandWithObject(Object* object, const Dictionary*) const {
    if (!object) return {};
    const Dictionary* dictionary = directDictionary(object);
    if (!dictionary) return KLTExpressionOperand(object->valueForKeyPath(keyPath_));
    Object* value = dictionaryValue(dictionary);
    static Class* const decimalClass = DecimalNumber::classObject();
    if (value && value->isa() == decimalClass)
        return KLTExpressionOperand::withDecimal(static_cast<const DecimalNumber*>(value)->decimalValue());
    return KLTExpressionOperand(Ref<Object>(value));
}

void KLTKeyPathValueExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    dictionary->setObjectForKey(String::with(keyPath_).get(), "keyPath");
}
