#pragma once
// The database model inspector over a document's address book: its people
// and groups and the report groups made from them. Shown for documents
// holding an address book, under the base's display name.
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

class QVAddressBookModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(QVAddressBookModelInspector, QVDatabaseModelInspector)
    static void describeClass(ns::ClassBuilder<QVAddressBookModelInspector>& b);

    std::string inspectorName() const override { return "Address Book Model Inspector"; }
    bool isValidInspectorForDocument(ZNRDocument* document) override;
    ns::Image* inspectorImage() override;
    std::string inspectorImageName() const override { return "AddressBook"; }
    std::string reportGroupClassName() override;
    KLTModel* model() override;
    std::string entityBrowserTitleOfColumnZero() override { return "AddressBook"; }
    // Reads the book first, so that the model shows what it holds.
    void revert(ns::Object* sender) override;

protected:
    QVAddressBookModelInspector() = default;
};
