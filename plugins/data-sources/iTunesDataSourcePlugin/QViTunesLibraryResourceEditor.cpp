/*
 * Edits the music-library resources of a document: adding, replacing, updating, removing, or
 * following the user's current library. The commands fetch the resource class from the data source
 * and stop without it or a document, make their change, then see to the name of the undo step. All
 * but adding ask through confirmAction first, and those that need a file get it from runOpenPanel.
 */
#include "QViTunesLibraryResourceEditor.h"

#include "QViTunesPlugin.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/AlertPanels.h"
#include "appkit/Application.h"
#include "appkit/CommandBinding.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <filesystem>

NS_DEFINE_CLASS(QViTunesLibraryResourceEditor)

using namespace ns;

void QViTunesLibraryResourceEditor::describeClass(ClassBuilder<QViTunesLibraryResourceEditor>& b) {
    using T = QViTunesLibraryResourceEditor;
    // The base class enters its overrides before this class adds its own selectors. Selectors
    // match by exact spelling, so "_confirmAction::forResource:" must keep both colons in a row.
    QVResourceEditor::enterDispatchedOverrides(b);
    NS_METHODS(b, revertiTunesLibraryResource, useCurrentLibrary)
        .method("panel:isValidFilename:", &T::panelIsValidFilename)
        .method("panel:shouldShowFilename:", &T::panelShouldShowFilename)
        .method("_possibleFilenames", &T::possibleFilenames)
        .method("_configureOpenPanel:possibles:", &T::configureOpenPanel)
        .method("_confirmAction::forResource:", &T::confirmAction);
    bindCommands(b).validator(kUseCurrentLibrary, &T::validateUseCurrentLibrary);
}

std::string QViTunesLibraryResourceEditor::displayName() const {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    return cls ? cls->displayName() : std::string();
}

void QViTunesLibraryResourceEditor::revert() {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    ZNRDocument* shown = document();
    std::vector<Ref<ZNRResource>> resources;
    // Without a class or document the list stays empty and is still handed on, so resources listed
    // earlier are dropped.
    if (cls && shown) resources = shown->resourcesOfType(cls->resourceTypeKey());
    setResources(resources);
    // The first resource becomes the one edited; with none, null is passed. The call is qualified
    // with this because the local list hides the method's name.
    revertiTunesLibraryResource(this->resources().empty() ? nullptr : this->resources().front().get());
}

void QViTunesLibraryResourceEditor::revertiTunesLibraryResource(ZNRResource* resource) {
    revertResource(resource);
}

void QViTunesLibraryResourceEditor::rebuildActionPullDownModifySection(PopUpButton* pullDown) {
    QVResourceEditor::rebuildActionPullDownModifySection(pullDown);
    addPullDownItem(pullDown, QViTunesString("Use current library"), "useCurrentLibrary:");
}

std::vector<std::string> QViTunesLibraryResourceEditor::possibleFilenames() const {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    return cls ? cls->possibleResourceFilenames() : std::vector<std::string>{};
}

// The list of possible files is not used here; it is part of the signature the selector expects.
void QViTunesLibraryResourceEditor::configureOpenPanel(OpenPanel* panel, const std::vector<std::string>&) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setTreatsFilePackagesAsDirectories(false);
    panel->setAllowsMultipleSelection(cls && cls->allowsMultiple());
    // As delegate, the editor is asked about chosen files through panel:isValidFilename:.
    // runOpenPanel takes it off again after the run.
    panel->setDelegate(this);
}

// Refuses a file that is already among the editor's resources, so the same library is not picked
// twice. Paths are compared as plain text: two spellings of one file count as different.
bool QViTunesLibraryResourceEditor::panelIsValidFilename(SavePanel*, const std::string& path) const {
    for (auto it = resources().rbegin(); it != resources().rend(); ++it)
        if ((*it)->resourcePath() == path) return false;
    return true;
}

bool QViTunesLibraryResourceEditor::confirmAction(const std::string& button, const std::string& action,
                                                  ZNRResource*) const {
    // Cancel is the default button and OK the alternate one, so pressing Return does not confirm.
    // The button's text is translated here, while the action arrives already translated.
    const int answer = RunAlertPanel(QViTunesString(button),
                                     format(QViTunesString("Are you sure you want to %@?"), action),
                                     QViTunesString("Cancel"), QViTunesString("OK"));
    return answer == AlertAlternateReturn;
}

std::vector<std::string> QViTunesLibraryResourceEditor::runOpenPanel(const std::string& title,
                                                                    const std::string& directory,
                                                                    const std::string& name) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    Ref<OpenPanel> panel = OpenPanel::openPanel();
    panel->setTitle(title);
    configureOpenPanel(panel.get(), possibleFilenames());
    const int answer = panel->runModalForDirectory(directory, name, cls ? cls->resourceFileTypes() : std::vector<std::string>{});
    // Cleared before the panel is let go, so it keeps no pointer to an editor that may not outlive
    // it.
    panel->setDelegate(nullptr);
    // Cancelling gives an empty list, which callers take as nothing to do.
    return answer == FileHandlingPanelOKButton ? panel->filenames() : std::vector<std::string>{};
}

void QViTunesLibraryResourceEditor::addResource(Object*) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    ZNRDocument* shown = document();
    if (!cls || !shown) return;
    const std::vector<std::string> possibles = possibleFilenames();
    std::string directory, name;
    // The panel opens at the first possible file: "/Music/Library.xml" gives directory "/Music"
    // and name "Library.xml". With no candidates both stay empty.
    if (!possibles.empty()) {
        std::filesystem::path first(possibles.front());
        directory = first.parent_path().string();
        name = first.filename().string();
    }
    // Every chosen file is attached by its own call, which also carries the title of the undo
    // step.
    for (const std::string& path :
         runOpenPanel(format(QViTunesString("Select %@ to add"), cls->displayName()), directory, name))
        QViTunesDataSource().attachFile(shown, path, format(QViTunesString("add %@ to document"), cls->displayName()));
}

void QViTunesLibraryResourceEditor::replaceResource(Object*) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    ZNRDocument* shown = document();
    if (!cls || !shown || !resource()) return;
    if (!confirmAction("Replace", format(QViTunesString("replace it with another %@."), cls->displayName()), resource()))
        return;
    std::vector<std::string> chosen =
        runOpenPanel(format(QViTunesString("Select replacement %@"), cls->displayName()), "", "");
    if (chosen.empty()) return;
    // One resource is replaced by one file, so further choices are ignored. The undo step is named
    // after the new resource, and not at all when none was made.
    if (ZNRResource* made = replaceResourceWithFile(resource(), chosen.front(), false))
        KLTSetActionNameWithFormat(shown->undoManager(), QViTunesString("replace %@"), made->localizedNameForUndo());
}

void QViTunesLibraryResourceEditor::updateResource(Object*) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    // Held by reference because the question and the file panel both run before it is used again.
    Ref<ZNRResource> shown(resource());
    if (!cls || !shown || !document()) return;
    if (!confirmAction("Update", format(QViTunesString("update it with an equivalent %@."), cls->displayName()),
                       shown.get()))
        return;
    // The panel starts at the file in use, since an updated library is likely to lie beside it or
    // carry its name.
    std::filesystem::path current(shown->resourcePath());
    std::vector<std::string> chosen = runOpenPanel(format(QViTunesString("Select updated %@"), cls->displayName()),
                                                   current.parent_path().string(), current.filename().string());
    if (chosen.empty()) return;
    // The step is named even when the chosen file cannot be read: the
    // resource points at it now, and Undo points it back.
    shown->updateResourcePath(chosen.front());
    KLTSetActionNameWithFormat(document()->undoManager(), QViTunesString("update %@"), shown->localizedNameForUndo());
}

void QViTunesLibraryResourceEditor::removeResource(Object*) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    ZNRDocument* shown = document();
    // Held while the document lets go of it.
    Ref<ZNRResource> removed(resource());
    if (!cls || !shown || !removed) return;
    if (!confirmAction("Remove", format(QViTunesString("remove the %@"), cls->displayName()), removed.get())) return;
    // A removal that fails leaves the undo name alone. The name is read from the removed resource,
    // which is why it must still be alive here.
    if (shown->removeResourceOfType(removed->resourceName(), cls->resourceTypeKey()))
        KLTSetActionNameWithFormat(shown->undoManager(), QViTunesString("remove %@"), removed->localizedNameForUndo());
}

void QViTunesLibraryResourceEditor::useCurrentLibrary(Object*) {
    ZNRDataResource::Meta* cls = QViTunesDataSource().resourceClass();
    Ref<ZNRResource> shown(resource());
    if (!cls || !shown || !document()) return;
    if (!confirmAction("Always use current", format(QViTunesString("always use your current %@"), cls->displayName()),
                       shown.get()))
        return;
    // Sent by selector, so the editor needs no knowledge of the library resource's own type.
    shown->performSelector("setUseRecentLibraryPath");
    KLTSetActionNameWithFormat(document()->undoManager(), QViTunesString("always use current %@"),
                               shown->localizedNameForUndo());
}

bool QViTunesLibraryResourceEditor::validateUseCurrentLibrary(MenuItem*) {
    ZNRDocument* shown = document();
    ZNRResource* library = resource();
    // The command is off for a locked document or when no resource is being edited.
    if (!shown || shown->isLocked() || !library) return false;
    Ref<Object> following = library->performSelector("useRecentLibraryPath");
    // No answer counts as not following, which leaves the command enabled; once the resource
    // follows the current library, there is nothing left to switch.
    return !(following && fromObject<bool>(following.get()));
}
