#pragma once
// The resource inspector's editor of a document's music library: adds a
// library through an open panel (starting at the player's most recent
// library), replaces, updates or removes it after asking, and lets the
// resource follow the user's current library from then on ("Use current
// library"). Every destructive action asks first, Cancel being the default.
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "appkit/Command.h"
#include "appkit/OpenPanel.h"

class QViTunesLibraryResourceEditor : public QVResourceEditor {
    NS_OBJECT(QViTunesLibraryResourceEditor, QVResourceEditor)
    static void describeClass(ns::ClassBuilder<QViTunesLibraryResourceEditor>& b);

    std::string resourceClassName() const override { return "ZNRiTunesLibraryResource"; }
    std::string displayName() const override;
    void revert() override;
    void revertiTunesLibraryResource(ZNRResource* resource);
    void rebuildActionPullDownModifySection(ns::PopUpButton* pullDown) override;

    void addResource(ns::Object* sender) override;
    void replaceResource(ns::Object* sender) override;
    void updateResource(ns::Object* sender) override;
    void removeResource(ns::Object* sender) override;
    void useCurrentLibrary(ns::Object* sender);
    bool validateUseCurrentLibrary(ns::MenuItem* item);

    // The open panel's delegate: a file already one of the resources is refused.
    bool panelIsValidFilename(ns::SavePanel* panel, const std::string& path) const;
    bool panelShouldShowFilename(ns::SavePanel*, const std::string&) const { return true; }

    std::vector<std::string> possibleFilenames() const;
    void configureOpenPanel(ns::OpenPanel* panel, const std::vector<std::string>& possibles);
    // "Are you sure you want to <action>?": YES only for OK (Return cancels).
    bool confirmAction(const std::string& button, const std::string& action, ZNRResource* resource) const;

protected:
    QViTunesLibraryResourceEditor() = default;

private:
    // The chosen files, after running `panel` in `directory` with `name`
    // selected; empty after Cancel.
    std::vector<std::string> runOpenPanel(const std::string& title, const std::string& directory,
                                          const std::string& name);
};

// The commands its controls and menus send, bound with their validators in
// QViTunesLibraryResourceEditor::describeClass.
inline constexpr ns::Command kUseCurrentLibrary{nullptr, "useCurrentLibrary:"};
