/*
 * Sorts a data-model property into relationship, attribute or aggregate, and reads its name, value
 * class and destination. A cast to the model's own classes is tried before any message is sent, so
 * known classes answer through their C++ methods and only foreign objects go through selectors.
 * The narrower tests build on the wider ones, and a null property gives false, an empty string or
 * nil.
 */
#include "QuiveraUIReporting/QVDatabaseProperties.h"

#include "QVKDataModeling/KLTAggregateAttribute.h"
#include "QVKDataModeling/KLTDerivedAttribute.h"
#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTRelationship.h"
#include "foundation/values/Number.h"

using namespace ns;

namespace {

// Built on first use as a function-local static, so no selector depends on the order in which
// files are initialised.
const SEL& destinationSelector() {
    static const SEL sel("destination");
    return sel;
}
const SEL& destinationEntitySelector() {
    static const SEL sel("destinationEntity");
    return sel;
}
const SEL& valueClassNameSelector() {
    static const SEL sel("valueClassName");
    return sel;
}
const SEL& attributeValueClassNameSelector() {
    static const SEL sel("attributeValueClassName");
    return sel;
}

} // namespace

bool QVPropertyIsRelationship(Object* property) {
    if (!property) return false;
    if (dynamicCast<KLTRelationship>(property)) return true;
    return property->respondsToSelector(destinationSelector()) ||
           property->respondsToSelector(destinationEntitySelector());
}

bool QVPropertyIsToMany(Object* property) {
    if (!QVPropertyIsRelationship(property)) return false;
    if (auto* relationship = dynamicCast<KLTRelationship>(property)) return relationship->isToMany();
    static const SEL isToMany("isToMany");
    if (!property->respondsToSelector(isToMany)) return false;
    // performSelector hands back an object, so the flag has to arrive boxed as a Number; nil or
    // another class counts as to-one.
    auto* answer = dynamicCast<Number>(property->performSelector(isToMany).get());
    return answer && answer->boolValue();
}

// Goes by the name alone, whatever the class: "@sum" passes, "sum" and an empty name do not.
bool QVPropertyIsAggregate(Object* property) {
    return property && QVPropertyName(property).starts_with('@');
}

bool QVPropertyAnswersValueClassName(Object* property) {
    if (!property) return false;
    if (dynamicCast<KLTAttribute>(property)) return true;
    return property->respondsToSelector(valueClassNameSelector()) ||
           property->respondsToSelector(attributeValueClassNameSelector());
}

// Excludes aggregates by class, not by the "@" that QVPropertyIsAggregate looks for, so the two
// tests are independent.
bool QVPropertyIsAttribute(Object* property) {
    return QVPropertyAnswersValueClassName(property) && !dynamicCast<KLTAggregateAttribute>(property);
}

bool QVPropertyIsDerivedAttribute(Object* property) {
    return QVPropertyAnswersValueClassName(property) && dynamicCast<KLTDerivedAttribute>(property);
}

std::string QVPropertyValueClassName(Object* property) {
    if (!property) return {};
    // A KLTAttribute's answer is final: when it has no class name the result is empty and the
    // selectors are not tried.
    if (auto* attribute = dynamicCast<KLTAttribute>(property)) return attribute->valueClassName().value_or("");
    // The first non-nil answer wins, so an object whose valueClassName is nil is still asked for
    // attributeValueClassName.
    for (const SEL* sel : {&valueClassNameSelector(), &attributeValueClassNameSelector()})
        if (property->respondsToSelector(*sel))
            if (Ref<Object> name = property->performSelector(*sel)) return name->description();
    return {};
}

std::string QVPropertyName(Object* property) {
    if (auto* known = dynamicCast<KLTProperty>(property)) return known->name();
    static const SEL name("name");
    if (!property || !property->respondsToSelector(name)) return {};
    Ref<Object> answer = property->performSelector(name);
    return answer ? answer->description() : std::string();
}

// A foreign object that answers only "destination" counts as a relationship in
// QVPropertyIsRelationship yet gives nil here, so callers must check the result.
KLTEntity* QVPropertyDestinationEntity(Object* property) {
    if (auto* relationship = dynamicCast<KLTRelationship>(property)) return relationship->destinationEntity();
    if (!property || !property->respondsToSelector(destinationEntitySelector())) return nullptr;
    return dynamicCast<KLTEntity>(property->performSelector(destinationEntitySelector()).get());
}
