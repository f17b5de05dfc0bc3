#include "QVKExpression/KLTKeyPathValueExpression.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(KLTKeyPathValueExpression)

void KLTKeyPathValueExpression::describeClass(ns::ClassBuilder<KLTKeyPathValueExpression>& b) {
    b.version(1);
}

using namespace ns;

Ref<Object> KLTKeyPathValueExpression::copy() const {
    auto copy = dynamicCast<KLTKeyPathValueExpression>(const_cast<Class*>(isa())->createInstance());
    copy->keyPath_ = keyPath_;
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
    keyPath_ = text ? text->string() : std::string();
    return this;
}

Ref<Object> KLTKeyPathValueExpression::expressionValueWithObject(Object* object, const Dictionary*) const {
    return object ? object->valueForKeyPath(keyPath_) : nullptr;
}

void KLTKeyPathValueExpression::describeWithDictionary(MutableDictionary* dictionary) const {
    super::describeWithDictionary(dictionary);
    dictionary->setObjectForKey(String::with(keyPath_).get(), "keyPath");
}
