// Registers the photo library reader's classes when the library loads, in a fixed order.
#include "QVKiPhoto/AlbumKinds.h"
#include "QVKiPhoto/ArchiveAlbum.h"
#include "QVKiPhoto/AttributeMgr.h"
#include "QVKiPhoto/DirectoryRec.h"
#include "QVKiPhoto/FolderAlbum.h"
#include "QVKiPhoto/ImageRec.h"
#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/ImageSource.h"
#include "QVKiPhoto/KLTExposureBehaviour.h"
#include "QVKiPhoto/KLTiPhotoCodedStreamData.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "QVKiPhoto/KLTiPhotoFramework.h"
#include "QVKiPhoto/KLTiPhotoUserData.h"
#include "QVKiPhoto/Key.h"
#include "QVKiPhoto/KeyMgr.h"
#include "QVKiPhoto/KeywordAlbum.h"
#include "QVKiPhoto/KeywordMgr.h"
#include "QVKiPhoto/Keyword.h"
#include "QVKiPhoto/RollAlbum.h"
#include "QVKiPhoto/iPhotoSegmentCache.h"
#include "foundation/runtime/ClassBuilder.h"

// Base classes come before the classes derived from them: Key before ImageRefKey, Album before
// RollAlbum and KeywordAlbum. Keep to that when adding a class. KLTDictionaryRecord is absent
// although KeyMgr, Keyword and KeywordMgr derive from it in C++, because their NS_OBJECT lines
// name ns::Object as the base.
NS_REGISTER_CLASSES(QVKiPhoto) {
    using ns::registerClass;
    // Each class is named as a template argument, so its header has to be included above; a new
    // class needs both the include and a line here.
    registerClass<KLTiPhotoFramework>();
    registerClass<KLTiPhotoCodedStreamData>();
    registerClass<KLTiPhotoUserData>();
    registerClass<KLTExposureBehaviour>();
    // The index entry struct of the cache has no line of its own, being plain data and not an
    // ns::Object.
    registerClass<iPhotoSegmentCache>();
    registerClass<Key>();
    registerClass<ImageRefKey>();
    registerClass<ImageRec>();
    registerClass<AttributeMgr>();
    registerClass<KeyMgr>();
    registerClass<DirectoryRec>();
    registerClass<ImageSource>();
    registerClass<DBSource>();
    registerClass<DBCopySource>();
    registerClass<Keyword>();
    registerClass<KeywordMgr>();
    registerClass<ImageRecRef>();
    // Album stands ahead of the album kinds for the same reason as Key above.
    registerClass<Album>();
    registerClass<ArchiveAlbum>();
    registerClass<LastImportAlbum>();
    registerClass<RollAlbum>();
    registerClass<RotationAlbum>();
    registerClass<TrashAlbum>();
    registerClass<FilterAlbum>();
    registerClass<KeywordAlbum>();
    registerClass<DynamicAlbum>();
    registerClass<BookAlbum>();
    registerClass<SlideshowAlbum>();
    registerClass<FolderAlbum>();
    registerClass<PublishedAlbum>();
    registerClass<Book>();
    registerClass<Page>();
    registerClass<Filter>();
    registerClass<KLTiPhotoLibrary>();
    registerClass<KLTiPhotoDirectories>();
    registerClass<KLTiPhotoDatabase>();
}
