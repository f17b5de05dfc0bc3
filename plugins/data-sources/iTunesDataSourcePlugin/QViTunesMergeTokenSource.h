#pragma once
// The palette's pages of a document's music library: its attributes from
// the report group's entity on, and the group tokens of the report group.
// Offered for documents holding a library and a master entity (the group
// page also only while its report group has group items).
#include "QuiveraUIReporting/QVDatabaseGroupMergeTokenSource.h"

class QViTunesMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(QViTunesMergeTokenSource, QVDatabaseMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QViTunesMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "iTunes Tokens"; }
    std::string mergeTokenSourceDisplayName() const override;
    ns::Image* mergeTokenSourceImage() override;
    std::string mergeTokenSourceImageName() const override { return "iTunes"; }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QViTunesMergeTokenSource() = default;
};

class QViTunesGroupMergeTokenSource : public QVDatabaseGroupMergeTokenSource {
    NS_OBJECT(QViTunesGroupMergeTokenSource, QVDatabaseGroupMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QViTunesGroupMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "iTunes Group Tokens"; }
    std::string mergeTokenSourceDisplayName() const override;
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QViTunesGroupMergeTokenSource() = default;
};
