#pragma once
// The save panel: a name field, a pop-up of the folder and its ancestors, a
// list of the folder's entries to browse, an optional accessory view and
// OK/Cancel buttons, run application-modal or as a sheet. The list shows
// folders and, dimmed, files of other types than the allowed ones; hidden
// entries (names starting with ".") only when asked. A person browses by
// mouse (a double click goes into a folder, the pop-up back out) or by
// keyboard (the arrows, Return into a folder, Command-Up to the parent,
// Command-Down into the selected folder, typing a title's start); the
// keyboard starts in the name field, whose Up and Down arrows move the
// list's selection; Tab in the name field completes the name from the
// folder's entries, and a typed name that starts with "/" or "~" or ends
// with "/" goes to that folder when OK is pressed (a full path to a file,
// or to a package of the panel's types, chooses it there). OK makes the chosen path (the folder, the name, and the
// required file type added when the name lacks an allowed extension) and
// asks the delegate `panel:isValidFilename:`; a refused or empty name keeps
// the panel open. A folder whose extension is one of the panel's file types
// is a package, a document: listed as a file, chosen by a double click or
// Return, never gone into (unless the panel treats packages as folders).
#include "appkit/ButtonPanel.h"
#include "appkit/ListView.h"

#include <string>
#include <vector>

namespace ns {

class Button;
class Notification;
class PopUpButton;
class ScrollView;
class TextField;
class TextView;

// Return codes of the file panels.
inline constexpr int FileHandlingPanelCancelButton = 0;
inline constexpr int FileHandlingPanelOKButton = 1;

class NS_EXPORT SavePanel : public ButtonPanel {
    NS_OBJECT(SavePanel, ButtonPanel)
    static void describeClass(ClassBuilder<SavePanel>& b);

    ~SavePanel() override;
    static Ref<SavePanel> savePanel();

    std::string prompt() const;
    void setPrompt(const std::string& prompt);
    // Without a dot; empty when any type will do.
    std::string requiredFileType() const { return allowedFileTypes_.empty() ? std::string() : allowedFileTypes_[0]; }
    void setRequiredFileType(const std::string& type);
    const std::vector<std::string>& allowedFileTypes() const { return allowedFileTypes_; }
    void setAllowedFileTypes(const std::vector<std::string>& types);
    bool allowsOtherFileTypes() const { return allowsOtherFileTypes_; }
    void setAllowsOtherFileTypes(bool flag) { allowsOtherFileTypes_ = flag; }
    bool treatsFilePackagesAsDirectories() const { return treatsFilePackagesAsDirectories_; }
    void setTreatsFilePackagesAsDirectories(bool flag);
    // Whether `path` is a folder the panel shows as a document.
    bool isFilePackage(const std::string& path) const;
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool flag) { canCreateDirectories_ = flag; }

    std::string directory() const { return directory_; }
    // Shows the folder; a path that is no folder changes nothing.
    void setDirectory(const std::string& path) { goToDirectory(path); }
    bool showsHiddenFiles() const { return showsHiddenFiles_; }
    void setShowsHiddenFiles(bool flag);
    // Shown between the list and the buttons, the panel growing to hold it; nil removes it.
    View* accessoryView() const { return accessoryView_.get(); }
    void setAccessoryView(View* view);

    // Browsing. An entry of the shown folder, as listed (sorted by name).
    struct Entry {
        std::string name;
        std::string path;
        bool isDirectory = false;
        // Dimmed entries are shown but cannot be chosen.
        bool enabled = true;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    // Answers whether the folder could be shown; the previous folder's entry is selected when going up.
    bool goToDirectory(const std::string& path);
    void goToParentFolder(Object* sender);
    // Into the selected folder, or OK on a selected file.
    void openSelection(Object* sender);
    // The path pop-up's action: goes to the chosen ancestor.
    void choosePathItem(Object* sender);
    // The list's action: a selected entry fills the name field.
    void browserSelectionChanged(Object* sender);
    ListView* browser() const { return browser_.get(); }
    PopUpButton* pathPopUp() const { return pathPopUp_.get(); }
    // Reads the folder again (after the file system or the delegate's answers changed).
    void reloadEntries();
    // Completes `typed` from the entries (of a folder it names, for a path):
    // a sole match in full ("/" after a folder), several to their common start.
    // Empty when nothing completes.
    std::string completedName(const std::string& typed) const;
    // The name field's delegate: Tab completes the name being typed, Up and
    // Down move the list's selection, Return and Escape press OK and Cancel.
    bool controlTextViewDoCommandBySelector(Object* control, TextView* textView, const std::string& selector);
    void controlTextDidChange(Notification* notification);
    std::string nameFieldStringValue() const;
    void setNameFieldStringValue(const std::string& name);
    // The chosen path: folder, name and extension (after OK; before, what OK would choose).
    virtual std::string filename() const;

    // A new folder in the current one, made with the file manager when the
    // panel may create folders; answers whether it was made.
    bool createDirectory(const std::string& name, std::string* error = nullptr);

    int runModalForDirectory(const std::string& path, const std::string& name);
    int runModal() { return runModalForDirectory(directory_, nameFieldStringValue()); }
    // Ends through the delegate's `didEndSelector` (panel, return code, context info).
    void beginSheetForDirectory(const std::string& path, const std::string& name, Window* window,
                                Object* modalDelegate, SEL didEndSelector, Object* contextInfo);

    // The buttons' actions.
    void ok(Object* sender);
    void cancel(Object* sender);

protected:
    SavePanel();

    // The types whose folders are packages (without dots).
    virtual const std::vector<std::string>& packageTypes() const { return allowedFileTypes_; }
    // OK's check; a subclass chooses differently.
    virtual bool acceptSelection();
    // Asks the delegate's `panel:isValidFilename:` (YES when it does not answer).
    bool delegateAccepts(const std::string& path);
    bool delegateShows(const std::string& path);
    // Whether the list shows an entry, and whether it may be chosen.
    virtual bool showsEntry(const std::string& path, bool isDirectory);
    virtual bool enablesEntry(const std::string& path, bool isDirectory);
    // The list's selection changed to `entry` (nil: none).
    virtual void entrySelected(const Entry* entry);
    // The person typed in the name field: `typed` is all of it now.
    virtual void nameTyped(const std::string&) {}
    // A folder OK goes into instead of choosing (empty: none).
    virtual std::string folderToEnterOnOK() const { return {}; }
    // A typed name that names a folder to go to; empty for a plain name.
    std::string typedFolder(const std::string& name) const;
    void begin(const std::string& path, const std::string& name);
    void beginAsSheet(Window* window, Object* modalDelegate, SEL didEndSelector, Object* contextInfo);
    int runAsModal();
    TextField* nameField() const { return nameField_.get(); }
    TextField* nameLabel() const { return nameLabel_.get(); }

private:
    void end(int code);
    // After going into a folder: the name field empty, the keyboard in it.
    void startNameInNewFolder();
    void layoutContent();
    void rebuildPathPopUp();
    void sheetDidEnd(Window* sheet, int code, Object* contextInfo);
    std::string pathForName(const std::string& name) const;

    Ref<TextField> nameLabel_;
    Ref<TextField> nameField_;
    Ref<Button> okButton_;
    Ref<Button> cancelButton_;
    Ref<PopUpButton> pathPopUp_;
    Ref<ScrollView> scrollView_;
    Ref<ListView> browser_;
    Ref<View> accessoryView_;
    std::vector<Entry> entries_;
    std::vector<std::string> ancestors_;
    bool showsHiddenFiles_ = false;
    std::string directory_;
    std::vector<std::string> allowedFileTypes_;
    bool allowsOtherFileTypes_ = false;
    bool canCreateDirectories_ = true;
    bool treatsFilePackagesAsDirectories_ = false;
    std::string chosen_;
    bool modal_ = false;
    bool sheet_ = false;
    Ref<SavePanel> self_;
    Weak<Object> modalDelegate_;
    SEL didEnd_;
    Ref<Object> contextInfo_;
};

} // namespace ns
