#pragma once
// The music library data source's principal class: the bundle whose texts
// its pieces show; the source itself (the engine's library class, found
// only by its name, and the music player's picture).
#include "QuiveraUI/QVPlugin.h"

#include "QuiveraUIReporting/QVFileDataSource.h"

class QViTunesPlugin : public QVPlugin {
    NS_OBJECT(QViTunesPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QViTunesPlugin>& b);

    // The music player's icon, looked for once per process (also when that
    // finds nothing); nil when the player is not installed.
    static ns::Image* iTunesApplicationImage();

protected:
    QViTunesPlugin() = default;
};

const QVFileDataSource& QViTunesDataSource();
// `key` from the bundle's default string table (the key itself when missing).
inline std::string QViTunesString(std::string_view key) {
    return QVPluginString<QViTunesPlugin>(key);
}
