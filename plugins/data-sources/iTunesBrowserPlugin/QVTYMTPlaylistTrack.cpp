/*
 * Wraps a song so that it can carry a playlist position while still passing for the song. The
 * wrapper's own keys and methods come first, and what it lacks goes to the wrapped track.
 * QVTYMTTrackOf() goes the other way and takes the wrapper off.
 */
#include "QVTYMTPlaylistTrack.h"

#include "QVKiTunes/KLTiTunesPlaylistEntry.h"
#include "QVKiTunes/KLTiTunesTrack.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVTYMTPlaylistTrack)

void QVTYMTPlaylistTrack::describeClass(ns::ClassBuilder<QVTYMTPlaylistTrack>& b) {
    NS_METHODS(b, newWithTrack, instancesRespondToSelector, handleQueryWithUnboundKey)
        NS_PROPERTIES((track, setTrack), (position, setPosition));
}

// The position stays 0 until setPosition() is called, whereas real places start at 1.
ns::Ref<QVTYMTPlaylistTrack> QVTYMTPlaylistTrack::newWithTrack(ns::Object* track) {
    auto wrapper = ns::make<QVTYMTPlaylistTrack>();
    wrapper->setTrack(track);
    return wrapper;
}

ns::Ref<ns::Object> QVTYMTPlaylistTrack::valueForUndefinedKey(std::string_view key) {
    // Called only for keys the wrapper does not have itself, so "position" is answered here and
    // other keys by the track. Without a track the base class handles the unknown key.
    if (track_) return track_->valueForKey(key);
    return super::valueForUndefinedKey(key);
}

ns::Ref<ns::Object> QVTYMTPlaylistTrack::handleQueryWithUnboundKey(std::string_view key) {
    // This foundation stands for version 500, from which the older hook is deprecated.
    KLTDeprecatedMethod(this, "handleQueryWithUnboundKey:", "Use valueForUndefinedKey: in 10.3 and later");
    return valueForUndefinedKey(key);
}

bool QVTYMTPlaylistTrack::instancesRespondToSelector(ns::SEL selector) {
    return classObject()->instancesRespondToSelector(selector) ||
           KLTiTunesTrack::classObject()->instancesRespondToSelector(selector);
}

std::string QVTYMTPlaylistTrack::description() const {
    return ns::format("%@ %d %@", super::description(), position_, track_ ? track_->description() : std::string());
}

KLTiTunesTrack* QVTYMTTrackOf(ns::Object* song) {
    // Takes off one wrapper at most; an empty wrapper passes null on.
    if (auto* wrapper = ns::dynamicCast<QVTYMTPlaylistTrack>(song)) song = wrapper->track();
    return KLTiTunesTrackOf(song);
}
