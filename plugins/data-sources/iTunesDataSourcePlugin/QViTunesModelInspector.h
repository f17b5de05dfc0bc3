#pragma once
// The database model inspector over a document's music library: its
// entities (library, playlists, genres, artists, albums, tracks) and the
// report groups made from them. Shown for documents holding a library.
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

class QViTunesModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(QViTunesModelInspector, QVDatabaseModelInspector)
    static void describeClass(ns::ClassBuilder<QViTunesModelInspector>& b);

    std::string inspectorName() const override { return "iTunes Model Inspector"; }
    std::string inspectorDisplayName() override;
    bool isValidInspectorForDocument(ZNRDocument* document) override;
    ns::Image* inspectorImage() override;
    std::string inspectorImageName() const override { return "iTunes"; }
    std::string reportGroupClassName() override;
    KLTModel* model() override;
    std::string entityBrowserTitleOfColumnZero() override { return "iTunes"; }

protected:
    QViTunesModelInspector() = default;
};
