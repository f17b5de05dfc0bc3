#pragma once
// An attribute whose value is computed rather than stored: its definition is
// an expression over the entity's other attributes. Entities list these apart
// from their stored attributes.
#include "QVKDataModeling/KLTAttribute.h"

class NS_EXPORT KLTDerivedAttribute : public KLTAttribute {
    NS_OBJECT(KLTDerivedAttribute, KLTAttribute)

protected:
    KLTDerivedAttribute() = default;
};
