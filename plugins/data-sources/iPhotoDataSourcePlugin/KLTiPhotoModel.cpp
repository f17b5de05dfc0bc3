/*
 * Registers the model class and adds no methods of its own to what KLTModel provides.
 */
#include "KLTiPhotoModel.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTiPhotoModel)

void KLTiPhotoModel::describeClass(ns::ClassBuilder<KLTiPhotoModel>&) {}
