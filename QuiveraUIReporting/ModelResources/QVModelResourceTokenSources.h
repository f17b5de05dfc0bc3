#pragma once
// The palette's pages of a document's database model or photo library: the
// attributes from the report group's entity on, and the group tokens of the
// report group. Offered for documents holding such a resource and a master
// entity (the group pages also only while the group has group items).
#include "QuiveraUIReporting/QVDatabaseGroupMergeTokenSource.h"

class NS_EXPORT QVEOModelMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(QVEOModelMergeTokenSource, QVDatabaseMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVEOModelMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "EO Model Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return mergeTokenSourceName(); }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QVEOModelMergeTokenSource() = default;
};

class NS_EXPORT QVEOModelGroupMergeTokenSource : public QVDatabaseGroupMergeTokenSource {
    NS_OBJECT(QVEOModelGroupMergeTokenSource, QVDatabaseGroupMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVEOModelGroupMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "EO Model Group Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return mergeTokenSourceName(); }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QVEOModelGroupMergeTokenSource() = default;
};

class NS_EXPORT QViPhotoMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(QViPhotoMergeTokenSource, QVDatabaseMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QViPhotoMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "Photo Library Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return mergeTokenSourceName(); }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QViPhotoMergeTokenSource() = default;
};

class NS_EXPORT QViPhotoGroupMergeTokenSource : public QVDatabaseGroupMergeTokenSource {
    NS_OBJECT(QViPhotoGroupMergeTokenSource, QVDatabaseGroupMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QViPhotoGroupMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "Photo Library Group Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return mergeTokenSourceName(); }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QViPhotoGroupMergeTokenSource() = default;
};
