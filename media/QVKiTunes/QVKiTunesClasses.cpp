// Registers the music-library reader's classes when the library loads, in a fixed order.
#include "QVKiTunes/KLTStringUniquer.h"
#include "QVKiTunes/KLTiTunesAlbum.h"
#include "QVKiTunes/KLTiTunesArtist.h"
#include "QVKiTunes/KLTiTunesGenre.h"
#include "QVKiTunes/KLTiTunesMusicLibrary.h"
#include "QVKiTunes/KLTiTunesMusicLibraryReader.h"
#include "QVKiTunes/KLTiTunesPlaylist.h"
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"
#include "QVKiTunes/KLTiTunesTrack.h"
#include "QVKiTunes/KLTiTunesTrackArtist.h"
#include "QVKiTunes/QVKiTunesFramework.h"

#include "foundation/runtime/ClassBuilder.h"

// The calls run from top to bottom, so the place of a line decides when its class is registered:
// the framework's anchor class comes first and the track artist last. A class is registered here
// only if it has a line of its own, so a new one needs both its header above and a call.
NS_REGISTER_CLASSES(QVKiTunes) {
    ns::registerClass<QVKiTunesFramework>();
    ns::registerClass<KLTiTunesMusicLibrary>();
    ns::registerClass<KLTiTunesMusicLibraryReader>();
    ns::registerClass<KLTStringUniquer>();
    ns::registerClass<KLTiTunesTrack>();
    ns::registerClass<KLTiTunesPlaylist>();
    ns::registerClass<KLTiTunesPlaylistEntry>();
    ns::registerClass<KLTiTunesAlbum>();
    ns::registerClass<KLTiTunesGenre>();
    ns::registerClass<KLTiTunesArtist>();
    ns::registerClass<KLTiTunesTrackArtist>();
}
