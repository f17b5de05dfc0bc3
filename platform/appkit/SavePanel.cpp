/*
 * Runs a panel that browses one folder and turns a typed or selected name into the path to save
 * to. Both ways of running it pass through begin(), which shows a folder and sets the name, and
 * finish in end(), which stops the modal session or the sheet. goToDirectory() is the one place
 * where directory_ changes; it refills entries_ and ancestors_, whose indices match the list's
 * rows and the pop-up's items. ok() decides between entering a folder and accepting a path, and an
 * accepted path stays in chosen_ until cancel() or the next begin().
 */
#include "appkit/SavePanel.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Event.h"
#include "appkit/ActionDispatch.h"
#include "appkit/PopUpButton.h"
#include "appkit/ScrollView.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace ns {

namespace {

// The file list: the list's keys, and Command-Up and Command-Down (the
// display's Control key) to the parent and into the selected folder
// wherever the keyboard is in the panel.
class FilePanelBrowser : public ListView {
    NS_OBJECT(FilePanelBrowser, ListView)
    static void describeClass(ClassBuilder<FilePanelBrowser>&) {}

public:
    explicit FilePanelBrowser(Rect frame) : ListView(frame) {}

    bool performKeyEquivalent(Event* event) override {
        // Either modifier is enough. Without one the arrows are left alone, so that plain Up and
        // Down still move the selection.
        if (!(event->modifierFlags() & (CommandKeyMask | ControlKeyMask))) return false;
        switch (event->firstCharacter()) {
        // The action goes to the list's target, which the panel sets to itself, so these selectors
        // must stay methods of SavePanel.
        case UpArrowFunctionKey: sendAction(SEL("goToParentFolder:"), target(), this); return true;
        case DownArrowFunctionKey: sendAction(SEL("openSelection:"), target(), this); return true;
        default: return false;
        }
    }
};
NS_DEFINE_CLASS(FilePanelBrowser)

std::string savePanelLowered(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F would be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Counts the UTF-16 units of UTF-8 text by looking at lead bytes only. Continuation bytes
// (10xxxxxx) add nothing, and a lead byte of 0xF0 or more starts a character that needs a
// surrogate pair. "é" is two bytes but one unit; an emoji of four bytes is two units.
std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// ownHeight is the content's height without an accessory view; layoutContent() adds the
// accessory's height and the gap to it.
constexpr float savePanelWidth = 480, ownHeight = 400, accessoryGap = 8;

} // namespace

NS_DEFINE_CLASS_NAMED(SavePanel, "NSSavePanel")

void SavePanel::describeClass(ClassBuilder<SavePanel>& b) {
    // Controls, sheets and the name field reach these methods by selector, so renaming one here
    // means changing the matching SEL strings and selector comparisons too.
    NS_METHODS(b, savePanel, prompt, setPrompt, requiredFileType, setRequiredFileType, allowsOtherFileTypes,
               setAllowsOtherFileTypes, canCreateDirectories, setCanCreateDirectories, directory,
               setDirectory, nameFieldStringValue, setNameFieldStringValue, filename, runModal, ok, cancel,
               showsHiddenFiles, setShowsHiddenFiles, accessoryView, setAccessoryView, goToParentFolder,
               openSelection, choosePathItem, browserSelectionChanged, reloadEntries,
               treatsFilePackagesAsDirectories, setTreatsFilePackagesAsDirectories)
        NS_MEMBERS(allowedFileTypes, setAllowedFileTypes)
        .method("runModalForDirectory:file:", &SavePanel::runModalForDirectory)
        .method("beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
                &SavePanel::beginSheetForDirectory)
        .method("sheetDidEnd:returnCode:contextInfo:", &SavePanel::sheetDidEnd)
        .method("control:textView:doCommandBySelector:", &SavePanel::controlTextViewDoCommandBySelector)
        .method("controlTextDidChange:", &SavePanel::controlTextDidChange);
}

// Builds the views once and wires them to the panel. The zero y positions are placeholders that
// layoutContent() replaces; only the two buttons keep the positions given here, as they sit at the
// bottom whatever the height.
SavePanel::SavePanel()
    : ButtonPanel(Rect{{0, 0}, {savePanelWidth, ownHeight}}, TitledWindowMask | DocModalWindowMask) {
    setTitle("Save");
    auto content = make<View>(Rect{{0, 0}, {savePanelWidth, ownHeight}});
    nameLabel_ = make<TextField>(Rect{{16, 0}, {64, 20}});
    nameLabel_->setEditable(false);
    nameLabel_->setBezeled(false);
    nameLabel_->setDrawsBackground(false);
    nameLabel_->setStringValue("Save As:");
    content->addSubview(nameLabel_.get());
    nameField_ = make<TextField>(Rect{{84, 0}, {376, 22}});
    nameField_->setEditable(true);
    // Being the field's delegate is what brings Tab, the arrows, Return and Escape to
    // controlTextViewDoCommandBySelector().
    nameField_->setDelegate(this);
    content->addSubview(nameField_.get());
    pathPopUp_ = PopUpButton::withFrame(Rect{{120, 0}, {240, 24}}, false);
    pathPopUp_->setTarget(this);
    pathPopUp_->setAction(SEL("choosePathItem:"));
    content->addSubview(pathPopUp_.get());
    scrollView_ = make<ScrollView>(Rect{{20, 0}, {440, 200}});
    scrollView_->setHasVerticalScroller(true);
    scrollView_->setBorderType(BezelBorder);
    browser_ = Ref<ListView>(make<FilePanelBrowser>(Rect{{0, 0}, {440, 200}}).get());
    browser_->setTarget(this);
    browser_->setAction(SEL("browserSelectionChanged:"));
    browser_->setDoubleAction(SEL("openSelection:"));
    scrollView_->setDocumentView(browser_.get());
    content->addSubview(scrollView_.get());
    cancelButton_ = make<Button>(Rect{{280, 16}, {90, 24}});
    cancelButton_->setTitle("Cancel");
    cancelButton_->setKeyEquivalent(std::string(1, static_cast<char>(EscapeCharacter)));
    cancelButton_->setTarget(this);
    cancelButton_->setAction(SEL("cancel:"));
    content->addSubview(cancelButton_.get());
    okButton_ = make<Button>(Rect{{380, 16}, {90, 24}});
    okButton_->setTitle("Save");
    okButton_->setKeyEquivalent("\r");
    okButton_->setTarget(this);
    okButton_->setAction(SEL("ok:"));
    content->addSubview(okButton_.get());
    setContentView(content.get());
    // begin() puts the keyboard here, and startNameInNewFolder() returns it to the name field only
    // while this is still the initial responder.
    setInitialFirstResponder(nameField_.get());
    // Comes last because it moves the views made above and needs the content view in place.
    layoutContent();
}

// Places everything from the content's height, with y growing upwards. The space an accessory
// takes is added both to the height and to the list's bottom, so the list keeps its size: with
// none, 400 - 84 - 52 = 264; with one 40 high, the height is 448, the list's bottom 100, and 448 -
// 84 - 100 is again 264.
void SavePanel::layoutContent() {
    float accessory = accessoryView_ ? accessoryView_->frame().size.height + accessoryGap : 0;
    float height = ownHeight + accessory;
    setContentSize({savePanelWidth, height});
    contentView()->setFrame({{0, 0}, {savePanelWidth, height}});
    if (accessoryView_) {
        Size size = accessoryView_->frame().size;
        // Centred across the panel, just above the buttons, which end at 16 + 24 = 40.
        accessoryView_->setFrameOrigin({(savePanelWidth - size.width) / 2, 52});
    }
    nameLabel_->setFrameOrigin({16, height - 36});
    nameField_->setFrameOrigin({84, height - 37});
    pathPopUp_->setFrameOrigin({120, height - 72});
    float listBottom = 52 + accessory;
    scrollView_->setFrame({{20, listBottom}, {440, height - 84 - listBottom}});
    // The scroll view's frame was just set, so the list is tiled again to suit it.
    browser_->tile();
}

SavePanel::~SavePanel() = default;

Ref<SavePanel> SavePanel::savePanel() { return make<SavePanel>(); }

// The OK button's title is where the prompt is kept; there is no separate field for it.
std::string SavePanel::prompt() const { return okButton_->title(); }
void SavePanel::setPrompt(const std::string& prompt) { okButton_->setTitle(prompt); }

void SavePanel::setShowsHiddenFiles(bool flag) {
    if (showsHiddenFiles_ == flag) return;
    showsHiddenFiles_ = flag;
    reloadEntries();
}

void SavePanel::setAccessoryView(View* view) {
    if (view == accessoryView_.get()) return;
    // The old view leaves the content before its reference is replaced, and accessoryView_ is set
    // before layoutContent(), which measures it.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = Ref<View>(view);
    if (view) contentView()->addSubview(view);
    layoutContent();
}

// ---- Browsing ---------------------------------------------------------------

bool SavePanel::showsEntry(const std::string& path, bool) { return delegateShows(path); }

void SavePanel::setTreatsFilePackagesAsDirectories(bool flag) {
    treatsFilePackagesAsDirectories_ = flag;
    // Until a folder has been shown there is nothing to read again.
    if (!directory_.empty()) reloadEntries();
}

// A package is an existing directory whose extension is in packageTypes(). The cheap name test
// comes first, so the file system is asked only about names that match. The extension is compared
// without its dot and with its case: "a.rtfd" matches the type "rtfd", "a.RTFD" does not.
bool SavePanel::isFilePackage(const std::string& path) const {
    if (treatsFilePackagesAsDirectories_) return false;
    std::string extension = std::filesystem::path(path).extension().string();
    const std::vector<std::string>& types = packageTypes();
    bool isDirectory = false;
    return !extension.empty() && std::find(types.begin(), types.end(), extension.substr(1)) != types.end() &&
           FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) && isDirectory;
}

// Folders stay enabled whatever the types, so that a person can browse through them. A package
// arrives here with isDirectory false and is judged by its extension like a file.
bool SavePanel::enablesEntry(const std::string& path, bool isDirectory) {
    if (isDirectory || allowedFileTypes_.empty() || allowsOtherFileTypes_) return true;
    std::string extension = std::filesystem::path(path).extension().string();
    return !extension.empty() &&
           std::find(allowedFileTypes_.begin(), allowedFileTypes_.end(), extension.substr(1)) != allowedFileTypes_.end();
}

void SavePanel::reloadEntries() {
    // The selection is remembered by name, since row numbers can shift when the folder is read
    // again. It has to be read before entries_ is cleared.
    std::string kept = browser_->selectedRow() >= 0 ? entries_[browser_->selectedRow()].name : std::string();
    entries_.clear();
    FileManager* files = FileManager::defaultManager();
    if (auto names = files->contentsOfDirectoryAtPath(directory_)) {
        for (const std::string& name : *names) {
            if (!showsHiddenFiles_ && name.starts_with('.')) continue;
            std::string path = (std::filesystem::path(directory_) / name).string();
            bool isDirectory = false;
            // A name the file manager does not find at its path, such as one removed since the
            // listing, is left out.
            if (!files->fileExistsAtPath(path, &isDirectory)) continue;
            // From here on a package counts as a file, which is what makes openSelection() choose
            // it instead of going into it.
            if (isDirectory && isFilePackage(path)) isDirectory = false;
            if (!showsEntry(path, isDirectory)) continue;
            entries_.push_back({name, path, isDirectory, enablesEntry(path, isDirectory)});
        }
    }
    // Sorts without regard to case, then by the exact bytes so that names differing only in case
    // have a fixed order: "README" comes before "readme".
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        std::string la = savePanelLowered(a.name), lb = savePanelLowered(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    // Rows are added in the order of entries_, because a selected row is used directly as an index
    // into it.
    std::vector<ListView::Row> rows;
    for (const Entry& entry : entries_) rows.push_back({entry.name, !entry.enabled, entry.isDirectory ? "\u25B8" : ""});
    browser_->setRows(std::move(rows));
    if (!kept.empty()) browser_->selectRowWithTitle(kept);
}

void SavePanel::rebuildPathPopUp() {
    ancestors_.clear();
    // Walks from the shown folder up to the root, whose parent is itself. "/a/b" gives "/a/b",
    // "/a" and "/".
    for (std::filesystem::path p(directory_);; p = p.parent_path()) {
        ancestors_.push_back(p.string());
        if (p == p.parent_path() || p.empty()) break;
    }
    pathPopUp_->removeAllItems();
    for (const std::string& path : ancestors_) {
        std::string title = std::filesystem::path(path).filename().string();
        // The root has no filename, so its whole path serves as the title.
        pathPopUp_->addItemWithTitle(title.empty() ? path : title);
    }
    // The first item is the shown folder itself.
    pathPopUp_->selectItemAtIndex(0);
}

std::string SavePanel::typedFolder(const std::string& name) const {
    // A slash in the middle alone does not make a folder: "Sub/" is one, "Sub/x" is treated as a
    // plain name.
    if (!(name.starts_with('/') || name.starts_with('~') || name.ends_with('/'))) return {};
    std::filesystem::path path;
    if (name.starts_with('~')) {
        const char* home = std::getenv("HOME");
        // relative_path() drops the leading slash left after "~". Without it, "~/Docs" would
        // append the absolute path "/Docs", which replaces the home folder instead of extending
        // it.
        path = std::filesystem::path(home ? home : "/") / std::filesystem::path(name.substr(1)).relative_path();
    } else {
        // A name starting with "/" replaces directory_ here; "Sub/" is taken within it.
        path = std::filesystem::path(directory_) / name;
    }
    return path.lexically_normal().string();
}

// A relative path is taken from the shown folder, or from "/" before there is one. Every check is
// made before directory_ changes, so a failure leaves the panel as it was. Callers pass references
// to directory_ and into ancestors_, both overwritten below, so `path` must not be read after that
// point.
bool SavePanel::goToDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::filesystem::path target = std::filesystem::path(directory_.empty() ? "/" : directory_) / path;
    target = target.lexically_normal();
    std::string folder = target.string();
    // Normalizing can leave a trailing slash: "/Users/a/.." becomes "/Users/". It is removed
    // because the parent of "/Users/" is "/Users", which would list the folder twice in the pop-up
    // and upset the comparison with the previous folder's parent. "/" itself is kept.
    if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    bool isDirectory = false;
    if (!FileManager::defaultManager()->fileExistsAtPath(folder, &isDirectory) || !isDirectory) return false;
    std::string previous = directory_;
    directory_ = folder;
    // Empties the list first, so that reloadEntries() does not carry a selected name over from the
    // folder being left.
    browser_->setRows({});
    reloadEntries();
    rebuildPathPopUp();
    // Going up shows where the user came from.
    if (!previous.empty() && std::filesystem::path(previous).parent_path() == std::filesystem::path(folder))
        browser_->selectRowWithTitle(std::filesystem::path(previous).filename().string());
    // Reported even when nothing is selected, so that an override of entrySelected() hears about
    // each change of folder.
    entrySelected(browser_->selectedRow() >= 0 ? &entries_[browser_->selectedRow()] : nullptr);
    return true;
}

void SavePanel::goToParentFolder(Object*) {
    std::filesystem::path current(directory_);
    // At the root the parent is the folder itself, which counts as nowhere to go.
    if (current == current.parent_path() || !goToDirectory(current.parent_path().string())) Beep();
}

void SavePanel::openSelection(Object*) {
    long row = browser_->selectedRow();
    if (row < 0) return Beep();
    // A copy, because goToDirectory() refills entries_ while its path is in use.
    Entry entry = entries_[row];
    if (entry.isDirectory) goToDirectory(entry.path);
    else ok(this);
}

void SavePanel::choosePathItem(Object*) {
    long index = pathPopUp_->indexOfSelectedItem();
    if (index >= 0 && index < static_cast<long>(ancestors_.size())) goToDirectory(ancestors_[index]);
}

void SavePanel::browserSelectionChanged(Object*) {
    long row = browser_->selectedRow();
    entrySelected(row >= 0 ? &entries_[row] : nullptr);
}

void SavePanel::entrySelected(const Entry* entry) {
    // Selecting a folder leaves the name alone, so a typed name survives browsing.
    if (entry && !entry->isDirectory) setNameFieldStringValue(entry->name);
}

// Splits the text at its last slash, looks in the folder before it and matches what follows.
// "Docs/re" looks in "Docs" under the shown folder for names starting with "re", and the result
// keeps "Docs/" in front.
std::string SavePanel::completedName(const std::string& typed) const {
    std::size_t slash = typed.rfind('/');
    std::string folderPart = slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
    std::string prefix = slash == std::string::npos ? typed : typed.substr(slash + 1);
    std::string folder = directory_;
    if (!folderPart.empty()) {
        folder = typedFolder(folderPart);
        if (folder.empty()) return {};
    }
    struct Candidate {
        std::string name;
        bool isDirectory;
    };
    std::vector<Candidate> candidates;
    FileManager* files = FileManager::defaultManager();
    if (auto names = files->contentsOfDirectoryAtPath(folder)) {
        for (const std::string& name : *names) {
            // Hidden names take part when they are shown, or when the typed part itself starts
            // with a dot.
            if (name.starts_with('.') && !showsHiddenFiles_ && !prefix.starts_with('.')) continue;
            bool isDirectory = false;
            std::string path = (std::filesystem::path(folder) / name).string();
            if (files->fileExistsAtPath(path, &isDirectory))
                candidates.push_back({name, isDirectory && !isFilePackage(path)});
        }
    }
    // Exact case first; failing that, any case.
    std::vector<Candidate> matches;
    // The second pass runs only if the first found nothing, so typing "re" beside "Readme" and
    // "report" completes to "report" alone.
    for (bool anyCase : {false, true}) {
        for (const Candidate& c : candidates)
            if (anyCase ? savePanelLowered(c.name).starts_with(savePanelLowered(prefix)) : c.name.starts_with(prefix)) matches.push_back(c);
        if (!matches.empty()) break;
    }
    if (matches.empty()) return {};
    // Sorting makes the result independent of the order of the listing, as the common start below
    // takes its spelling from the first match.
    std::sort(matches.begin(), matches.end(), [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
    std::string completed;
    if (matches.size() == 1) {
        completed = folderPart + matches[0].name + (matches[0].isDirectory ? "/" : "");
    } else {
        std::string common = matches[0].name;
        for (const Candidate& c : matches) {
            std::size_t n = 0;
            while (n < common.size() && n < c.name.size() &&
                   std::tolower(static_cast<unsigned char>(common[n])) == std::tolower(static_cast<unsigned char>(c.name[n])))
                ++n;
            // Shortens the common start with each match, ignoring case. For "rep" with "Report A"
            // and "REPORT B", the latter sorts first and the result is "REPORT " with its
            // capitals.
            common.resize(n);
        }
        if (common.size() < prefix.size()) return {};
        completed = folderPart + common;
    }
    // Text that would not change counts as no completion, so the caller beeps.
    return completed == typed ? std::string() : completed;
}

// Returning true tells the field's editor that the command has been dealt with; false leaves it to
// the editor's own handling.
bool SavePanel::controlTextViewDoCommandBySelector(Object*, TextView* textView, const std::string& selector) {
    // Return and Escape in the name field press the panel's buttons.
    if (selector == "insertNewline:") {
        ok(this);
        return true;
    }
    if (selector == "cancelOperation:") {
        cancel(this);
        return true;
    }
    // The arrows browse the list while the keyboard stays in the name.
    if (selector == "moveUp:" || selector == "moveDown:") {
        browser_->moveSelectionBy(selector == "moveUp:" ? -1 : 1);
        return true;
    }
    if (selector != "insertTab:" || !textView) return false;
    std::string completed = completedName(textView->string());
    if (completed.empty()) {
        Beep();
        // Still handled: a failed completion must not let Tab move the keyboard out of the field.
        return true;
    }
    textView->setString(completed);
    // Puts the insertion point at the end. Text ranges count UTF-16 units while the string is
    // UTF-8, so its size() would be too large for "é.txt": six bytes, five units.
    textView->setSelectedRange({static_cast<unsigned>(utf16Length(completed)), 0});
    // A completed name in the shown folder is also the list's selection.
    if (completed.find('/') == std::string::npos && browser_->selectRowWithTitle(completed))
        entrySelected(&entries_[browser_->selectedRow()]);
    return true;
}

// Replaces the whole list of types; an empty type leaves the list empty, which allows any type.
void SavePanel::setRequiredFileType(const std::string& type) {
    allowedFileTypes_.clear();
    if (!type.empty()) allowedFileTypes_.push_back(type);
}

// Types are kept without a leading dot, as the extension comparisons expect: ".txt" is stored as
// "txt". Empty strings are dropped.
void SavePanel::setAllowedFileTypes(const std::vector<std::string>& types) {
    allowedFileTypes_.clear();
    for (const std::string& type : types)
        if (!type.empty()) allowedFileTypes_.push_back(type.front() == '.' ? type.substr(1) : type);
}

void SavePanel::controlTextDidChange(Notification*) {
    // Reads the editor, which holds the text while it is being typed; the field takes it over when
    // editing is validated, as ok() does.
    if (TextView* editor = dynamicCast<TextView>(nameField_->currentEditor())) nameTyped(editor->string());
}

std::string SavePanel::nameFieldStringValue() const { return nameField_->stringValue(); }

void SavePanel::setNameFieldStringValue(const std::string& name) {
    // Setting the value ends editing; a person typing in the field goes on typing there.
    const bool editing = nameField_->currentEditor() != nullptr;
    nameField_->setStringValue(name);
    if (editing && makeFirstResponder(nameField_.get())) nameField_->selectText(this);
}

// Adds the first allowed type when the name lacks an allowed extension. With the types "txt" and
// "md", "notes" becomes "notes.txt", "notes.md" stays, and "notes.pdf" becomes "notes.pdf.txt". If
// other types are allowed "notes.pdf" stays too, but "notes" still gets ".txt".
std::string SavePanel::pathForName(const std::string& name) const {
    if (name.empty()) return {};
    std::string file = name;
    if (!allowedFileTypes_.empty()) {
        std::string extension = std::filesystem::path(name).extension().string();
        if (!extension.empty()) extension.erase(0, 1);
        bool allowed = std::find(allowedFileTypes_.begin(), allowedFileTypes_.end(), extension) !=
                       allowedFileTypes_.end();
        if (!allowed && !(allowsOtherFileTypes_ && !extension.empty())) file += "." + allowedFileTypes_.front();
    }
    return (std::filesystem::path(directory_) / file).string();
}

std::string SavePanel::filename() const {
    return chosen_.empty() ? pathForName(nameFieldStringValue()) : chosen_;
}

bool SavePanel::createDirectory(const std::string& name, std::string* error) {
    if (!canCreateDirectories_) {
        if (error) *error = "this panel may not create folders";
        return false;
    }
    // Only a single path component is accepted, so the new folder lies directly in the shown one.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        if (error) *error = "\"" + name + "\" is not a folder name";
        return false;
    }
    return FileManager::defaultManager()->createDirectoryAtPath(
        (std::filesystem::path(directory_) / name).string(), false, error);
}

namespace {

// Asks a yes-or-no question with the panel and the path as arguments. A message that could not be
// sent counts as yes, the same answer as for a delegate without the method. `text` holds the boxed
// path for the length of the call.
bool askDelegate(Object* target, SEL question, SavePanel* panel, const std::string& path) {
    auto text = toObject(path);
    Ref<Object> answer;
    if (!sendWithArguments(target, question, {panel, text.get()}, &answer)) return true;
    return fromObject<bool>(answer.get());
}

} // namespace

bool SavePanel::delegateAccepts(const std::string& path) {
    Object* target = delegate();
    if (!target || !target->respondsToSelector(SEL("panel:isValidFilename:"))) return true;
    return askDelegate(target, SEL("panel:isValidFilename:"), this, path);
}

bool SavePanel::delegateShows(const std::string& path) {
    Object* target = delegate();
    if (!target || !target->respondsToSelector(SEL("panel:shouldShowFilename:"))) return true;
    return askDelegate(target, SEL("panel:shouldShowFilename:"), this, path);
}

// chosen_ changes only once the delegate has accepted the path; an empty or refused name leaves it
// untouched.
bool SavePanel::acceptSelection() {
    std::string path = pathForName(nameFieldStringValue());
    if (path.empty() || !delegateAccepts(path)) return false;
    chosen_ = path;
    return true;
}

// Common start of both ways of running. The check comes first, so a panel already running keeps
// its state.
void SavePanel::begin(const std::string& path, const std::string& name) {
    if (modal_ || sheet_) raise(NSInternalInconsistencyException, "NSSavePanel: the panel is already running");
    // Tries the requested folder, then the one last shown, then the process's current directory.
    if (!goToDirectory(path) && !goToDirectory(directory_))
        goToDirectory(FileManager::defaultManager()->currentDirectoryPath());
    // Set after the change of folder, because entrySelected() may write to the name field during
    // it.
    setNameFieldStringValue(name);
    // Otherwise filename() would go on answering the path chosen in an earlier run.
    chosen_.clear();
    makeFirstResponder(initialFirstResponder());
}

int SavePanel::runAsModal() {
    // Holds the panel for the whole session, in case code run during it drops the last other
    // reference.
    Ref<SavePanel> keep(this);
    // Must be set before the session starts: ok() and end() do nothing unless the panel is marked
    // as running.
    modal_ = true;
    int code = Application::sharedApplication()->runModalForWindow(this);
    modal_ = false;
    orderOut(nullptr);
    // An aborted or stopped session chose nothing.
    return code == FileHandlingPanelOKButton ? code : FileHandlingPanelCancelButton;
}

int SavePanel::runModalForDirectory(const std::string& path, const std::string& name) {
    begin(path, name);
    return runAsModal();
}

void SavePanel::beginAsSheet(Window* window, Object* modalDelegate, SEL didEndSelector, Object* contextInfo) {
    modalDelegate_ = Weak<Object>(modalDelegate);
    didEnd_ = didEndSelector;
    contextInfo_ = Ref<Object>(contextInfo);
    // A sheet returns to its caller at once, so the panel keeps itself alive until sheetDidEnd()
    // takes this reference over.
    self_ = Ref<SavePanel>(this);
    sheet_ = true;
    Application::sharedApplication()->beginSheet(this, window, this, SEL("sheetDidEnd:returnCode:contextInfo:"),
                                                 nullptr);
}

void SavePanel::beginSheetForDirectory(const std::string& path, const std::string& name, Window* window,
                                       Object* modalDelegate, SEL didEndSelector, Object* contextInfo) {
    if (!window) raise(NSInvalidArgumentException, "NSSavePanel: a sheet needs a window");
    begin(path, name);
    beginAsSheet(window, modalDelegate, didEndSelector, contextInfo);
}

// Tries three things in order: a typed folder or full path, a folder the subclass wants entered,
// and last the name as a file. Only an accepted path ends the panel.
void SavePanel::ok(Object*) {
    if (!modal_ && !sheet_) return;
    // Brings text still being edited into the field, so that the calls below see what was typed.
    nameField_->validateEditing();
    // A typed folder is a place to go, not a name.
    if (std::string folder = typedFolder(nameFieldStringValue()); !folder.empty()) {
        // A full path to a file in an existing folder is the file chosen there.
        const std::filesystem::path typed(folder);
        bool isDirectory = false;
        const bool exists = FileManager::defaultManager()->fileExistsAtPath(folder, &isDirectory);
        // A package of the panel's types is a document, chosen as a file is.
        const bool enterable = exists && isDirectory && !isFilePackage(folder);
        // Takes the path as a file when it has no trailing slash and is not a folder to enter; the
        // file need not exist, only its parent. With "/tmp" present, "/tmp/new" chooses "new"
        // there, "/tmp" goes into the folder, and "/tmp/new/" can only mean a folder.
        if (!nameFieldStringValue().ends_with('/') && !enterable && typed.has_filename() &&
            goToDirectory(typed.parent_path().string())) {
            setNameFieldStringValue(typed.filename().string());
            // After a refusal the panel stays open in the file's folder with its name in the
            // field.
            if (!acceptSelection()) return Beep();
            return end(FileHandlingPanelOKButton);
        }
        // Also reached when the parent folder does not exist, and then it fails and beeps.
        if (!goToDirectory(folder)) return Beep();
        return startNameInNewFolder();
    }
    // A folder the panel may not choose is gone into, as Return in the list does.
    if (std::string folder = folderToEnterOnOK(); !folder.empty()) {
        if (!goToDirectory(folder)) return Beep();
        return startNameInNewFolder();
    }
    if (!acceptSelection()) {
        Beep();
        return;
    }
    end(FileHandlingPanelOKButton);
}

void SavePanel::startNameInNewFolder() {
    // Clears the typed path, which would otherwise be read as a folder again at the next OK.
    setNameFieldStringValue("");
    // The person goes on typing the name in the new folder.
    if (initialFirstResponder() == nameField_.get()) {
        makeFirstResponder(nameField_.get());
        nameField_->selectText(this);
    }
}

void SavePanel::cancel(Object*) {
    // filename() then goes back to working out a path from the name field.
    chosen_.clear();
    end(FileHandlingPanelCancelButton);
}

// A modal session gets the code back in runAsModal(), a sheet in sheetDidEnd(). When the panel is
// not running this does nothing.
void SavePanel::end(int code) {
    if (modal_) Application::sharedApplication()->stopModalWithCode(code);
    else if (sheet_) Application::sharedApplication()->endSheet(this, code);
}

void SavePanel::sheetDidEnd(Window*, int code, Object*) {
    // Takes over the reference made in beginAsSheet(), so the panel lives until this method
    // returns even if the delegate lets go of it.
    Ref<SavePanel> keep = std::move(self_);
    // Cleared before the delegate is called, so an ok() from there has no effect.
    sheet_ = false;
    // The delegate may order the panel out itself before using the file.
    if (Object* target = modalDelegate_.get(); target && !didEnd_.isNull()) {
        // Arguments are sent as objects, so the return code is boxed and held here during the
        // call.
        auto number = toObject(code);
        sendWithArguments(target, didEnd_, {this, number.get(), contextInfo_.get()});
    }
    orderOut(nullptr);
    contextInfo_ = nullptr;
}

} // namespace ns
