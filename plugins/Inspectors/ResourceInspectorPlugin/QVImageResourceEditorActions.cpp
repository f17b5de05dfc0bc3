// The image editor's action pull-down: its items, what enables them, and
// what they do. Every change is the engine's undo step, named here.
#include "QVImageResourceEditor.h"

#include "QVResourceInspectorPlugin.h"

#include "appkit/Nib.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/AlertPanels.h"
#include "appkit/Event.h"
#include "appkit/Image+Pasteboard.h"
#include "appkit/Menu.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Format.h"

#include <filesystem>

using namespace ns;

// The format passes through QVResourceInspectorString before its %@ is filled with the image
// class's display name, so the literal at each call is also the key handed to that function.
// Without a document or an undo manager nothing is named. Callers make their change first and name
// it afterwards.
void QVImageResourceEditor::nameUndoStep(const char* actionFormat) {
    ZNRDocument* shown = document();
    if (UndoManager* undo = shown ? shown->undoManager() : nullptr)
        KLTSetActionNameWithFormat(undo, QVResourceInspectorString(actionFormat), imageClass()->displayName());
}

// ---- The pull-down

void QVImageResourceEditor::rebuildActionPullDownAddSection(PopUpButton* pullDown) {
    // The base section is built first, so the image item follows whatever that adds.
    QVResourceEditor::rebuildActionPullDownAddSection(pullDown);
    addPullDownItem(pullDown, QVResourceInspectorString("Add From Pasteboard"),
                    NS_ACTION(QVImageResourceEditor::addResourceFromPasteboard).selector());
}

// Builds the base section, a separator, the pair of local and referenced items when there is more
// than one image, and then the two items that act on the whole list.
void QVImageResourceEditor::rebuildActionPullDownModifySection(PopUpButton* pullDown) {
    QVResourceEditor::rebuildActionPullDownModifySection(pullDown);
    pullDown->menu()->addItem(MenuItem::separatorItem().get());
    ZNRDocument* shown = document();
    // The pair needs at least two images; with none or one it is left out.
    if (shown && shown->resourcesOfType(imageClass()->resourceTypeKey()).size() > 1) {
        struct Choice {
            std::string title;
            SEL action;
        };
        Choice local{QVResourceInspectorString("Make Local Copy For All"),
                     NS_ACTION(QVImageResourceEditor::makeLocalForAll).selector()};
        Choice referenced{QVResourceInspectorString("Make Referenced For All"),
                          NS_ACTION(QVImageResourceEditor::makeReferencedForAll).selector()};
        // One referenced image is enough to put the local item first. With three images of which
        // one is referenced, "Make Local Copy For All" is the plain item and "Make Referenced For
        // All" its alternate; with all three local the two change places.
        const bool anyReferenced = anyImagesAreReferenced();
        const Choice& first = anyReferenced ? local : referenced;
        const Choice& alternate = anyReferenced ? referenced : local;
        addPullDownItem(pullDown, first.title, first.action);
        MenuItem* item = addPullDownItem(pullDown, alternate.title, alternate.action);
        // AppKit shows an alternate item in place of the one directly above it while its modifier,
        // here Option, is held. The two must stay adjacent and differ in their modifier mask, so
        // add no item between them.
        item->setKeyEquivalentModifierMask(AlternateKeyMask);
        item->setAlternate(true);
    }
    addPullDownItem(pullDown, QVResourceInspectorString("Load All"), NS_ACTION(QVImageResourceEditor::loadAll).selector());
    addPullDownItem(pullDown, QVResourceInspectorString("Remove All Unused"),
                    NS_ACTION(QVImageResourceEditor::removeAllUnused).selector());
}

// The two items work in opposite directions: the first goes from the image selected in the pane to
// the document, the second from the document's selection back to the pane.
void QVImageResourceEditor::rebuildActionPullDownInspectSection(PopUpButton* pullDown) {
    QVResourceEditor::rebuildActionPullDownInspectSection(pullDown);
    addPullDownItem(pullDown, QVResourceInspectorString("Locate in Document"),
                    NS_ACTION(QVImageResourceEditor::locateResourceInDocument).selector());
    addPullDownItem(pullDown, QVResourceInspectorString("Inspect Selected Image"),
                    NS_ACTION(QVImageResourceEditor::inspectResourceInDocument).selector());
}

// ---- Validation

bool QVImageResourceEditor::validateLoadAll(MenuItem*) { return !allImagesAreLoaded(); }

bool QVImageResourceEditor::validateRemoveAllUnused(MenuItem*) {
    ZNRDocument* shown = document();
    return shown && shown->hasUnusedImageResources();
}

// An image that no graphic uses has no place to be found at, so a usage count of 0 disables the
// item just as a missing selection does.
bool QVImageResourceEditor::validateLocateResourceInDocument(MenuItem*) {
    ZNRImageResource* selected = selectedImageResource();
    return selected && selected->resourceUsageCount() > 0;
}

bool QVImageResourceEditor::validateInspectResourceInDocument(MenuItem*) {
    return currentResourceInDocument() != nullptr;
}

// The action makes the same test again, because the pasteboard can change between the menu's
// validation and the command.
bool QVImageResourceEditor::validateAddResourceFromPasteboard(MenuItem*) {
    return ImageCanInitWithPasteboard(Pasteboard::generalPasteboard());
}

// One local image is enough. In a document with both local and referenced images this item and its
// counterpart are enabled together, and each action skips the images already in the wanted state.
bool QVImageResourceEditor::validateMakeReferencedForAll(MenuItem*) { return anyImagesAreLocal(); }

bool QVImageResourceEditor::validateMakeLocalForAll(MenuItem*) { return anyImagesAreReferenced(); }

// ---- Open panels

void QVImageResourceEditor::configureOpenPanel(OpenPanel* panel) {
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    // Packages open like folders, so an image stored inside one can be chosen.
    panel->setTreatsFilePackagesAsDirectories(true);
    // As delegate the editor has its panelIsValidFilename asked about the chosen files.
    panel->setDelegate(this);
}

// Paths are compared as plain strings, the exception by identity. While an update runs for an
// image at /art/a.png that path passes, but it is still refused if a second image holds it too.
// Outside an update updating_ is null and exempts none.
bool QVImageResourceEditor::panelIsValidFilename(SavePanel*, const std::string& path) const {
    for (const auto& held : resources())
        if (held->resourcePath() == path && held.get() != updating_.get()) return false;
    return true;
}

// Runs the panel modally, limited to the file types of the image class. Since the call blocks,
// updateResource can set updating_ around it and have the delegate see it for exactly that run.
std::vector<std::string> QVImageResourceEditor::runOpenPanel(const std::string& title, bool multiple,
                                                             const std::string& directory, const std::string& name) {
    Ref<OpenPanel> panel = OpenPanel::openPanel();
    panel->setTitle(title);
    configureOpenPanel(panel.get());
    panel->setAllowsMultipleSelection(multiple);
    const int answer = panel->runModalForDirectory(directory, name, imageClass()->resourceFileTypes());
    // The link to this editor lasts for the run alone, so a panel that lives on no longer asks it
    // about files.
    panel->setDelegate(nullptr);
    return answer == FileHandlingPanelOKButton ? panel->filenames() : std::vector<std::string>{};
}

// ---- Actions

bool QVImageResourceEditor::confirmActionForResource(const std::string& title, const std::string& phrase,
                                                     const std::string& button, ZNRImageResource* image) {
    // A null image counts as unused and so passes without a panel, as does a count of 0. A count
    // of 1 picks the singular text, 2 or more the plural one.
    const unsigned users = image ? image->resourceUsageCount() : 0;
    if (users == 0) return true;
    std::string body =
        users == 1 ? QVResourceInspectorString("Alert Panel Body When Image In Use Once",
                                               "The image %@ is in use by a graphic in this document\n"
                                               "Are you sure you want to %@?")
                   : QVResourceInspectorString("Alert Panel Body When Image In Use Multiple",
                                               "The image %@ is in use by graphics in this document\n"
                                               "Are you sure you want to %@?");
    // The first %@ of the body takes the image's name, the second the phrase. Cancel is the
    // default button and the action the alternate one, so the Return key declines, and any answer
    // but AlertAlternateReturn counts as no.
    const int answer = RunAlertPanel(QVResourceInspectorString(title), format(body, image->resourceName(),
                                                                              QVResourceInspectorString(phrase)),
                                     QVResourceInspectorString("Cancel"), QVResourceInspectorString(button));
    return answer == AlertAlternateReturn;
}

// Does nothing in a locked document, and leaves before any change when the panel is cancelled.
void QVImageResourceEditor::addResource(Object*) {
    ZNRDocument* shown = document();
    if (!shown || shown->isLocked()) return;
    ZNRImageResource::Meta* kind = imageClass();
    std::vector<std::string> chosen = runOpenPanel(QVResourceInspectorString("Select images to add..."),
                                                   kind->allowsMultiple(), kind->defaultResourceDirectory(), "");
    if (chosen.empty()) return;
    // Each chosen file is tried, and the first that yields an image becomes the remembered
    // selection. If the first of three files yields none, the second one's name is kept and the
    // third does not overwrite it.
    bool first = true;
    for (const std::string& path : chosen)
        if (ZNRImageResource* made = shown->newImageResourceWithFilename(path); made && first) {
            lastSelectedName_ = made->resourceName();
            first = false;
        }
    nameUndoStep("add %@");
    revert();
}

void QVImageResourceEditor::addResourceFromPasteboard(Object*) {
    ZNRDocument* shown = document();
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    if (!shown || shown->isLocked() || !ImageCanInitWithPasteboard(pasteboard)) return;
    ZNRImageResource* made = shown->imageResourceFromPasteboardType(pasteboard, ImagePasteboardTypeOn(pasteboard));
    // Without an image the method leaves here, so neither the selection nor the undo name is
    // touched.
    if (!made) return;
    lastSelectedName_ = made->resourceName();
    nameUndoStep("add %@ from pasteboard");
    revert();
}

void QVImageResourceEditor::replaceResource(Object*) {
    ZNRDocument* shown = document();
    // The reference keeps the image alive through two modal panels and its own replacement in the
    // document.
    Ref<ZNRImageResource> old(selectedImageResource());
    if (!shown || !old) return;
    if (!confirmActionForResource("Replace Image Resource", "replace it with another image", "Replace Image", old.get()))
        return;
    // The replacement usually lies beside the image it replaces: the panel
    // opens on that folder, not on wherever the program was started.
    const std::filesystem::path current(old->isLocal() ? old->lastResourcePath() : old->resolvedResourcePath());
    std::vector<std::string> chosen = runOpenPanel(QVResourceInspectorString("Select replacement image"), false,
                                                   current.parent_path().string(), "");
    if (chosen.empty()) return;
    // The replacement is made with the old image's local flag, so a local image gives way to a
    // local one and a referenced to a referenced. On failure the text collected here goes to the
    // document's message instead.
    std::string error;
    if (Ref<ZNRImageResource> made = ZNRImageResource::imageResourceWithFilename(chosen.front(), old->isLocal(), &error))
        shown->replaceImageResourceWithResource(old.get(), made.get());
    else
        shown->documentMessage(error);
    nameUndoStep("replace %@");
    revert();
}

// Unlike replaceResource, which builds a second image and swaps it in, this hands the document the
// same image object together with the chosen file.
void QVImageResourceEditor::updateResource(Object*) {
    ZNRDocument* shown = document();
    Ref<ZNRImageResource> image(selectedImageResource());
    if (!shown || !image) return;
    if (!confirmActionForResource("Update Image Resource", "update it with an equivalent image", "Update Image",
                                  image.get()))
        return;
    // A local image is looked for at its last resource path, a referenced one at its resolved
    // path.
    std::filesystem::path current(image->isLocal() ? image->lastResourcePath() : image->resolvedResourcePath());
    // The image's own file is what an update usually takes again.
    updating_ = image;
    // The path is split so that the panel opens on the image's folder with its file proposed:
    // /art/logo.png gives "/art" and "logo.png".
    std::vector<std::string> chosen = runOpenPanel(QVResourceInspectorString("Select updated image"), false,
                                                   current.parent_path().string(), current.filename().string());
    // Cleared before the test for Cancel, so that both outcomes end the exception. Left set, it
    // would let a later add panel accept a file this image already holds.
    updating_ = nullptr;
    if (chosen.empty()) return;
    shown->updateImageResourceWithFilename(image.get(), chosen.front());
    nameUndoStep("update %@");
    revert();
}

void QVImageResourceEditor::removeResource(Object*) {
    ZNRDocument* shown = document();
    // Held by reference because the document may drop its own hold during the removal.
    Ref<ZNRImageResource> image(selectedImageResource());
    if (!shown || !image) return;
    if (!confirmActionForResource("Remove Image Resource", "remove it", "Remove Image", image.get())) return;
    shown->removeImageResource(image.get());
    nameUndoStep("remove %@");
    revert();
}

// Loading names no undo step. The pane is refreshed even when there is no document.
void QVImageResourceEditor::loadAll(Object*) {
    if (ZNRDocument* shown = document()) shown->loadAllImageResources();
    revert();
}

// No confirmation is asked for, since images without users leave no graphic to warn about.
void QVImageResourceEditor::removeAllUnused(Object*) {
    ZNRDocument* shown = document();
    if (!shown || shown->isLocked()) return;
    shown->removeUnusedImageResources();
    nameUndoStep("remove unused image resources");
    revert();
}

// Images that are already referenced are skipped: with two of five local, makeReferenced runs
// twice.
void QVImageResourceEditor::makeReferencedForAll(Object*) {
    for (ZNRImageResource* image : images())
        if (image->isLocal()) image->makeReferenced();
    nameUndoStep("make all image resources referenced");
    revert();
}

// The mirror of makeReferencedForAll, converting just the images that are not local yet.
void QVImageResourceEditor::makeLocalForAll(Object*) {
    for (ZNRImageResource* image : images())
        if (!image->isLocal()) image->makeLocal();
    nameUndoStep("make all image resources local");
    revert();
}

void QVImageResourceEditor::locateResourceInDocument(Object*) {
    ZNRDocument* shown = document();
    if (ZNRImageResource* selected = selectedImageResource(); shown && selected) shown->locateImageResource(selected);
}

// The selection moves first, so that the refresh after it works from the new one.
void QVImageResourceEditor::inspectResourceInDocument(Object*) {
    selectCurrentImageResource();
    revert();
}
