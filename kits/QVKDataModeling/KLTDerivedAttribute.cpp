/*
 * Registers the derived attribute class; its behaviour comes from KLTAttribute.
 */
#include "QVKDataModeling/KLTDerivedAttribute.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTDerivedAttribute)
