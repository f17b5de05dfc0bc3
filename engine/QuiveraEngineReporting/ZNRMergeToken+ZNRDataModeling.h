#pragma once
// Tokens made from a data model: the token of an attribute reached from an
// entity along a key path ("customer.name" from an order), named by the
// attribute's display name when the model gives one and of the attribute's
// value class. Also the class operation "mergeTokenForEntity:attribute:keyPath:"
// of every token class, which makes a token of the receiving class.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class KLTEntity;
class KLTProperty;

// A token of `tokenClass` (ZNRMergeToken or a subclass; raises
// NSInvalidArgumentException for another class or a nil entity or attribute).
NS_EXPORT ns::Ref<ZNRMergeToken> ZNRMergeTokenForEntityAttributeKeyPath(ns::Class* tokenClass, KLTEntity* entity,
                                                                      KLTProperty* attribute, std::string keyPath);
