#pragma once
// A folder of albums.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/Album.h"

class NS_EXPORT FolderAlbum : public Album {
    NS_OBJECT(FolderAlbum, Album)
    static void describeClass(ns::ClassBuilder<FolderAlbum>& b);
    // The plain albums inside, folders flattened in order; other kinds left out.
    ns::Ref<ns::Array> albums() const;
};
