/*
 * Presents one engine resource in an inspector and carries out menu choices and name edits on it.
 * revertResource stores the resource to show and fills the controls; the actions and validators
 * then ask shownResource for it afresh, through the dispatch table, so a subclass's answer wins
 * over the stored pointer. rebuildActionPullDown creates menu items aimed at the editor, and the
 * validators bound in describeClass decide whether each can be chosen. Changes are made by the
 * resource or its document, and nameUndoAction labels the undo step afterwards. The inspector and
 * the stored resource are held weakly, so both are tested for null before use.
 */
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVActionMenuPopUpButton.h"

#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/CommandBinding.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/View.h"
#include "appkit/WindowController.h"
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <algorithm>

#include <strings.h>

NS_DEFINE_CLASS(QVResourceEditor)

constinit ns::DispatchedMessage QVResourceEditorDisplayName{"displayName"};
constinit ns::DispatchedMessage QVResourceEditorResourceClassName{"resourceClassName"};
constinit ns::DispatchedMessage QVResourceEditorResource{"resource"};
constinit ns::DispatchedMessage QVResourceEditorRevert{"revert"};
// The trailing colon stands for one argument, the pull-down button that rebuildActionPullDown
// passes with each of the four section messages.
constinit ns::DispatchedMessage QVResourceEditorAddSection{"rebuildActionPullDownAddSection:"};
constinit ns::DispatchedMessage QVResourceEditorModifySection{"rebuildActionPullDownModifySection:"};
constinit ns::DispatchedMessage QVResourceEditorInspectSection{"rebuildActionPullDownInspectSection:"};
constinit ns::DispatchedMessage QVResourceEditorOtherSection{"rebuildActionPullDownOtherSection:"};

using namespace ns;

// Enters the methods under the names that nibs, menu selectors and sends by name use. An entry
// with an explicit string serves where the C++ member's name differs, as addPullDownItem does from
// addPullDown:itemWithTitle:action:.
void QVResourceEditor::describeClass(ClassBuilder<QVResourceEditor>& b) {
    NS_METHODS(b, Meta::displayOrder, Meta::compareDisplayOrder, displayName, compareDisplayName,
               resourceClassName, awakeFromNib, validateMenuItem, rebuildActionPullDown,
               rebuildActionPullDownAddSection, rebuildActionPullDownModifySection,
               rebuildActionPullDownInspectSection, rebuildActionPullDownOtherSection, setInspector, document,
               resource, revertResource, ok, setResourceName, addResource, replaceResource, updateResource,
               removeResource, makeResourceLocal, makeResourceReferenced, changeResourceLocality,
               loadResource, openResource, locateResource, revealResource, saveResourceAs, forgetOriginalPath,
               makePathHomeRelative, makePathAbsolute)
        .method("resourceClass", &QVResourceEditor::resourceClass)
        .method("addPullDown:itemWithTitle:action:", &QVResourceEditor::addPullDownItem)
        .method(
            "applicationForResource:",
            +[](const QVResourceEditor* self, ZNRResource* resource) -> Ref<String> {
                // C++ callers test for an empty string, while callers by name get null for the
                // same answer, so the two must be converted here.
                std::string application = self->applicationForResource(resource);
                return application.empty() ? nullptr : String::with(application);
            })
        .method(
            "setResources:",
            +[](QVResourceEditor* self, Array* array) {
                // Elements of another class are dropped, because setResources calls compare on its
                // entries while sorting. A null array gives an empty list, which clears the
                // editor's resources.
                std::vector<Ref<ZNRResource>> list;
                if (array)
                    for (Object* item : *array)
                        if (auto* resource = dynamicCast<ZNRResource>(item)) list.emplace_back(resource);
                self->setResources(std::move(list));
            })
        .method("resources", &QVResourceEditor::resources)
        .method("saveResourceAsSavePanelDidEnd:returnCode:contextInfo:",
                &QVResourceEditor::saveResourceAsSavePanelDidEnd)
        NS_PROPERTIES((nameField, setNameField), (pathField, setPathField), (pathBox, setPathBox),
                      (statusLinkedField, setStatusLinkedField), (statusLoadedField, setStatusLoadedField));
    // Pairs each command's selector with the method that enables its menu item. The selector in
    // the header's Command constant must match the action the item sends, so a new menu action
    // needs its constant, its validator and an entry here.
    bindCommands(b)
        .validator(kAddResource, &QVResourceEditor::validateAddResource)
        .validator(kUpdateResource, &QVResourceEditor::validateUpdateResource)
        .validator(kReplaceResource, &QVResourceEditor::validateReplaceResource)
        .validator(kRemoveResource, &QVResourceEditor::validateRemoveResource)
        .validator(kLoadResource, &QVResourceEditor::validateLoadResource)
        .validator(kForgetOriginalPath, &QVResourceEditor::validateForgetOriginalPath)
        .validator(kMakePathHomeRelative, &QVResourceEditor::validateMakePathHomeRelative)
        .validator(kChangeResourceLocality, &QVResourceEditor::validateChangeResourceLocality)
        .validator(kMakePathAbsolute, &QVResourceEditor::validateMakePathAbsolute)
        .validator(kLocateResource, &QVResourceEditor::validateLocateResource)
        .validator(kRevealResource, &QVResourceEditor::validateRevealResource)
        .validator(kSaveResourceAs, &QVResourceEditor::validateSaveResourceAs)
        .validator(kOpenResource, &QVResourceEditor::validateOpenResource);
}

// Reports the call as deprecated and answers one constant, so classes that don't override it tie
// with each other in compareDisplayOrder.
float QVResourceEditor::Meta::displayOrder() const {
    KLTDeprecatedMethod(this, SEL("displayOrder"), "Resource editors are now displayed in alphabetical order");
    return 999.0f;
}

// A class that is not a resource editor, or null, counts as 999. An override answering 10 against
// such a class gives -1; two classes with the default give 0.
int QVResourceEditor::Meta::compareDisplayOrder(Class* other) const {
    auto* otherMeta = metaclassCast<QVResourceEditor>(other);
    float mine = displayOrder(), theirs = otherMeta ? otherMeta->displayOrder() : 999.0f;
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

// Ends every notification registration made with this editor as observer, so the center does not
// keep sending to a destroyed object.
QVResourceEditor::~QVResourceEditor() { NotificationCenter::defaultCenter()->removeObserver(this); }

// Fallback for subclasses that give no name of their own: the class name without its ending, not
// localised. A class SoundResourceEditor has 19 characters, loses the 14 of the ending and answers
// Sound.
std::string QVResourceEditor::displayName() const {
    KLTDeprecatedMethod(this, SEL("displayName"),
                        "For localization purposes you can no longer use a beautification of the class name to "
                        "make a resource editor displayName - make a concrete implemention of -displayName instead");
    std::string name = isa()->name();
    static constexpr std::string_view ending = "ResourceEditor";
    // The size must be strictly greater, so a class named exactly like the ending keeps its name
    // instead of answering an empty one.
    if (name.size() > ending.size() && name.ends_with(ending)) name.resize(name.size() - ending.size());
    return name;
}

std::string QVResourceEditor::shownDisplayName() const {
    return send(this, QVResourceEditorDisplayName, &QVResourceEditor::displayName);
}

// The answer is held in a Ref, so the resource outlives a change that makes the document let go of
// it while an action is still using it.
Ref<ZNRResource> QVResourceEditor::shownResource() const {
    return send(this, QVResourceEditorResource, &QVResourceEditor::resource);
}

// Ignores case, so "sound" and "Sound" compare as 0. A null other counts as an empty name and
// sorts first. strcasecmp promises only a sign, hence the reduction to -1, 0 or 1.
int QVResourceEditor::compareDisplayName(const QVResourceEditor* other) const {
    int order = strcasecmp(shownDisplayName().c_str(), other ? other->shownDisplayName().c_str() : "");
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Reaching this version means the subclass gave no name. The exception is caught here, but the
// empty answer still makes resourceClass raise its own.
std::string QVResourceEditor::resourceClassName() const {
    try {
        KLTSubclassResponsibility(this, SEL("resourceClassName"));
    } catch (const Exception& exception) {
        // Reported, as the base frameworks report it, and answered with no name.
        logMessage(exception.reason());
    }
    return {};
}

// After the first success the cached class is returned and the name is not asked for again. A
// failed lookup leaves the cache null, so the next call tries once more.
ZNRResource::Meta* QVResourceEditor::resourceClass() {
    if (resourceClass_) return resourceClass_;
    std::string name = send(this, QVResourceEditorResourceClassName, &QVResourceEditor::resourceClassName);
    // The cast gives null for a class that exists but is not a kind of ZNRResource, so that case
    // ends in the same exception as an unknown name.
    if (!name.empty()) resourceClass_ = metaclassCast<ZNRResource>(Class::named(name));
    if (!resourceClass_)
        raise(NSInternalInconsistencyException, "The className returned by %@ resourceClassName ('%@') does not exist",
              className(), name);
    return resourceClass_;
}

// Relies on the pull-down appending: with five items after the add, index 4 is the new one. The
// target is set explicitly so that both the action and the question whether it is enabled come to
// this editor, not to whatever has the focus.
MenuItem* QVResourceEditor::addPullDownItem(PopUpButton* pullDown, const std::string& title, SEL action) {
    pullDown->addItemWithTitle(title);
    // Equal titles would find the earlier item; the new one is the last.
    MenuItem* item = pullDown->menu()->itemAtIndex(pullDown->menu()->numberOfItems() - 1);
    item->setTitle(title);
    item->setTarget(this);
    item->setAction(action);
    return item;
}

// Every outlet is optional, since a subclass's nib may leave some out. The base class wakes first,
// then the controls get their state for showing no resource.
void QVResourceEditor::awakeFromNib() {
    QVInspectorSubEditor::awakeFromNib();
    if (nameField_) {
        nameField_->setEnabled(true);
        // Renaming stays off until revertResource has a resource to show.
        nameField_->setEditable(false);
        nameField_->setSelectable(false);
        // Committing an edit in the name field sends setResourceName with the field as sender,
        // which is where that method reads the new name.
        setTargetAction(nameField_.get(), this, NS_ACTION(QVResourceEditor::setResourceName));
    }
    if (pathField_) {
        pathField_->setEnabled(true);
        pathField_->setEditable(false);
        // The path can't be edited but stays selectable, so it can be copied.
        pathField_->setSelectable(true);
        // A long path keeps to the box's one line: its start and the file's
        // name show, the middle gives way to an ellipsis.
        if (Cell* cell = pathField_->cell()) cell->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    }
    // These two are bare cells that only report state, so typing and selecting are both turned
    // off.
    for (TextFieldCell* cell : {statusLinkedField_.get(), statusLoadedField_.get()})
        if (cell) {
            cell->setEditable(false);
            cell->setSelectable(false);
        }
}

// Looks up the validator by the item's action selector. The pull-down's items have this editor as
// target, which is why the menu asks here before enabling them.
bool QVResourceEditor::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

// Empties the menu and builds it anew, because some titles depend on the resource shown at this
// moment.
void QVResourceEditor::rebuildActionPullDown(PopUpButton* pullDown) {
    Menu* menu = pullDown->menu();
    // Change messages are held back during the rebuild, so the menu does not announce every
    // removal and addition. The earlier setting is remembered so that a caller who had already
    // turned them off finds them still off.
    bool changedMessages = menu->menuChangedMessagesEnabled();
    if (changedMessages) menu->setMenuChangedMessagesEnabled(false);
    if (auto* gear = dynamicCast<QVActionMenuPopUpButton>(pullDown)) {
        // Keeps its gear item as the face.
        gear->removeAllItems();
    } else {
        // In a plain pull-down the first item is the button's face and not a choice, so the title
        // item must go in before any section.
        pullDown->removeAllItems();
        std::string actions = QVLocalizedString("Actions", "Inspectors", "Actions");
        pullDown->addItemWithTitle(actions);
        if (PopUpButtonCell* cell = pullDown->popUpCell()) cell->setTitle(actions);
    }
    // The sections are sent through the table in a fixed order, so an override can replace one
    // section without touching the others. No separator goes before the last section; an override
    // that wants one adds it itself.
    send(this, QVResourceEditorAddSection, &QVResourceEditor::rebuildActionPullDownAddSection, pullDown);
    menu->addItem(MenuItem::separatorItem().get());
    send(this, QVResourceEditorModifySection, &QVResourceEditor::rebuildActionPullDownModifySection, pullDown);
    menu->addItem(MenuItem::separatorItem().get());
    send(this, QVResourceEditorInspectSection, &QVResourceEditor::rebuildActionPullDownInspectSection, pullDown);
    send(this, QVResourceEditorOtherSection, &QVResourceEditor::rebuildActionPullDownOtherSection, pullDown);
    if (changedMessages) menu->setMenuChangedMessagesEnabled(true);
}

void QVResourceEditor::rebuildActionPullDownAddSection(PopUpButton* pullDown) {
    addPullDownItem(pullDown, QVLocalizedString("Add", "Inspectors", "Add"), NS_ACTION(QVResourceEditor::addResource).selector());
}

void QVResourceEditor::rebuildActionPullDownModifySection(PopUpButton* pullDown) {
    addPullDownItem(pullDown, QVLocalizedString("Update", "Inspectors", "Update"), NS_ACTION(QVResourceEditor::updateResource).selector());
    addPullDownItem(pullDown, QVLocalizedString("Replace", "Inspectors", "Replace"), NS_ACTION(QVResourceEditor::replaceResource).selector());
    addPullDownItem(pullDown, QVLocalizedString("Remove", "Inspectors", "Remove"), NS_ACTION(QVResourceEditor::removeResource).selector());
    // This title is a placeholder: validateChangeResourceLocality replaces it with one that fits
    // the resource's current locality.
    addPullDownItem(pullDown, "Change Locality", NS_ACTION(QVResourceEditor::changeResourceLocality).selector());
    addPullDownItem(pullDown, QVLocalizedString("Make Path Absolute", "Inspectors", "Make Path Absolute"),
                    SEL("makePathAbsolute:"));
    addPullDownItem(pullDown,
                    QVLocalizedString("Make Path Home Relative", "Inspectors", "Make Path Home Relative"),
                    SEL("makePathHomeRelative:"));
    addPullDownItem(pullDown, QVLocalizedString("Forget Original Path", "Inspectors", "Forget Original Path"),
                    SEL("forgetOriginalPath:"));
    Ref<ZNRResource> shown = shownResource();
    // The word is fixed while the menu is built, and no validator updates it, so it is right only
    // if the menu is rebuilt after the load state changes. With no resource it reads Load.
    std::string load = shown && shown->isLoaded() ? "Reload" : "Load";
    addPullDownItem(pullDown, QVLocalizedString(load, "Inspectors", load), NS_ACTION(QVResourceEditor::loadResource).selector());
}

void QVResourceEditor::rebuildActionPullDownInspectSection(PopUpButton* pullDown) {
    std::string locate = QVLocalizedString("Locate in Finder", "Inspectors", "Locate in Finder");
    addPullDownItem(pullDown, locate, NS_ACTION(QVResourceEditor::locateResource).selector());
    // The trailing space keeps the two titles distinct for a pop-up that finds items by title,
    // while they look alike to the user.
    MenuItem* reveal = addPullDownItem(pullDown, locate + " ", NS_ACTION(QVResourceEditor::revealResource).selector());
    // As an alternate, the item takes the place of the one before it while the Option key is down.
    // The two must stay next to each other, so nothing may be added between them.
    reveal->setKeyEquivalentModifierMask(AlternateKeyMask);
    reveal->setAlternate(true);
    addPullDownItem(pullDown, QVLocalizedString("Save As...", "Inspectors", "Save As..."),
                    NS_ACTION(QVResourceEditor::saveResourceAs).selector());
    addPullDownItem(pullDown, QVLocalizedString("Open...", "Inspectors", "Open..."), NS_ACTION(QVResourceEditor::openResource).selector());
}

// Asked of the inspector each time and not cached, so the answer follows the inspector to another
// document. It is null once the inspector is gone.
ZNRDocument* QVResourceEditor::document() const {
    QVInspector* host = inspector();
    return host ? host->currentDocument() : nullptr;
}

// Entries must not be null, since the comparison calls through them. The stable sort leaves
// resources that compare equal in the order they arrived.
void QVResourceEditor::setResources(std::vector<Ref<ZNRResource>> resources) {
    auto before = [](const Ref<ZNRResource>& a, const Ref<ZNRResource>& b) { return a->compare(b.get()) < 0; };
    // The document mostly hands them over in order already: a check is a tenth of a sort.
    if (!std::is_sorted(resources.begin(), resources.end(), before))
        std::stable_sort(resources.begin(), resources.end(), before);
    resources_ = std::move(resources);
}

// Only fills the controls and remembers the resource; it does not change the resource itself. Null
// empties the fields, though the path box keeps its last title.
void QVResourceEditor::revertResource(ZNRResource* shown) {
    resource_ = shown;
    if (shown) {
        if (nameField_) {
            nameField_->setStringValue(shown->resourceName());
            nameField_->setEditable(true);
        }
        // For a local resource the path only tells where it came from, so the box says Original
        // Path and the text is dimmed. For a referenced one it is the path in use.
        bool local = shown->isLocal();
        if (pathBox_)
            pathBox_->setTitle(local ? QVLocalizedString("Original Path", "Inspectors", "Original Path")
                                     : QVLocalizedString("Path", "Inspectors", "Path"));
        if (pathField_) {
            pathField_->setTextColor(local ? Color::controlShadowColor().get() : Color::textColor().get());
            pathField_->setStringValue(shown->resourcePath());
        }
        if (statusLinkedField_)
            statusLinkedField_->setStringValue(
                local ? QVLocalizedString("Local", "Inspectors", "Local")
                      : QVLocalizedString("Referenced", "Inspectors", "Referenced"));
        if (statusLoadedField_) {
            // Failure is tested before the loaded state, so a resource whose last attempt failed
            // shows Load Failed whatever isLoaded answers.
            if (shown->loadAttemptFailed()) {
                statusLoadedField_->setTextColor(Color::redColor().get());
                statusLoadedField_->setStringValue(
                    QVLocalizedString("Load Failed", "Inspectors", "Load Failed"));
            } else if (shown->isLoaded()) {
                statusLoadedField_->setTextColor(Color::blackColor().get());
                statusLoadedField_->setStringValue(QVLocalizedString("Loaded", "Inspectors", "Loaded"));
            } else {
                statusLoadedField_->setTextColor(Color::darkGrayColor().get());
                statusLoadedField_->setStringValue(
                    QVLocalizedString("Not Loaded", "Inspectors", "Not Loaded"));
            }
        }
    } else {
        // With nothing shown, editing is turned off again so that no name can be typed for a
        // missing resource.
        if (nameField_) {
            nameField_->setStringValue("");
            nameField_->setEditable(false);
            nameField_->setSelectable(false);
        }
        if (pathField_) pathField_->setStringValue("");
        if (statusLinkedField_) statusLinkedField_->setStringValue("");
        if (statusLoadedField_) statusLoadedField_->setStringValue("");
    }
    // A cell is not a view and can't be marked for redrawing itself, so the view that draws it is.
    // A cell not yet placed in a view is skipped.
    for (TextFieldCell* cell : {statusLinkedField_.get(), statusLoadedField_.get()})
        if (auto* control = cell ? dynamicCast<View>(cell->controlView()) : nullptr) control->setNeedsDisplay(true);
}

// Passes the confirmation on to the inspector, and does nothing when there is none.
void QVResourceEditor::ok() {
    if (QVInspector* host = inspector()) host->ok(nullptr);
}

// An empty answer covers no resource, no path, no file on disk and no application known for it.
// validateOpenResource treats them alike and disables the item.
std::string QVResourceEditor::applicationForResource(ZNRResource* shown) const {
    if (!shown) return {};
    std::string path = shown->resourceDocumentPath();
    if (path.empty() || !FileManager::defaultManager()->fileExistsAtPath(path)) return {};
    std::string application;
    if (!Workspace::sharedWorkspace()->getInfoForFile(path, &application, nullptr)) return {};
    return application;
}

// Having no document counts as unlocked, so true does not mean a document exists. Code that needs
// one, such as setResourceName, tests for it separately.
bool QVResourceEditor::isUnlocked() const {
    ZNRDocument* current = document();
    return !current || !current->isLocked();
}

// Call this after the change, since it names the step that the change recorded. The format is both
// the lookup key and the fallback text: "rename %@ resource" with a class displayed as Sound gives
// "rename Sound resource". Without an undo manager nothing is named.
void QVResourceEditor::nameUndoAction(ZNRResource* changed, const char* actionFormat) const {
    auto* undoManager = dynamicCast<UndoManager>(changed->undoManager().get());
    auto* kind = metaclassCast<ZNRResource>(changed->isa());
    if (undoManager && kind)
        KLTSetActionNameWithFormat(undoManager, QVLocalizedString(actionFormat, "Inspectors", actionFormat),
                                   kind->displayName());
}

ZNRResource* QVResourceEditor::replaceResourceWithFile(ZNRResource* replaced, const std::string& path,
                                                       bool referenceOriginal) {
    ZNRDocument* current = document();
    if (!current || !replaced || path.empty()) return nullptr;
    auto* kind = metaclassCast<ZNRResource>(replaced->isa());
    if (!kind) return nullptr;
    const std::string type = kind->resourceTypeKey();
    // Where several may exist, the new resource is added and the old one stays in the document.
    if (kind->allowsMultiple()) return current->resourceWithNameOfTypeCreate(path, type, true, referenceOriginal);
    // Held while the document lets go of it, to be put back if no new one can be made.
    Ref<ZNRResource> old(replaced);
    // The old one has to leave first, because the document would refuse a second of this kind. If
    // the removal fails, nothing has changed yet and null is returned.
    if (!current->removeResourceOfType(old->name(), type)) return nullptr;
    if (ZNRResource* made = current->resourceWithNameOfTypeCreate(path, type, true, referenceOriginal)) return made;
    current->addResource(old.get());
    return nullptr;
}

// Ignores an empty or unchanged name, so leaving the field without an edit records no undo step. A
// sender that is not a control, a locked document or no document at all also ends it quietly.
void QVResourceEditor::setResourceName(Object* sender) {
    Ref<ZNRResource> shown = shownResource();
    auto* field = dynamicCast<Control>(sender);
    ZNRDocument* current = document();
    if (!shown || !field || !current || current->isLocked()) return;
    std::string newName = field->stringValue();
    if (newName.empty() || newName == shown->resourceName()) return;
    Ref<ZNRResource> keep(shown);
    // The document does the renaming and finds the resource by its old name and type. If it
    // refuses, the method returns before naming an undo step that was never made.
    if (!current->renameResourceWithNameOfType(shown->resourceName(),
                                               metaclassCast<ZNRResource>(shown->isa())->resourceTypeKey(), newName))
        return;
    nameUndoAction(shown, "rename %@ resource");
}

// Repeats the checks a menu validator would make, because the method can also be called directly.
// A refused or failed change beeps and leaves the undo name alone.
void QVResourceEditor::makeResourceLocal() {
    Ref<ZNRResource> shown = shownResource();
    if (!shown || !isUnlocked() || shown->isLocal()) return Beep();
    std::string error;
    if (!shown->makeLocal(&error)) return Beep();
    nameUndoAction(shown, "make %@ resource local");
}

// The mirror of makeResourceLocal: it needs a resource that is local now, and beeps otherwise.
void QVResourceEditor::makeResourceReferenced() {
    Ref<ZNRResource> shown = shownResource();
    if (!shown || !isUnlocked() || !shown->isLocal()) return Beep();
    std::string error;
    if (!shown->makeReferenced(&error)) return Beep();
    nameUndoAction(shown, "make %@ resource referenced");
}

// Switches to the opposite of the present state. With no resource it falls through to
// makeResourceLocal, which beeps.
void QVResourceEditor::changeResourceLocality(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (shown && shown->isLocal()) makeResourceReferenced();
    else makeResourceLocal();
}

void QVResourceEditor::loadResource(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown) return Beep();
    // Only a resource that has never been tried gets load; one that is loaded, or whose attempt
    // failed, gets reload.
    if (!shown->isLoaded() && !shown->loadAttemptFailed()) shown->load();
    else shown->reload();
    // Sent through the table so that the subclass's revert runs and the status field shows the
    // outcome of the load.
    send(this, QVResourceEditorRevert, &QVInspectorSubEditor::revert);
}

void QVResourceEditor::openResource(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown) return Beep();
    // Uses the same path that applicationForResource examined, so the file opened is the one the
    // menu title was worked out for.
    Workspace::sharedWorkspace()->openFile(shown->resourceDocumentPath());
}

// Shows the file the resource resolves to, with the viewer rooted at the top of the file system.
// revealResource differs for local resources, which it shows inside their document.
void QVResourceEditor::locateResource(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown) return Beep();
    Workspace::sharedWorkspace()->selectFileInFileViewerRootedAtPath(shown->resolvedResourcePath(), "/");
}

void QVResourceEditor::revealResource(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown) return Beep();
    std::string path = shown->isLocal() ? shown->resourceDocumentPath() : shown->resolvedResourcePath();
    // The root stays "/" for a referenced resource, or when the owner is not a ZNRDocument.
    // Otherwise the viewer is rooted at the document's own resource folder.
    std::string root = "/";
    if (shown->isLocal())
        if (auto* owner = dynamicCast<ZNRDocument>(shown->document())) root = owner->resourcePath();
    // Sent twice: a viewer that was not running yet may miss the first.
    for (int i = 0; i < 2; ++i) Workspace::sharedWorkspace()->selectFileInFileViewerRootedAtPath(path, root);
}

Ref<Data> QVResourceEditor::resourceContents(ZNRResource* saved) const {
    std::string path = saved->resolvedResourcePath();
    return path.empty() ? nullptr : FileManager::defaultManager()->contentsAtPath(path);
}

// Tries the resolved path, then the last known path, and at last the resource's name, so the save
// panel has a suggestion even without a file. A path /a/b/clip.mov gives clip.mov.
std::string QVResourceEditor::resourceFileName(ZNRResource* saved) const {
    std::string path = saved->resolvedResourcePath();
    if (path.empty()) path = saved->lastResourcePath();
    return path.empty() ? saved->resourceName() : path::lastPathComponent(path);
}

bool QVResourceEditor::saveResourceToFile(ZNRResource* saved, const std::string& path) {
    std::string error;
    Ref<Data> contents = resourceContents(saved);
    // Unreadable contents are null and stop the test before the write, so missing bytes and a
    // failed write lead to the same alert.
    bool written = contents && writeToFile({contents->bytes(), contents->length()}, path, true, &error);
    if (!written) {
        ZNRDocument* current = document();
        WindowController* controller = current ? current->mainDocumentWindowController() : nullptr;
        KLTBeginSimpleAlertSheet(
            QVLocalizedString("Save As Error Title", "Inspectors", "Save As Error"),
            controller ? controller->window() : nullptr,
            QVLocalizedString("Save As Error Message", "Inspectors", "Couldn't save %@ as %@"),
            resourceFileName(saved), path);
    }
    return written;
}

// The resource comes from contextInfo, not from shownResource, so the one chosen when the panel
// opened is saved even if another is shown by now. Cancelling does nothing.
void QVResourceEditor::saveResourceAsSavePanelDidEnd(SavePanel* panel, int returnCode, Object* contextInfo) {
    auto* saved = dynamicCast<ZNRResource>(contextInfo);
    if (returnCode != FileHandlingPanelOKButton || !panel || !saved) return;
    std::string path = panel->filename();
    // The panel is taken down before the write, because a failure puts up a sheet of its own.
    panel->orderOut(nullptr);
    saveResourceToFile(saved, path);
}

void QVResourceEditor::saveResourceAs(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown) return Beep();
    auto* owner = dynamicCast<ZNRDocument>(shown->document());
    WindowController* controller = owner ? owner->mainDocumentWindowController() : nullptr;
    Ref<SavePanel> panel = SavePanel::savePanel();
    // The sheet is not waited for: this method returns at once and the saving happens in the
    // callback. The selector must match the name entered in describeClass.
    panel->beginSheetForDirectory(homeDirectory(), resourceFileName(shown),
                                  controller ? controller->window() : nullptr, this,
                                  SEL("saveResourceAsSavePanelDidEnd:returnCode:contextInfo:"), shown);
}

// Applies only to a local resource, which no longer needs the path it came from; a referenced one
// depends on its path, so the request beeps.
void QVResourceEditor::forgetOriginalPath(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown || !shown->isLocal()) return Beep();
    shown->forgetOriginalPath();
    nameUndoAction(shown, "forget %@ original path");
}

// Needs a referenced resource whose path is absolute now; makePathAbsolute needs one whose path is
// not, so at most one of the two applies at a time.
void QVResourceEditor::makePathHomeRelative(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown || shown->isLocal() || !shown->resourcePathIsAbsolute()) return Beep();
    shown->makeResourcePathRelativeToHomeDirectory();
    nameUndoAction(shown, "make %@ path home relative");
}

void QVResourceEditor::makePathAbsolute(Object*) {
    Ref<ZNRResource> shown = shownResource();
    if (!shown || shown->isLocal() || shown->resourcePathIsAbsolute()) return Beep();
    shown->makeResourcePathAbsolute();
    nameUndoAction(shown, "make %@ path absolute");
}

// ---- Validation

bool QVResourceEditor::validateAddResource(MenuItem*) {
    if (!isUnlocked()) return false;
    // The first resource of a kind may always be added. With one already there, a second is
    // allowed only if the kind permits several, and only then is the resource class looked up.
    if (resources_.empty()) return true;
    ZNRResource::Meta* kind = resourceClass();
    return kind && kind->allowsMultiple();
}

// Update is for referenced resources and Replace for local ones, so with an unlocked document and
// a resource shown exactly one of the two is enabled.
bool QVResourceEditor::validateUpdateResource(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return isUnlocked() && shown && !shown->isLocal();
}

bool QVResourceEditor::validateReplaceResource(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return isUnlocked() && shown && shown->isLocal();
}

bool QVResourceEditor::validateRemoveResource(MenuItem*) { return isUnlocked() && shownResource(); }

// The lock is not consulted, so a resource in a locked document can still be loaded or reloaded.
bool QVResourceEditor::validateLoadResource(MenuItem*) { return shownResource() != nullptr; }

bool QVResourceEditor::validateForgetOriginalPath(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return isUnlocked() && shown && shown->isLocal();
}

// Asks what the action checks, and also whether the path can be expressed relative to the home
// directory, so the item is not offered for a path where that is impossible.
bool QVResourceEditor::validateMakePathHomeRelative(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return isUnlocked() && shown && !shown->isLocal() && shown->resourcePathIsAbsolute() &&
           shown->canMakeResourcePathRelativeToHomeDirectory();
}

// Also sets the item's title to the change that choosing it would make: Make Referenced for a
// local resource, Make Local Copy for a referenced one. When it answers false the title is left as
// it was.
bool QVResourceEditor::validateChangeResourceLocality(MenuItem* item) {
    Ref<ZNRResource> shown = shownResource();
    if (!isUnlocked() || !shown) return false;
    item->setTitle(shown->isLocal() ? QVLocalizedString("Make Referenced", "Inspectors", "Make Referenced")
                                    : QVLocalizedString("Make Local Copy", "Inspectors", "Make Local Copy"));
    return true;
}

bool QVResourceEditor::validateMakePathAbsolute(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return isUnlocked() && shown && !shown->isLocal() && !shown->resourcePathIsAbsolute() &&
           shown->canMakeResourcePathAbsolute();
}

// Offered only for referenced resources; Reveal is enabled for local ones too.
bool QVResourceEditor::validateLocateResource(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return shown && !shown->isLocal();
}

bool QVResourceEditor::validateRevealResource(MenuItem*) { return shownResource() != nullptr; }

// Only a local resource is offered for saving, and a locked document does not prevent it, since
// the document is not changed.
bool QVResourceEditor::validateSaveResourceAs(MenuItem*) {
    Ref<ZNRResource> shown = shownResource();
    return shown && shown->isLocal();
}

bool QVResourceEditor::validateOpenResource(MenuItem* item) {
    std::string openFormat = QVLocalizedString("Open in %@", "Inspectors", "Open in %@");
    Ref<ZNRResource> shown = shownResource();
    std::string application = shown ? applicationForResource(shown) : std::string();
    item->setTitle(format(openFormat, application.empty() ? std::string("...") : path::lastPathComponent(application)));
    return !application.empty();
}
