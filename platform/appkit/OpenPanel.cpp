/*
 * Tracks what the user picks in an open panel and decides whether OK may take it. Clicks, typed
 * names and callers change the pending selection; acceptSelection checks it against the listed
 * entries, the panel's options and the delegate, and then copies it to the chosen paths that
 * filenames answers. Both ways of running the panel go through start, which clears the two lists,
 * so an earlier run leaves nothing behind.
 */
#include "appkit/OpenPanel.h"

#include "appkit/TextField.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ns {

NS_DEFINE_CLASS_NAMED(OpenPanel, "NSOpenPanel")

void OpenPanel::describeClass(ClassBuilder<OpenPanel>& b) {
    NS_METHODS(b, openPanel, allowsMultipleSelection, setAllowsMultipleSelection, canChooseFiles,
               setCanChooseFiles, canChooseDirectories, setCanChooseDirectories, resolvesAliases,
               setResolvesAliases, validateVisibleColumns)
        .method("filenames", &OpenPanel::filenames)
        .method("runModalForDirectory:file:types:", &OpenPanel::runModalForDirectory)
        .method("beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
                &OpenPanel::beginSheetForDirectory);
}

OpenPanel::OpenPanel() {
    setTitle("Open");
    setPrompt("Open");
    nameLabel()->setStringValue("Name:");
}

Ref<OpenPanel> OpenPanel::openPanel() { return make<OpenPanel>(); }

// The type filter applies to files alone and compares the case as written: with types {"txt"},
// "a.txt" passes, while "a.TXT" and a file with no extension do not. The delegate is asked about
// whatever passes.
bool OpenPanel::showsEntry(const std::string& path, bool isDirectory) {
    if (!isDirectory && !types_.empty()) {
        std::string extension = std::filesystem::path(path).extension().string();
        if (extension.empty() || std::find(types_.begin(), types_.end(), extension.substr(1)) == types_.end())
            return false;
    }
    return delegateShows(path);
}

bool OpenPanel::enablesEntry(const std::string&, bool isDirectory) {
    // Folders stay enabled so the user can browse into them.
    return isDirectory || canChooseFiles_;
}

void OpenPanel::entrySelected(const Entry* entry) {
    if (entry) {
        selectFilenames({entry->path});
    } else {
        selected_.clear();
        setNameFieldStringValue("");
    }
}

namespace {

std::string openPanelLowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void OpenPanel::nameTyped(const std::string& typed) {
    // A path is chosen as typed when OK is pressed; the list stays as it is.
    if (typed.starts_with('~') || typed.find('/') != std::string::npos) return;
    // Drops the old selection first, so a name that matches no entry leaves nothing selected.
    // Otherwise the first enabled entry that starts with the typed text wins, ignoring case: "re"
    // picks "README" in a list of "Docs", "README", "report".
    selected_.clear();
    if (!typed.empty())
        for (long row = 0; row < static_cast<long>(entries().size()); ++row) {
            const Entry& entry = entries()[row];
            if (entry.enabled && openPanelLowered(entry.name).starts_with(openPanelLowered(typed))) {
                // Selects the row directly instead of through selectFilenames, which would
                // overwrite the name field while the user is typing in it.
                browser()->selectRow(row);
                selected_.push_back(entry.path);
                return;
            }
        }
    browser()->selectRow(-1);
}

// True for "/a/Report.txt" with "rep" in the field; false for an empty field or for several
// selected entries.
bool OpenPanel::selectionStartsWithTypedName() const {
    const std::string typed = nameFieldStringValue();
    return selected_.size() == 1 && !typed.empty() &&
           openPanelLowered(std::filesystem::path(selected_.front()).filename().string())
               .starts_with(openPanelLowered(typed));
}

// An empty answer means there is no folder to enter. A panel that can choose folders takes the
// folder instead of entering it, and a file package is not entered either.
std::string OpenPanel::folderToEnterOnOK() const {
    if (canChooseDirectories_ || !selectionStartsWithTypedName()) return {};
    const std::string& path = selected_.front();
    bool isDirectory = false;
    return FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) && isDirectory && !isFilePackage(path)
               ? path
               : std::string();
}

std::vector<std::string> OpenPanel::visibleFilenames() {
    reloadEntries();
    std::vector<std::string> visible;
    for (const Entry& entry : entries()) visible.push_back(entry.path);
    return visible;
}

void OpenPanel::validateVisibleColumns() {
    std::vector<std::string> visible = visibleFilenames();
    // Compares full path strings, so a path outside the listed folder is deselected as well.
    std::erase_if(selected_, [&](const std::string& path) {
        return std::find(visible.begin(), visible.end(), path) == visible.end();
    });
}

void OpenPanel::selectFilenames(const std::vector<std::string>& names) {
    selected_.clear();
    // Relative names are joined to the current folder: "b.txt" in "/a" becomes "/a/b.txt".
    for (const std::string& name : names)
        selected_.push_back(name.starts_with('/') ? name : (std::filesystem::path(directory()) / name).string());
    setNameFieldStringValue(selected_.empty() ? std::string()
                                              : std::filesystem::path(selected_.front()).filename().string());
    // The name field shows the first path's last component; a row is selected only when that path
    // lies directly in the listed folder.
    if (!selected_.empty() && std::filesystem::path(selected_.front()).parent_path() == std::filesystem::path(directory()))
        browser()->selectRowWithTitle(std::filesystem::path(selected_.front()).filename().string());
}

bool OpenPanel::acceptSelection() {
    // A name the user typed is the choice unless it is the start of the selection's.
    std::string typed = nameFieldStringValue();
    // With "/a/report.txt" selected, "rep" in the field keeps the selection and "notes.txt"
    // replaces it. The comparison of whole names matters for a multiple selection, where
    // selectionStartsWithTypedName is false: the field then holds the first entry's name, and
    // without this test OK would cut the selection down to that one entry.
    if (!typed.empty() && !selectionStartsWithTypedName() &&
        (selected_.empty() || std::filesystem::path(selected_.front()).filename() != typed))
        selectFilenames({typed});
    if (selected_.empty() || (selected_.size() > 1 && !allowsMultipleSelection_)) return false;
    std::vector<std::string> visible = visibleFilenames();
    // One unacceptable path refuses the whole selection, and chosen_ is left as it was.
    for (const std::string& path : selected_) {
        bool isDirectory = false;
        if (std::find(visible.begin(), visible.end(), path) == visible.end() ||
            !FileManager::defaultManager()->fileExistsAtPath(path, &isDirectory))
            return false;
        // A package is a document, chosen as a file is.
        if (isDirectory && isFilePackage(path)) isDirectory = false;
        if (!(isDirectory ? canChooseDirectories_ : canChooseFiles_) || !delegateAccepts(path))
            return false;
    }
    // Links are resolved in the copy, so the selection still names the entries as listed.
    chosen_ = selected_;
    if (resolvesAliases_)
        for (std::string& path : chosen_) {
            std::error_code error;
            if (std::filesystem::is_symlink(path, error)) {
                // A link that cannot be resolved, such as one whose target is gone, stays chosen
                // under its own path.
                std::filesystem::path target = std::filesystem::canonical(path, error);
                if (!error) path = target.string();
            }
        }
    return true;
}

void OpenPanel::start(const std::string& path, const std::string& name, const std::vector<std::string>& types) {
    types_.clear();
    // Drops a leading dot, so ".txt" and "txt" mean the same, as showsEntry compares extensions
    // without it. Empty types are skipped; if no others are given, files of any type pass.
    for (const std::string& type : types)
        if (!type.empty()) types_.push_back(type.front() == '.' ? type.substr(1) : type);
    begin(path, name);
    chosen_.clear();
    selected_.clear();
    if (!name.empty()) selectFilenames({name});
}

int OpenPanel::runModalForDirectory(const std::string& path, const std::string& name,
                                    const std::vector<std::string>& types) {
    start(path, name, types);
    int code = runAsModal();
    // acceptSelection may have filled the list even though the run ended with another code;
    // clearing it makes filenames empty unless OK ended the run.
    if (code != FileHandlingPanelOKButton) chosen_.clear();
    return code;
}

void OpenPanel::beginSheetForDirectory(const std::string& path, const std::string& name,
                                       const std::vector<std::string>& types, Window* window, Object* modalDelegate,
                                       SEL didEndSelector, Object* contextInfo) {
    // Checked before start, so a missing window leaves the panel's types and selection untouched.
    if (!window) raise(NSInvalidArgumentException, "NSOpenPanel: a sheet needs a window");
    start(path, name, types);
    beginAsSheet(window, modalDelegate, didEndSelector, contextInfo);
}

} // namespace ns
