#include "QVKDataModeling/KLTAttribute.h"

#include "QVKDataModeling/KLTDerivedAttribute.h"
#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTRelationship.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTAttribute)

void KLTAttribute::describeClass(ns::ClassBuilder<KLTAttribute>& b) {
    NS_METHODS(b, prototype, isFlattened, isDerived)
        NS_PROPERTIES((columnName, setColumnName), (externalType, setExternalType),
                      (valueClassName, setValueClassName), (valueType, setValueType), (width, setWidth),
                      (precision, setPrecision), (scale, setScale), (allowsNull, setAllowsNull),
                      (isReadOnly, setReadOnly), (prototypeName, setPrototypeName),
                      (definition, setDefinition));
}

// The attribute's own setting, else its prototype's (prototypes may have
// prototypes; a chain that loops is cut by the reader), else the fallback.
template <class V>
V KLTAttribute::inherited(std::optional<V> KLTAttribute::*field, V fallback) const {
    for (const KLTAttribute* a = this; a; a = a->prototype())
        if (a->*field) return *(a->*field);
    return fallback;
}

std::string KLTAttribute::columnName() const { return inherited(&KLTAttribute::columnName_, std::string()); }
std::string KLTAttribute::externalType() const { return inherited(&KLTAttribute::externalType_, std::string()); }
std::string KLTAttribute::valueType() const { return inherited(&KLTAttribute::valueType_, std::string()); }
int KLTAttribute::width() const { return inherited(&KLTAttribute::width_, 0); }
int KLTAttribute::precision() const { return inherited(&KLTAttribute::precision_, 0); }
int KLTAttribute::scale() const { return inherited(&KLTAttribute::scale_, 0); }
bool KLTAttribute::allowsNull() const { return inherited(&KLTAttribute::allowsNull_, false); }
bool KLTAttribute::isReadOnly() const { return inherited(&KLTAttribute::readOnly_, false); }

namespace {

// The attribute a flattened attribute's path ends at, or nil.
KLTAttribute* attributeAtPathEnd(const KLTAttribute* flattened) {
    KLTEntity* entity = flattened->entity();
    std::string path = flattened->definition();
    for (std::size_t dot = path.find('.'); entity && dot != std::string::npos; dot = path.find('.')) {
        KLTRelationship* step = entity->relationshipNamed(path.substr(0, dot));
        entity = step ? step->destinationEntity() : nullptr;
        path.erase(0, dot + 1);
    }
    return entity ? entity->attributeNamed(path) : nullptr;
}

} // namespace

std::optional<std::string> KLTAttribute::valueClassName() const {
    // A flattened attribute's values are those of the attribute its path ends
    // at (followed a bounded number of times: paths may lead in a circle).
    const KLTAttribute* attribute = this;
    for (int hops = 0; attribute && hops < 16; ++hops) {
        for (const KLTAttribute* a = attribute; a; a = a->prototype())
            if (a->valueClassName_) return a->valueClassName_;
        if (!attribute->isFlattened()) break;
        attribute = attributeAtPathEnd(attribute);
    }
    return std::nullopt;
}

bool KLTAttribute::isFlattened() const { return !definition_.empty() && !isDerived(); }
bool KLTAttribute::isDerived() const { return ns::isa<KLTDerivedAttribute>(this); }
