#pragma once
// The address book data source's principal class: the bundle whose texts
// its drop handler shows; the source itself (the engine's address book
// class, found only by its name, and the address book application's picture).
#include "QuiveraUI/QVPlugin.h"

#include "QuiveraUIReporting/QVFileDataSource.h"

class QVAddressBookPlugin : public QVPlugin {
    NS_OBJECT(QVAddressBookPlugin, QVPlugin)
    static void describeClass(ns::ClassBuilder<QVAddressBookPlugin>& b);

    // The address book application's icon, looked for once per process
    // (also when that finds nothing); nil when it is not installed.
    static ns::Image* addressbookApplicationImage();

protected:
    QVAddressBookPlugin() = default;
};

const QVFileDataSource& QVAddressBookDataSource();
// `key` from the bundle's default string table (the key itself when missing).
inline std::string QVAddressBookString(std::string_view key) {
    return QVPluginString<QVAddressBookPlugin>(key);
}
