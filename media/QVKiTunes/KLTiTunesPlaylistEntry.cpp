/*
 * Makes a playlist entry pass for its track. Keys the entry does not register reach
 * valueForUndefinedKey, which asks the track, and the class-level selector test counts the track
 * class's methods too. The entry keeps its own ID, playlist name and date. Where the older
 * key-value hook is wanted, class initialisation adds it under its plain name, and it ends in the
 * same lookup.
 */
#include "QVKiTunes/KLTiTunesPlaylistEntry.h"

#include "QVKiTunes/KLTiTunesPlaylist.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

NS_DEFINE_CLASS(KLTiTunesPlaylistEntry)

namespace {
// The version of the platform's foundation that this one stands for; from 500
// on, key-value coding asks valueForUndefinedKey: and the older hook is deprecated.
constexpr double foundationVersionNumber = 500.0;
} // namespace

void KLTiTunesPlaylistEntry::describeClass(ns::ClassBuilder<KLTiTunesPlaylistEntry>& b) {
    using T = KLTiTunesPlaylistEntry;
    b.initialize(&T::initializeClass);
    NS_METHODS(b, entryId, track, instancesRespondToSelector)
        .property("playlistName", &T::playlistName, &T::setPlaylistName)
        .method("trackListName", &T::playlistName)
        .property("entryDateAdded", &T::entryDateAdded, &T::setEntryDateAdded)
        .method("klt_handleQueryWithUnboundKey:", &T::handleQueryWithUnboundKey);
}

void KLTiTunesPlaylistEntry::initializeClass() {
    // The hook gets its plain name only if this class exists when the entry class is initialised;
    // otherwise it answers only to the klt_ name registered in describeClass.
    if (!ns::Class::named("EOAccessFaultHandler")) return;
    ns::Log("EOAccessFaultHandler available - implementing -[%@ handleQueryWithUnboundKey:]",
            classObject()->name());
    KLTAliasInstanceMethod(classObject(), "klt_handleQueryWithUnboundKey:", "handleQueryWithUnboundKey:");
}

KLTiTunesPlaylistEntry::KLTiTunesPlaylistEntry(std::uint32_t entryId, ns::Ref<KLTiTunesTrack> track)
    : entryId_(entryId), track_(std::move(track)) {
    // Tests the member, since the parameter has already been moved from.
    if (!track_)
        ns::raise(ns::NSInternalInconsistencyException, "*** Assertion failure in -[%@ initWithEntryId:track:]: track can't be nil",
                  classObject()->name());
}

// A mutable name is copied so that later edits do not show here; an immutable one is shared, so
// many entries can hold a single string object.
void KLTiTunesPlaylistEntry::setPlaylistName(ns::Ref<ns::String> name) {
    playlistName_ = ns::dynamicCast<ns::MutableString>(name.get()) ? ns::String::with(name->string()) : name;
}

std::string KLTiTunesPlaylistEntry::playlistName() const {
    if (!playlistName_ || playlistName_->string().empty()) return KLTiTunesPlaylist::untitledPlaylistName();
    return playlistName_->string();
}

ns::Ref<ns::Object> KLTiTunesPlaylistEntry::valueForUndefinedKey(std::string_view key) {
    if (track_) return track_->valueForKey(key);
    return super::valueForUndefinedKey(key);
}

// Answers for the two classes, not for a given entry, so it needs no track.
bool KLTiTunesPlaylistEntry::instancesRespondToSelector(ns::SEL selector) {
    return classObject()->instancesRespondToSelector(selector) ||
           KLTiTunesTrack::classObject()->instancesRespondToSelector(selector);
}

ns::Ref<ns::Object> KLTiTunesPlaylistEntry::handleQueryWithUnboundKey(std::string key) {
    if (foundationVersionNumber >= 500)
        KLTDeprecatedMethod(this, "handleQueryWithUnboundKey:",
                            ns::format("Use valueForUndefinedKey: in 10.3 and later - current Foundation is vn. %f",
                                       foundationVersionNumber));
    return valueForUndefinedKey(key);
}

std::string KLTiTunesPlaylistEntry::description() const {
    return ns::format("%@ %@ %@", super::description(), playlistName(), track_->description());
}
