#pragma once
// The resource inspector's editor of a document's address book: "Add"
// takes the address book file of the user's address book folder at once
// (the first by name that begins with "AddressBook" and has a vCard
// extension), else offers an open panel in that folder; replace, update and
// remove ask first, Cancel being the default. The added file is referenced,
// never copied.
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "appkit/OpenPanel.h"

class QVAddressBookResourceEditor : public QVResourceEditor {
    NS_OBJECT(QVAddressBookResourceEditor, QVResourceEditor)
    static void describeClass(ns::ClassBuilder<QVAddressBookResourceEditor>& b);

    std::string resourceClassName() const override { return "ZNRAddressBookResource"; }
    std::string displayName() const override;
    void revert() override;
    void revertAddressBookResource(ZNRResource* resource);

    void addResource(ns::Object* sender) override;
    // The open panel in `directory`, `filename` selected; every chosen file is added.
    void addResourceFromDirectory(const std::string& directory, const std::string& filename);
    void replaceResource(ns::Object* sender) override;
    void updateResource(ns::Object* sender) override;
    void removeResource(ns::Object* sender) override;

    // The address book file `addResource:` takes without asking; empty when
    // the folder holds none.
    std::string defaultAddressBookFilename() const;

    bool panelIsValidFilename(ns::SavePanel* panel, const std::string& path) const;
    bool panelShouldShowFilename(ns::SavePanel*, const std::string&) const { return true; }
    void configureOpenPanel(ns::OpenPanel* panel);
    // "Are you sure you want to <action>?": YES only for OK (Return cancels).
    bool confirmAction(const std::string& button, const std::string& action, ZNRResource* resource) const;

protected:
    QVAddressBookResourceEditor() = default;

private:
    std::vector<std::string> runOpenPanel(const std::string& title, const std::string& directory,
                                          const std::string& name);
};
