#pragma once
// Fills a music library from the XML property list the music player keeps
// beside its library ("iTunes Music Library.xml"): version, music folder,
// tracks, then the named playlists with their entries. One reader serves one
// read.
#include "QVKiTunes/KLTStringUniquer.h"
#include "QVKiTunes/KLTiTunesXMLScanner.h"

#include "foundation/values/Data.h"

#include <string>

class KLTiTunesMusicLibrary;

class NS_EXPORT KLTiTunesMusicLibraryReader : public ns::Object {
    NS_OBJECT(KLTiTunesMusicLibraryReader, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTiTunesMusicLibraryReader>& b);

    // The name of the property list read, whatever file the reader was made for.
    static constexpr const char* xmlLibraryFilename = "iTunes Music Library.xml";

    // A reader that reads from the folder of `path`. When the file cannot be
    // read it logs why and has no file name, so its read fails.
    static ns::Ref<KLTiTunesMusicLibraryReader> iTunesReaderWithContentsOfFile(std::string path);
    // A reader without a file name: its read always fails.
    static ns::Ref<KLTiTunesMusicLibraryReader> iTunesReaderWithData(ns::Ref<ns::Data> data);

    ns::Ref<ns::String> filename() const { return filename_; }
    void setFilename(ns::Ref<ns::String> filename);

    // The whole read. NO without a file name or without a parsable property
    // list, leaving the library as it was; a track or playlist without its ID
    // raises NSInternalInconsistencyException, as does a list of the wrong shape.
    bool readIntoLibrary(KLTiTunesMusicLibrary* library) { return readXMLIntoLibrary(library); }
    bool readXMLIntoLibrary(KLTiTunesMusicLibrary* library);
    // The steps, over the values of the "Tracks" dictionary and the "Playlists" array.
    void readXMLTracksInfo(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& tracks,
                           KLTiTunesMusicLibrary* library);
    void readXMLPlaylistsInfo(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& playlists,
                              KLTiTunesMusicLibrary* library);

    ns::Ref<ns::String> album(ns::Ref<ns::String> text) { return albums_->uniqueString(std::move(text)); }
    ns::Ref<ns::String> artist(ns::Ref<ns::String> text) { return artists_->uniqueString(std::move(text)); }
    ns::Ref<ns::String> genre(ns::Ref<ns::String> text) { return genres_->uniqueString(std::move(text)); }
    ns::Ref<ns::String> kind(ns::Ref<ns::String> text) { return kinds_->uniqueString(std::move(text)); }
    ns::Ref<ns::String> equalizer(ns::Ref<ns::String> text) { return equalizers_->uniqueString(std::move(text)); }
    // The same, from text read from the file.
    ns::String* uniqueAlbum(std::string_view text) { return albums_->uniqueString(text); }
    ns::String* uniqueArtist(std::string_view text) { return artists_->uniqueString(text); }
    ns::String* uniqueGenre(std::string_view text) { return genres_->uniqueString(text); }
    ns::String* uniqueKind(std::string_view text) { return kinds_->uniqueString(text); }
    ns::String* uniqueEqualizer(std::string_view text) { return equalizers_->uniqueString(text); }

    // The "KLTiTunesXrefLogger" default, read when the class is first used:
    // log playlist items whose track is missing.
    static bool logsMissingTracks();

protected:
    KLTiTunesMusicLibraryReader();

private:
    static void initializeClass();
    void readLibrary(KLTiTunesXMLScanner& scanner, KLTiTunesMusicLibrary* library);
    void readTrack(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& info, KLTiTunesMusicLibrary* library);
    void readPlaylist(KLTiTunesXMLScanner& scanner, const KLTiTunesXMLScanner::Value& info,
                      KLTiTunesMusicLibrary* library, const ns::Ref<ns::Array>& tracks, bool logMissing);

    ns::Ref<ns::String> filename_;
    ns::Ref<KLTStringUniquer> genres_ = ns::make<KLTStringUniquer>(20);
    ns::Ref<KLTStringUniquer> artists_ = ns::make<KLTStringUniquer>(100);
    ns::Ref<KLTStringUniquer> albums_ = ns::make<KLTStringUniquer>(100);
    ns::Ref<KLTStringUniquer> kinds_ = ns::make<KLTStringUniquer>(5);
    ns::Ref<KLTStringUniquer> equalizers_ = ns::make<KLTStringUniquer>(20);
};
