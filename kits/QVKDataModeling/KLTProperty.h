#pragma once
// What attributes and relationships share: a name, the entity that holds the
// property (a back link), an optional name for people, and the order browsers
// list properties in.
#include "foundation/runtime/Weak.h"
#include "foundation/runtime/Object.h"
#include "foundation/text/String.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}
class KLTEntity;
class KLTModel;

class NS_EXPORT KLTProperty : public ns::Object {
    NS_OBJECT(KLTProperty, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTProperty>& b);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The entity that holds the property; nil until it is added to one.
    KLTEntity* entity() const { return entity_.get(); }
    void setEntity(KLTEntity* entity);
    KLTModel* model() const;
    // The name shown to people; nil when the model gives none.
    ns::Ref<ns::String> displayName() const { return displayName_; }
    void setDisplayName(ns::Ref<ns::String> name) { displayName_ = std::move(name); }
    // By name, case-insensitively, ties broken by the exact text.
    ns::ComparisonResult comparePropertyName(KLTProperty* other) const;

    std::string description() const override;

protected:
    KLTProperty() = default;

private:
    std::string name_;
    ns::Weak<KLTEntity> entity_;
    ns::Ref<ns::String> displayName_;
};
