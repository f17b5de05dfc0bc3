/*
 * Describes the music library to the data engine as a table of entities, giving for each its name,
 * the class behind it, and its properties. A plain property names the class of its values, while a
 * relation leaves that blank and names another entity, so a path can run from Artist through
 * "albums" to Album and on through "tracks" to Track. Classes, properties and entities are tied
 * together by strings, which the compiler cannot check, so a renamed class or entity must be
 * changed here too.
 */
#include "iTunesLibraryResource/ZNRiTunesLibraryModel.h"

#include "QuiveraEngineDataResources/ZNRDataModel.h"

#include "QuiveraEngine/ZNREngineConstants.h"

KLTModel* ZNRiTunesLibraryModel() {
    // Short local names for the four value classes, to keep the rows of the table readable.
    const std::string text = ZNRValueClassNameString, number = ZNRValueClassNameNumber, date = ZNRValueClassNameDate,
                      flag = ZNRValueClassNameBoolean;
    return ZNRSharedDataModel(
        "iTunes",
        {
            {"Track",
             "KLTiTunesTrack",
             {{"name", text},          {"artist", text},       {"album", text},         {"albumArtist", text},
              {"genre", text},         {"composer", text},     {"comment", text},       {"kind", text},
              {"year", number},        {"no", number},         {"of", number},          {"discNo", number},
              {"discOf", number},      {"time", number},       {"plays", number},       {"myRating", number},
              {"bitRate", number},     {"sampleRate", number}, {"fileSize", number},    {"BPM", number},
              {"isCompilation", flag}, {"dateAdded", date},    {"dateModified", date},  {"lastPlayed", date},
              {"filePath", text}}},
            {"Playlist",
             "KLTiTunesPlaylist",
             {{"name", text},
              {"dateAdded", date},
              {"numberOfEntries", number},
              {"isSmartPlaylist", flag},
              {"tracks", {}, "Track", true}}},
            {"Album",
             "KLTiTunesAlbum",
             {{"name", text}, {"artistName", text}, {"numberOfTracks", number}, {"tracks", {}, "Track", true}}},
            {"Artist", "KLTiTunesArtist", {{"name", text}, {"albums", {}, "Album", true}}},
            {"Genre", "KLTiTunesGenre", {{"name", text}, {"numberOfTracks", number}, {"tracks", {}, "Track", true}}},
        });
}
