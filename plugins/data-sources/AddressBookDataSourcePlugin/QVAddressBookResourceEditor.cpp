/*
 * Lists a document's address book resources and lets the user add, replace, update or remove them.
 * revert() fetches the list from the document and shows its first entry. Each command looks up the
 * resource class anew and returns without a message when something it needs is missing. Replace,
 * update and remove then ask through confirmAction(), and files are chosen through runOpenPanel().
 * New books are attached through the shared data source; the other commands work on the resource
 * being shown.
 */
#include "QVAddressBookResourceEditor.h"

#include "QVAddressBookPlugin.h"
#include "QVDragOperationHandler+AddressBookAdditions.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/AlertPanels.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <filesystem>

NS_DEFINE_CLASS(QVAddressBookResourceEditor)

using namespace ns;

void QVAddressBookResourceEditor::describeClass(ClassBuilder<QVAddressBookResourceEditor>& b) {
    using T = QVAddressBookResourceEditor;
    QVResourceEditor::enterDispatchedOverrides(b);
    NS_METHODS(b, revertAddressBookResource)
        .method("addResourceFromDirectory:filename:", &T::addResourceFromDirectory)
        .method("panel:isValidFilename:", &T::panelIsValidFilename)
        .method("panel:shouldShowFilename:", &T::panelShouldShowFilename)
        .method("_configureOpenPanel:", &T::configureOpenPanel)
        .method("_confirmAction::forResource:", &T::confirmAction);
}

std::string QVAddressBookResourceEditor::displayName() const {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    return cls ? cls->displayName() : std::string();
}

// Without a resource class or a document the list stays empty and is still handed on, so that
// resources of an earlier document do not stay listed. Null then stands for having nothing to
// show.
void QVAddressBookResourceEditor::revert() {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    ZNRDocument* shown = document();
    std::vector<Ref<ZNRResource>> found;
    if (cls && shown) found = shown->resourcesOfType(cls->resourceTypeKey());
    setResources(found);
    revertAddressBookResource(resources().empty() ? nullptr : resources().front().get());
}

void QVAddressBookResourceEditor::revertAddressBookResource(ZNRResource* resource) {
    revertResource(resource);
}

void QVAddressBookResourceEditor::configureOpenPanel(OpenPanel* panel) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    panel->setCanChooseFiles(true);
    // A folder of cards is an address book as the user's own is.
    panel->setCanChooseDirectories(true);
    // A file package is offered as a single item instead of being opened like a folder.
    panel->setTreatsFilePackagesAsDirectories(false);
    panel->setAllowsMultipleSelection(cls && cls->allowsMultiple());
    // As delegate, the editor is asked about the chosen paths through panelIsValidFilename().
    // runOpenPanel() takes the delegate away again once the panel has closed.
    panel->setDelegate(this);
}

// Refuses a path that a listed resource already has, so the same book is not chosen twice. The
// paths are compared as exact text.
bool QVAddressBookResourceEditor::panelIsValidFilename(SavePanel*, const std::string& path) const {
    for (auto it = resources().rbegin(); it != resources().rend(); ++it)
        if ((*it)->resourcePath() == path) return false;
    return true;
}

bool QVAddressBookResourceEditor::confirmAction(const std::string& button, const std::string& action,
                                                ZNRResource*) const {
    // OK is passed as the second button, so it answers with AlertAlternateReturn; any other answer
    // counts as a refusal. An action of "remove the card" would ask "Are you sure you want to
    // remove the card?".
    return RunAlertPanel(button, format("Are you sure you want to %@?", action), "Cancel", "OK") ==
           AlertAlternateReturn;
}

// Runs the panel modally and returns the chosen paths. An empty list stands for every answer but
// OK, so callers need no separate test for cancelling.
std::vector<std::string> QVAddressBookResourceEditor::runOpenPanel(const std::string& title,
                                                                  const std::string& directory,
                                                                  const std::string& name) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    Ref<OpenPanel> panel = OpenPanel::openPanel();
    panel->setTitle(title);
    configureOpenPanel(panel.get());
    const int answer =
        panel->runModalForDirectory(directory, name, cls ? cls->resourceFileTypes() : std::vector<std::string>{});
    // Detached before returning, so that the panel keeps no pointer to this editor after its run.
    panel->setDelegate(nullptr);
    return answer == FileHandlingPanelOKButton ? panel->filenames() : std::vector<std::string>{};
}

std::string QVAddressBookResourceEditor::defaultAddressBookPath() const {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    if (!cls) return {};
    const std::string folder = cls->defaultResourceDirectory();
    // An empty result is what sends addResource() to the open panel.
    return QVAddressBookFolderHoldsCards(folder) ? folder : std::string();
}

void QVAddressBookResourceEditor::addResource(Object*) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    ZNRDocument* shown = document();
    if (!cls || !shown) return;
    const std::string path = defaultAddressBookPath();
    if (path.empty()) {
        // Opens the panel in the folder that was just found to hold no cards, with no file
        // selected beforehand.
        addResourceFromDirectory(cls->defaultResourceDirectory(), "");
        return;
    }
    QVAddressBookDataSource().attachFile(shown, path, "add Address Book to document");
}

void QVAddressBookResourceEditor::addResourceFromDirectory(const std::string& directory, const std::string& filename) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    ZNRDocument* shown = document();
    if (!cls || !shown) return;
    // The panel runs once, before the first pass. Cancelling it gives no paths, so nothing is
    // attached.
    for (const std::string& path : runOpenPanel(format("Select %@ to add", cls->displayName()), directory, filename))
        QVAddressBookDataSource().attachFile(shown, path, "add Address Book to document");
}

void QVAddressBookResourceEditor::replaceResource(Object*) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    ZNRDocument* shown = document();
    if (!cls || !shown || !resource()) return;
    // The question comes before the panel, so a refusal means no file is ever asked for.
    if (!confirmAction("Replace", format("replace it with another %@.", cls->displayName()), resource())) return;
    std::vector<std::string> chosen = runOpenPanel(format("Select replacement %@", cls->displayName()), "", "");
    // Only the first path is used, even if the panel allowed several to be selected.
    if (!chosen.empty()) replaceResourceWithFile(resource(), chosen.front(), false);
}

void QVAddressBookResourceEditor::updateResource(Object*) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    // Held so that the resource stays alive while the alert and the panel run. No document is
    // needed here, because the change is made on the resource itself.
    Ref<ZNRResource> shown(resource());
    if (!cls || !shown) return;
    if (!confirmAction("Update", format("update it with an equivalent %@.", cls->displayName()), shown.get())) return;
    // The panel starts at the present file: for "/Cards/home.vcf" it opens "/Cards" with
    // "home.vcf" as the name.
    std::filesystem::path current(shown->resourcePath());
    std::vector<std::string> chosen = runOpenPanel(format("Select replacement %@", cls->displayName()),
                                                   current.parent_path().string(), current.filename().string());
    // The same resource object gets a new path here, whereas replaceResource() passes the resource
    // and the file to replaceResourceWithFile().
    if (!chosen.empty()) shown->updateResourcePath(chosen.front());
}

void QVAddressBookResourceEditor::removeResource(Object*) {
    ZNRDataResource::Meta* cls = QVAddressBookDataSource().resourceClass();
    ZNRDocument* shown = document();
    // Held while the document lets go of it.
    Ref<ZNRResource> removed(resource());
    if (!cls || !shown || !removed) return;
    if (!confirmAction("Remove", format("remove the %@", cls->displayName()), removed.get())) return;
    // The document is told the resource's name and type key, not given the object, so both must
    // still be readable at this point.
    shown->removeResourceOfType(removed->resourceName(), cls->resourceTypeKey());
}
