#pragma once
// One pair of attributes a relationship matches: an attribute of the source
// entity against one of the destination entity.
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTJoin : public ns::Object {
    NS_OBJECT(KLTJoin, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTJoin>& b);

    static ns::Ref<KLTJoin> joinWithSourceAttributeName(std::string source, std::string destination);

    const std::string& sourceAttributeName() const { return source_; }
    const std::string& destinationAttributeName() const { return destination_; }

    bool isEqual(const ns::Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

protected:
    KLTJoin() = default;

private:
    std::string source_, destination_;
};
