/*
 * Gives properties their back link, their model and their sort order. The model is not stored but
 * reached through the entity at each call, so it follows the entity.
 */
#include "QVKDataModeling/KLTProperty.h"

#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <strings.h>

NS_DEFINE_CLASS(KLTProperty)

void KLTProperty::describeClass(ns::ClassBuilder<KLTProperty>& b) {
    NS_METHODS(b, entity, model, comparePropertyName)
        NS_PROPERTIES((name, setName), (displayName, setDisplayName));
}

void KLTProperty::setEntity(KLTEntity* entity) { entity_ = entity; }

KLTModel* KLTProperty::model() const { return entity() ? entity()->model() : nullptr; }

ns::ComparisonResult KLTProperty::comparePropertyName(KLTProperty* other) const {
    // A property sorts after nil.
    if (!other) return ns::ComparisonResult::Descending;
    int order = strcasecmp(name_.c_str(), other->name_.c_str());
    // "Name" and "name" tie without case; the exact comparison then puts "Name" first, so only
    // identical names answer Same.
    if (order == 0) order = name_.compare(other->name_);
    return order < 0 ? ns::ComparisonResult::Ascending
                     : order > 0 ? ns::ComparisonResult::Descending : ns::ComparisonResult::Same;
}

std::string KLTProperty::description() const {
    return ns::format("<%@ %@.%@>", className(), entity() ? entity()->name() : std::string("?"), name_);
}
