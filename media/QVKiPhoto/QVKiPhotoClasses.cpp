// Registers the photo library reader's classes when the library loads, in a fixed order.
#include "QVKiPhoto/KLTExposureBehaviour.h"
#include "QVKiPhoto/KLTiPhotoCodedStreamData.h"
#include "QVKiPhoto/KLTiPhotoFramework.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"
#include "QVKiPhoto/iPhotoSegmentCache.h"
#include "foundation/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKiPhoto) {
    using ns::registerClass;
    registerClass<KLTiPhotoFramework>();
    registerClass<KLTiPhotoCodedStreamData>();
    registerClass<KLTiPhotoUserData>();
    registerClass<KLTExposureBehaviour>();
    registerClass<iPhotoSegmentCache>();
}
