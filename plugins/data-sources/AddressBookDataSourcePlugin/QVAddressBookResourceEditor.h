#pragma once
// The resource inspector's editor of a document's address book: "Add"
// takes the user's address book at once (the folder of cards the address
// book reads), else offers an open panel in that folder in which a card
// file or a folder of cards is chosen; replace, update and remove ask
// first, Cancel being the default. What is added is referenced, never
// copied.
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

    // The address book `addResource:` takes without asking: the user's
    // address book folder when it holds cards; empty when it holds none.
    std::string defaultAddressBookPath() const;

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
