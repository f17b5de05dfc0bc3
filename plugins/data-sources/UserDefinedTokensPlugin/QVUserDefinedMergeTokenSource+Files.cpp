// The user-defined page's files: the document's items saved to, loaded from
// or merged from a property list whose keys are item names and whose values
// are the items. A file to load is untrusted: anything in it that is not an
// item this page could have made refuses the whole file.
#include "QVUserDefinedMergeTokenSource.h"

#include "QVUserDefinedMergeTokenSourcePlugin.h"

#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "QVKFoundation/QVKFolders.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"
#include "appkit/AlertPanels.h"
#include "appkit/OpenPanel.h"
#include "appkit/SavePanel.h"
#include "appkit/WindowController.h"
#include "appkit/Workspace.h"
#include "foundation/files/FileManager.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/text/XMLCharacters.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

using namespace ns;

namespace {

constexpr const char* userMergeItemsFileName = "UserMergeItems";
// Used as the type offered when saving and as the filter when merging.
constexpr const char* userMergeItemsFileType = "plist";

// Null when the entry is missing and also when it is not a string, so callers handle both with one
// test.
String* userMergeItemsFileString(Dictionary* item, const char* key) {
    return dynamicCast<String>(item->objectForKey(key));
}

} // namespace

std::string QVUserDefinedMergeTokenSource::userMergeItemsDirectory() {
    return path::appendingComponent(QVKUserApplicationSupportDirectory(), "MergeItems");
}

// A folder that exists already is left as it is. A plain file of that name does not count as the
// folder, so creation is tried. A failure is told to the user but not to the caller, which goes on
// to show its panel.
void QVUserDefinedMergeTokenSource::prepareUserMergeItemsDirectory() {
    const std::string folder = userMergeItemsDirectory();
    bool isDirectory = false;
    if (FileManager::defaultManager()->fileExistsAtPath(folder, &isDirectory) && isDirectory) return;
    if (!FileManager::defaultManager()->createDirectoryAtPath(folder, true))
        RunAlertPanel(mergeTokenSourceDisplayName(),
                      format(QVUserDefinedTokensString("Can't create directory %@\nMerge Items not saved"), folder),
                      QVUserDefinedTokensString("OK"));
}

// Null without a document, or with one that has no window controller; the callers then run their
// panel modally instead of as a sheet.
Window* QVUserDefinedMergeTokenSource::sheetWindow() const {
    ZNRDocument* document = currentDocument();
    WindowController* controller = document ? document->currentDocumentWindowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

// Takes all of the file or nothing: the first entry that fails a check gives null, before any
// document has been touched. An empty dictionary is valid and gives an empty array, which callers
// must tell apart from null. Names are read from the items themselves; the file's keys are not
// looked at.
Ref<Array> QVUserDefinedMergeTokenSource::tokensWithContentsOfFile(const std::string& path) const {
    Ref<Object> contents;
    // A reader that throws is treated like a file of the wrong shape: the answer is null and the
    // caller reports it.
    try {
        contents = propertyListWithContentsOfFile(path);
    } catch (const Exception&) {
        return nullptr;
    }
    auto* file = dynamicCast<Dictionary>(contents.get());
    if (!file) return nullptr;
    // The classes the pop-up offers, its Option alternate included.
    std::vector<std::string> offered = valueClassNames_;
    auto has = [&](const char* name) { return std::find(offered.begin(), offered.end(), name) != offered.end(); };
    // When the pop-up offers the date class, "NSDate" is accepted in files as well, and it is
    // added once at most.
    if (has(ZNRValueClassNameDate) && !has("NSDate")) offered.push_back("NSDate");
    std::vector<Ref<Object>> items;
    items.reserve(file->count());
    // Views of the names in the file's own strings, which outlive this call's checks.
    std::unordered_set<std::string_view> names;
    names.reserve(file->count());
    for (const auto& [key, value] : *file) {
        // One entry that is not a dictionary refuses the whole file; the same goes for a missing
        // or non-string name, class or default value below.
        auto* item = dynamicCast<Dictionary>(value.get());
        if (!item) return nullptr;
        String* name = userMergeItemsFileString(item, ZNRUserMergeItemNameKey);
        String* className = userMergeItemsFileString(item, ZNRUserMergeItemValueClassNameKey);
        String* defaultValue = userMergeItemsFileString(item, ZNRUserMergeItemDefaultValueKey);
        if (!name || !className || !defaultValue) return nullptr;
        const std::string& text = name->string();
        // A name must hold something other than spaces, tabs and line ends, and must not occur
        // twice. Two items named "Client" refuse the file, since the second insert reports false;
        // "Client" and "Client " count as different names, as nothing is trimmed.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos || !names.insert(text).second) return nullptr;
        // The class name must match one of the offered names exactly.
        if (std::find(offered.begin(), offered.end(), className->string()) == offered.end()) return nullptr;
        // The file is saved as XML, which cannot hold some characters (a NUL, most
        // controls) that the other forms can: an item the page could not save is refused.
        if (firstCharacterXMLCannotHold(text) || firstCharacterXMLCannotHold(defaultValue->string())) return nullptr;
        // The three entries were found above, so a count of 3 means there are no others and the
        // item can be used as it stands. An item with a fourth entry is copied without it below.
        if (item->count() == 3) {
            items.emplace_back(item);
            continue;
        }
        // Only the three entries are taken: nothing else in the file reaches the document.
        Ref<MutableDictionary> clean = make<MutableDictionary>();
        clean->setObjectForKey(name, ZNRUserMergeItemNameKey);
        clean->setObjectForKey(className, ZNRUserMergeItemValueClassNameKey);
        clean->setObjectForKey(defaultValue, ZNRUserMergeItemDefaultValueKey);
        items.push_back(std::move(clean));
    }
    // In the file's order; the page shows them sorted.
    return Array::with(items);
}

// ---- Saving

void QVUserDefinedMergeTokenSource::saveUserMergeItems(Object*) {
    // With no items on the page or no document there is nothing to save, and no panel appears.
    if (tokens_.empty() || !currentDocument()) return;
    // Done before the panel is shown, because the panel opens in this folder.
    prepareUserMergeItemsDirectory();
    Ref<SavePanel> panel = SavePanel::savePanel();
    panel->setAllowedFileTypes({userMergeItemsFileType});
    panel->setAllowsOtherFileTypes(true);
    // The document travels with the panel as context, so the items saved are those of the document
    // the panel was opened for, even if another one is current by the time it ends.
    ZNRDocument* document = currentDocument();
    // A document without a window (one opened by a script) gets the panel on its own.
    if (Window* window = sheetWindow())
        panel->beginSheetForDirectory(userMergeItemsDirectory(), userMergeItemsFileName, window, this,
                                      SEL("saveUserMergeItemsPanelDidEnd:returnCode:contextInfo:"), document);
    else
        saveUserMergeItemsPanelDidEnd(panel.get(), panel->runModalForDirectory(userMergeItemsDirectory(),
                                                                               userMergeItemsFileName),
                                      document);
}

// Reached from the sheet by selector, or called directly with the result of the modal panel.
// Cancelling, or a context that is not a document, ends it without writing.
void QVUserDefinedMergeTokenSource::saveUserMergeItemsPanelDidEnd(SavePanel* panel, int returnCode,
                                                                  Object* contextInfo) {
    auto* document = dynamicCast<ZNRDocument>(contextInfo);
    if (returnCode != FileHandlingPanelOKButton || !panel || !document) return;
    const std::string path = panel->filename();
    // The panel is put away before anything else, so that a failure alert does not come up while
    // the sheet is still there.
    panel->orderOut(nullptr);
    // Collects the items from the document itself and not from the page's tokens. Each goes in
    // under its own name, which gives the form that tokensWithContentsOfFile reads back. An item
    // without a string as its name is left out, and of two with the same name the later one stays.
    Ref<MutableDictionary> file = make<MutableDictionary>();
    if (Array* items = document->userMergeItems())
        for (Object* item : *items)
            if (auto* dictionary = dynamicCast<Dictionary>(item))
                if (String* name = userMergeItemsFileString(dictionary, ZNRUserMergeItemNameKey))
                    file->setObjectForKey(dictionary, name->string());
    // Starts as false, so an exception and a refused write both end in the alert below.
    bool written = false;
    try {
        written = writePropertyListToFile(file.get(), path, true);
    } catch (const Exception&) {
        // A value without a property-list form: reported like a failed write.
    }
    if (!written) {
        RunAlertPanel(mergeTokenSourceDisplayName(),
                      format(QVUserDefinedTokensString("Can't save Merge Items to file %@"), path),
                      QVUserDefinedTokensString("OK"));
        return;
    }
    // Tells the desktop that the path has changed, so that file windows can show the new file.
    Workspace::sharedWorkspace()->noteFileSystemChanged(path);
}

// ---- Loading and merging

void QVUserDefinedMergeTokenSource::beginOpenPanel(bool merging) {
    // Shared by loading and merging; the flag decides which files can be chosen and what happens
    // to the items in the end.
    if (!currentDocument()) return;
    prepareUserMergeItemsDirectory();
    Ref<OpenPanel> panel = OpenPanel::openPanel();
    // openPanelDidEnd reads a single file name.
    panel->setAllowsMultipleSelection(false);
    panel->setAllowsOtherFileTypes(!merging);
    // Loading lists any file; merging only merge items files.
    std::vector<std::string> types;
    if (merging) types.push_back(userMergeItemsFileType);
    ZNRDocument* document = currentDocument();
    if (Window* window = sheetWindow()) {
        // A sheet reports back by selector, and its context is taken up by the document. The
        // choice between loading and merging therefore lies in which of two selectors is passed.
        panel->beginSheetForDirectory(userMergeItemsDirectory(), userMergeItemsFileName, types, window, this,
                                      merging ? SEL("mergeUserMergeItemsPanelDidEnd:returnCode:contextInfo:")
                                              : SEL("loadUserMergeItemsPanelDidEnd:returnCode:contextInfo:"),
                                      document);
    } else {
        // A modal panel returns its code here, so the shared ending can be called directly with
        // the flag.
        int code = panel->runModalForDirectory(userMergeItemsDirectory(), userMergeItemsFileName, types);
        openPanelDidEnd(panel.get(), code, document, merging);
    }
}

// Works on an empty page too, unlike merging.
void QVUserDefinedMergeTokenSource::loadUserMergeItems(Object*) { beginOpenPanel(false); }

void QVUserDefinedMergeTokenSource::mergeUserMergeItems(Object*) {
    // Merging adds to what is there; with no items on the page no panel opens.
    if (!tokens_.empty()) beginOpenPanel(true);
}

void QVUserDefinedMergeTokenSource::loadUserMergeItemsPanelDidEnd(OpenPanel* panel, int returnCode, Object* contextInfo) {
    openPanelDidEnd(panel, returnCode, contextInfo, false);
}

void QVUserDefinedMergeTokenSource::mergeUserMergeItemsPanelDidEnd(OpenPanel* panel, int returnCode,
                                                                   Object* contextInfo) {
    openPanelDidEnd(panel, returnCode, contextInfo, true);
}

// The common end of both commands, for sheets and modal panels. The file is read and checked in
// full before the document changes, so a refused file leaves its items as they were.
void QVUserDefinedMergeTokenSource::openPanelDidEnd(OpenPanel* panel, int returnCode, Object* contextInfo,
                                                    bool merging) {
    auto* document = dynamicCast<ZNRDocument>(contextInfo);
    if (returnCode != FileHandlingPanelOKButton || !panel || !document) return;
    const std::string path = panel->filename();
    Ref<Array> items = tokensWithContentsOfFile(path);
    // Tests for null, not for emptiness: loading a file with no entries goes on and sets an empty
    // list of items.
    if (!items) {
        // Told once the panel's sheet has gone.
        Ref<MutableDictionary> report = make<MutableDictionary>();
        // Title and message go into one dictionary because the delayed call below passes a single
        // object.
        report->setObjectForKey(
            String::with(QVUserDefinedTokensString(merging ? "Merge User Merge Tokens" : "Load User Merge Tokens")).get(),
            "title");
        report->setObjectForKey(
            String::with(format(QVUserDefinedTokensString(merging ? "Can't merge user merge tokens from file\n%@"
                                                                  : "Can't load user merge tokens from file\n%@"),
                                path))
                .get(),
            "message");
        // A delay of zero does not mean at once: the call is made on a later pass of the run loop,
        // after this method has returned.
        ns::performSelector(this, SEL("reportRefusedFile:"), report.get(), 0.0);
        return;
    }
    // Merging hands the items over to be added to the document's own; loading sets them as the
    // document's items.
    if (merging)
        document->addUserMergeItems(items.get());
    else
        document->setUserMergeItems(items.get());
    // The name is set after the change, so it labels the step just made. A document without an
    // undo manager skips it.
    if (UndoManager* undo = document->undoManager())
        undo->setActionName(QVUserDefinedTokensString(merging ? "merge user merge items" : "load user merge items"));
    // The panel may have been opened for a document that is no longer current. Its items have
    // changed all the same, but the page shows another document and needs no refresh.
    if (document == currentDocument()) revert(nullptr);
}

// Unpacks the dictionary made in openPanelDidEnd, so the keys "title" and "message" must match
// there. If either is missing or not a string, no alert is shown.
void QVUserDefinedMergeTokenSource::reportRefusedFile(Object* report) {
    auto* details = dynamicCast<Dictionary>(report);
    auto* title = details ? dynamicCast<String>(details->objectForKey("title")) : nullptr;
    auto* message = details ? dynamicCast<String>(details->objectForKey("message")) : nullptr;
    // The window is looked up now and not when the file was refused, so the sheet belongs to the
    // document current at this moment.
    if (title && message) KLTBeginSimpleAlertSheetWithMessage(title->string(), currentDocumentWindow(), message->string());
}
