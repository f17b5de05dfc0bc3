/*
 * Lists, adds, replaces, updates and removes a document's resources of one kind. The shared base
 * does all the work and asks the virtual kind() for the class, type key and folder test; the two
 * subclasses supply only that. With no kind, the actions return without doing anything and the
 * names are empty. Choosing a folder runs through one modal open panel, which has the editor as
 * its delegate while it is up.
 */
#include "QuiveraUIReporting/ModelResources/QVModelResourceEditors.h"

#include "QuiveraUIReporting/ModelResources/QVModelResourceKind.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/AlertPanels.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <filesystem>

NS_DEFINE_CLASS(QVModelResourceEditor)
NS_DEFINE_CLASS(QVKLTEOModelResourceEditor)
NS_DEFINE_CLASS(QViPhotoDatabaseResourceEditor)

using namespace ns;

void QVModelResourceEditor::describeClass(ClassBuilder<QVModelResourceEditor>& b) {
    using T = QVModelResourceEditor;
    QVResourceEditor::enterDispatchedOverrides(b);
    // The panel reaches its delegate by these selector names, so they must stay as the panel
    // spells them.
    b.method("panel:isValidFilename:", &T::panelIsValidFilename)
        .method("panel:shouldShowFilename:", &T::panelShouldShowFilename)
        .method("_configureOpenPanel:", &T::configureOpenPanel);
}
void QVKLTEOModelResourceEditor::describeClass(ClassBuilder<QVKLTEOModelResourceEditor>& b) {
    QVResourceEditor::enterDispatchedOverrides(b);
}
void QViPhotoDatabaseResourceEditor::describeClass(ClassBuilder<QViPhotoDatabaseResourceEditor>& b) {
    QVResourceEditor::enterDispatchedOverrides(b);
}

const QVModelResourceKind* QVKLTEOModelResourceEditor::kind() const { return &QVDatabaseModelResourceKind(); }
const QVModelResourceKind* QViPhotoDatabaseResourceEditor::kind() const { return &QVPhotoLibraryResourceKind(); }

std::string QVModelResourceEditor::resourceClassName() const {
    return kind() ? kind()->resourceClassName : std::string();
}

// The name comes from the resource class, which can be missing even when there is a kind; either
// gap gives an empty string.
std::string QVModelResourceEditor::displayName() const {
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    return cls ? cls->displayName() : std::string();
}

void QVModelResourceEditor::revert() {
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    ZNRDocument* shown = document();
    std::vector<Ref<ZNRResource>> found;
    // Without a class or a document the list stays empty, so the editor is cleared instead of
    // keeping the resources of an earlier document.
    if (cls && shown) found = shown->resourcesOfType(cls->resourceTypeKey());
    setResources(found);
    // The first resource found is the one shown; null is passed when there is none.
    revertResource(resources().empty() ? nullptr : resources().front().get());
}

std::vector<std::string> QVModelResourceEditor::openPanelFileTypes() const {
    // A photo library's types are the older system's folder codes, which
    // name no extension: any folder is listed and the kind is checked on OK.
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    std::vector<std::string> types;
    if (cls)
        for (const std::string& type : cls->resourceFileTypes())
            if (!type.starts_with("'")) types.push_back(type);
    return types;
}

void QVModelResourceEditor::configureOpenPanel(OpenPanel* panel) {
    panel->setCanChooseFiles(true);
    // The resources are folders, so directories must be selectable. Packages stay closed so that a
    // model can be picked as one item and not entered.
    panel->setCanChooseDirectories(true);
    panel->setTreatsFilePackagesAsDirectories(false);
    // Replace and update use only the first path returned, which relies on this.
    panel->setAllowsMultipleSelection(false);
    panel->setDelegate(this);
}

bool QVModelResourceEditor::panelIsValidFilename(SavePanel*, const std::string& path) const {
    if (!kind() || !kind()->isResourceAtPath(path)) return false;
    // The comparison is of exact path strings against the resources this editor holds. Replace and
    // update use the same panel, so the folder already in use is refused there too.
    for (const auto& held : resources())
        if (held->resourcePath() == path) return false;
    return true;
}

bool QVModelResourceEditor::confirmAction(const std::string& button, const std::string& action) const {
    // Cancel is passed as the default button and OK as the alternate, so only the alternate return
    // counts as consent. The action completes the sentence: "remove the X" asks "Are you sure you
    // want to remove the X?".
    return RunAlertPanel(button, format("Are you sure you want to %@?", action), "Cancel", "OK") ==
           AlertAlternateReturn;
}

std::vector<std::string> QVModelResourceEditor::runOpenPanel(const std::string& title, const std::string& directory,
                                                            const std::string& name) {
    Ref<OpenPanel> panel = OpenPanel::openPanel();
    panel->setTitle(title);
    // The delegate and options must be set before the modal run, since the panel consults them
    // during it.
    configureOpenPanel(panel.get());
    const int answer = panel->runModalForDirectory(directory, name, openPanelFileTypes());
    // Detached once the run ends, so the panel does not call back into this editor later.
    panel->setDelegate(nullptr);
    // Cancelling gives an empty list, which callers take as nothing to do.
    return answer == FileHandlingPanelOKButton ? panel->filenames() : std::vector<std::string>{};
}

void QVModelResourceEditor::addResource(Object*) {
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    ZNRDocument* shown = document();
    if (!cls || !shown) return;
    for (const std::string& path :
         runOpenPanel(format("Select %@ to add", cls->displayName()), cls->defaultResourceDirectory(), ""))
        kind()->addToDocument(shown, path);
}

void QVModelResourceEditor::replaceResource(Object*) {
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    if (!cls || !document() || !resource()) return;
    // Consent comes before the panel; cancelling either one leaves the resource as it was.
    if (!confirmAction("Replace", format("replace it with another %@", cls->displayName()))) return;
    std::vector<std::string> chosen = runOpenPanel(format("Select replacement %@", cls->displayName()), "", "");
    if (!chosen.empty()) replaceResourceWithFile(resource(), chosen.front(), true);
}

void QVModelResourceEditor::updateResource(Object*) {
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    // Held across the alert and the panel, so the resource that gets the new path is the one shown
    // when the action began.
    Ref<ZNRResource> shown(resource());
    if (!cls || !shown) return;
    if (!confirmAction("Update", format("update it with an equivalent %@", cls->displayName()))) return;
    std::filesystem::path current(shown->resourcePath());
    // Opens where the current folder lies, with its name filled in: for /a/b/M the directory is
    // /a/b and the name M.
    std::vector<std::string> chosen = runOpenPanel(format("Select replacement %@", cls->displayName()),
                                                   current.parent_path().string(), current.filename().string());
    // The same resource object is pointed at the new path, whereas replaceResource goes through
    // replaceResourceWithFile.
    if (!chosen.empty()) shown->updateResourcePath(chosen.front());
}

void QVModelResourceEditor::removeResource(Object*) {
    ZNRResource::Meta* cls = kind() ? kind()->resourceClass() : nullptr;
    ZNRDocument* shown = document();
    // Held while the document lets go of it.
    Ref<ZNRResource> removed(resource());
    if (!cls || !shown || !removed) return;
    if (!confirmAction("Remove", format("remove the %@", cls->displayName()))) return;
    // The document finds the resource by name and type key together, not by the object.
    shown->removeResourceOfType(removed->resourceName(), cls->resourceTypeKey());
}
