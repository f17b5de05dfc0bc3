#pragma once
// Stands for the photo library's data model "KLTiPhoto", shipped with the
// plug-in: its entities name the record classes of the library reader.
#include "QVKDataModeling/KLTModel.h"

class NS_EXPORT KLTiPhotoModel : public KLTModel {
    NS_OBJECT(KLTiPhotoModel, KLTModel)
    static void describeClass(ns::ClassBuilder<KLTiPhotoModel>& b);

protected:
    KLTiPhotoModel() = default;
};
