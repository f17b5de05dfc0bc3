#pragma once
// The whole library ("Photo Library"): it keeps the rolls.
#include "foundation/runtime/Class.h"
#include "QVKiPhoto/Album.h"

class RollAlbum;

class NS_EXPORT ArchiveAlbum : public Album {
    NS_OBJECT(ArchiveAlbum, Album)
    static void describeClass(ns::ClassBuilder<ArchiveAlbum>& b);
    std::string defaultAlbumName() const override { return "Photo Library"; }

    void addRoll(RollAlbum* roll);
    // Once made, the rolls added, or else the children that are roll albums.
    ns::Array* rolls();
    void setDatabase(KLTiPhotoDatabase* database) override;

private:
    ns::Ref<ns::MutableArray> rolls_;
};
