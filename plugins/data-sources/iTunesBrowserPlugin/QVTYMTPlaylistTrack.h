#pragma once
// A song of one playlist with its 1-based place there. It answers every
// message and key of its song, so the tables, the search and the reports
// treat it as the song; two wrappers of the same song stay two entries.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Outlet.h"

class KLTiTunesTrack;

class QVTYMTPlaylistTrack : public ns::Object {
    NS_OBJECT(QVTYMTPlaylistTrack, ns::Object)
    static void describeClass(ns::ClassBuilder<QVTYMTPlaylistTrack>& b);

    static ns::Ref<QVTYMTPlaylistTrack> newWithTrack(ns::Object* track);
    NS_OUTLET(ns::Object, track, setTrack)
    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }

    ns::Object* forwardingTarget() const override { return track_.get(); }
    ns::Ref<ns::Object> valueForUndefinedKey(std::string_view key) override;
    // The older name of the same hook; it notes that it is deprecated.
    ns::Ref<ns::Object> handleQueryWithUnboundKey(std::string_view key);
    // Whether the wrapper's class or the music library's tracks answer `selector`.
    static bool instancesRespondToSelector(ns::SEL selector);
    std::string description() const override;

protected:
    QVTYMTPlaylistTrack() = default;

private:
    ns::Ref<ns::Object> track_;
    int position_ = 0;
};

// The library track behind a track, a playlist entry or a wrapper; nil for anything else.
KLTiTunesTrack* QVTYMTTrackOf(ns::Object* song);
