#pragma once
// The albums of one album artist (the name an album's tracks give it, see
// KLTiTunesAlbum::artistName), at most one album of each album name.
#include "foundation/values/Array.h"
#include "foundation/text/String.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace ns {
template <class T>
class ClassBuilder;
}

class KLTiTunesAlbum;

class NS_EXPORT KLTiTunesArtist : public ns::Object {
    NS_OBJECT(KLTiTunesArtist, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesArtist>& b);

    // The name sorted by: without a leading "The " (any case) when more
    // follows. Nil raises NSInvalidArgumentException.
    static ns::Ref<ns::String> nameForSort(ns::Ref<ns::String> name);

    ns::Ref<ns::String> artistName() const { return artistName_; }
    ns::Ref<ns::String> artistNameForSort();
    // The album of that name, the latest added first; nil for nil or none.
    KLTiTunesAlbum* albumNamed(ns::Ref<ns::String> name) const;
    void addAlbum(KLTiTunesAlbum* album);
    // Adds the album unless one of its name is here already (one lookup).
    void addAlbumIfNewName(KLTiTunesAlbum* album);
    // Room for `count` albums, when the count is known before they are added.
    void reserveAlbums(std::size_t count);
    ns::Ref<ns::Array> albums() const { return albums_; }

    std::string description() const override;

protected:
    KLTiTunesArtist() = default;
    explicit KLTiTunesArtist(ns::Ref<ns::String> artistName);

private:
    ns::Ref<ns::String> artistName_;
    ns::Ref<ns::String> artistNameForSort_;
    ns::Ref<ns::MutableArray> albums_ = ns::make<ns::MutableArray>();
    // The latest album added of each name: the library asks for every album it files.
    std::unordered_map<std::string_view, KLTiTunesAlbum*> albumsByName_;
};
