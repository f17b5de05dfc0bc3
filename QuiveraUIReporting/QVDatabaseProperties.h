#pragma once
// What the database token sources ask of a data-model property. The model's
// own classes are asked directly; a plug-in's properties of other classes
// are told apart by the messages they answer ("destination" or
// "destinationEntity" for a relationship, "valueClassName" or
// "attributeValueClassName" for an attribute), so any model will do.
#include <string>

namespace ns {
class Object;
}
class KLTEntity;

bool QVPropertyIsRelationship(ns::Object* property);
// A relationship that answers YES to isToMany.
bool QVPropertyIsToMany(ns::Object* property);
// Its name begins with "@" (a collection operator: "@sum", "@count", ...).
bool QVPropertyIsAggregate(ns::Object* property);
// Answers a value class name and is not an aggregate attribute.
bool QVPropertyIsAttribute(ns::Object* property);
// Answers a value class name and is a derived attribute.
bool QVPropertyIsDerivedAttribute(ns::Object* property);
// Whether the property answers a value class name message at all.
bool QVPropertyAnswersValueClassName(ns::Object* property);
// The value class name ("valueClassName", else "attributeValueClassName"); empty when none.
std::string QVPropertyValueClassName(ns::Object* property);
std::string QVPropertyName(ns::Object* property);
// The entity a relationship leads to; nil for anything else.
KLTEntity* QVPropertyDestinationEntity(ns::Object* property);
