/*
 * Looks up an album's comments in the roll record that the database finds for its key. Without a
 * database, key or record the answer is nil, with no fallback to the Album comments.
 */
#include "QVKiPhoto/KeywordAlbum.h"

#include "QVKiPhoto/ImageRecRef.h"
#include "QVKiPhoto/KLTiPhotoDatabase.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KeywordAlbum)

void KeywordAlbum::describeClass(ns::ClassBuilder<KeywordAlbum>& b) {
    b.version(9);
    NS_METHODS(b, date, archiveDate);
}

ns::Object* KeywordAlbum::comments() {
    ImageRecRef* record = database() && key() ? database()->rollRecRefForKey(key()) : nullptr;
    ns::Object* comments = record ? record->annotation() : nullptr;
    ns::Log("%@ %@ '%@'", className(), key(), comments);
    return comments;
}
