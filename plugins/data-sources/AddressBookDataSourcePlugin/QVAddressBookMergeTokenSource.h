#pragma once
// The palette's pages of a document's address book, under the base's
// display name: its attributes from the report group's entity on, and the
// group tokens of the report group. Offered for documents holding an
// address book and a master entity (the group page also only while its
// report group has group items).
#include "QuiveraUIReporting/QVDatabaseGroupMergeTokenSource.h"

class QVAddressBookMergeTokenSource : public QVDatabaseMergeTokenSource {
    NS_OBJECT(QVAddressBookMergeTokenSource, QVDatabaseMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVAddressBookMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "Address Book Tokens"; }
    ns::Image* mergeTokenSourceImage() override;
    std::string mergeTokenSourceImageName() const override { return "AddressBook"; }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QVAddressBookMergeTokenSource() = default;
};

class QVAddressBookGroupMergeTokenSource : public QVDatabaseGroupMergeTokenSource {
    NS_OBJECT(QVAddressBookGroupMergeTokenSource, QVDatabaseGroupMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVAddressBookGroupMergeTokenSource>& b);

    std::string mergeTokenSourceName() const override { return "Address Book Group Tokens"; }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override;
    KLTModel* model() override;

protected:
    QVAddressBookGroupMergeTokenSource() = default;
};
