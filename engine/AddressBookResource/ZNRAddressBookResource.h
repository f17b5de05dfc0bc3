#pragma once
// A document's address book: a vCard file (or a folder of them) it
// references. Its records are the book's people and groups.
#include "QuiveraEngineDataResources/ZNRDataResource.h"

#include "addressbook/AddressBook.h"

class NS_EXPORT ZNRAddressBookResource : public ZNRDataResource {
    NS_OBJECT(ZNRAddressBookResource, ZNRDataResource)
    struct Meta : ZNRDataResource::Meta {
        std::string displayName() const override;
        std::string resourceTypeKey() const override { return "ZNRDocumentResourceAddressBookKey"; }
        std::string reportGroupClassName() const override { return "ZNRAddressBookReportGroup"; }
        std::vector<std::string> resourceFileTypes() const override { return {"vcf", "vcard"}; }
        // The user's address book folder.
        std::string defaultResourceDirectory() const override;
        std::vector<std::string> defaultResourceFilenames() const override { return {"AddressBook.vcf"}; }
        std::string resourceEditorClassName() const override { return "QVAddressBookResourceEditor"; }
        KLTModel* model() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRAddressBookResource>& b);

    // The book, read on demand; nil when it cannot be read (see loadError).
    ns::AddressBook* addressbook();
    // The damaged cards and lines the last read skipped ("file:line: reason").
    std::vector<std::string> problems() const;

protected:
    ZNRAddressBookResource() = default;
    bool loadContents(std::string* error) override;
    void unloadContents() override { book_ = nullptr; }
    std::vector<ns::Ref<ns::Object>> loadedRecordsForEntityName(const std::string& entityName) override;

private:
    ns::Ref<ns::AddressBook> book_;
};
