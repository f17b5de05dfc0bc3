#pragma once
// A column of an entity's table: its value class, its external type and size,
// whether it may be null. An attribute may name a prototype (an attribute of
// the model's prototype entity) whose settings it takes wherever it has none
// of its own. One with a definition that follows relationships
// ("studio.name") is flattened: it reads an attribute of another entity.
#include "QVKDataModeling/KLTProperty.h"

#include <optional>

class NS_EXPORT KLTAttribute : public KLTProperty {
    NS_OBJECT(KLTAttribute, KLTProperty)
    static void describeClass(ns::ClassBuilder<KLTAttribute>& b);

    std::string columnName() const;
    void setColumnName(std::string name) { columnName_ = std::move(name); }
    std::string externalType() const;
    void setExternalType(std::string type) { externalType_ = std::move(type); }
    // The class of the values ("NSString", "NSDecimalNumber", ...); nil when
    // neither the attribute nor its prototype says.
    std::optional<std::string> valueClassName() const;
    void setValueClassName(std::string name) { valueClassName_ = std::move(name); }
    // The scalar kind of number values ("i", "d", ...), as the model writes it.
    std::string valueType() const;
    void setValueType(std::string type) { valueType_ = std::move(type); }
    int width() const;
    void setWidth(int width) { width_ = width; }
    int precision() const;
    void setPrecision(int precision) { precision_ = precision; }
    int scale() const;
    void setScale(int scale) { scale_ = scale; }
    bool allowsNull() const;
    void setAllowsNull(bool allows) { allowsNull_ = allows; }
    bool isReadOnly() const;
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    std::string prototypeName() const { return prototypeName_; }
    void setPrototypeName(std::string name) { prototypeName_ = std::move(name); }
    // The prototype found for prototypeName, or nil.
    KLTAttribute* prototype() const { return prototype_.get(); }
    void setPrototype(KLTAttribute* prototype) { prototype_ = prototype; }

    // A key path through relationships (flattened) or an expression (derived).
    std::string definition() const { return definition_; }
    void setDefinition(std::string definition) { definition_ = std::move(definition); }
    bool isFlattened() const;
    bool isDerived() const;

protected:
    KLTAttribute() = default;

private:
    template <class V>
    V inherited(std::optional<V> KLTAttribute::*field, V fallback) const;

    std::optional<std::string> columnName_, externalType_, valueClassName_, valueType_;
    std::optional<int> width_, precision_, scale_;
    std::optional<bool> allowsNull_, readOnly_;
    std::string prototypeName_;
    ns::Weak<KLTAttribute> prototype_;
    std::string definition_;
};
