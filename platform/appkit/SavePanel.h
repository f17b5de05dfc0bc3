#pragma once
// The save panel: a folder, a name typed into its name field, and OK/Cancel
// buttons, run application-modal or as a sheet. OK makes the chosen path
// (the folder, the name, and the required file type added when the name
// lacks an allowed extension) and asks the delegate `panel:isValidFilename:`;
// a refused or empty name keeps the panel open. The user (a display
// backend, or a test's scripted user) types the name and presses a button.
#include "appkit/ButtonPanel.h"

#include <string>
#include <vector>

namespace ns {

class Button;
class TextField;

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
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool flag) { canCreateDirectories_ = flag; }

    std::string directory() const { return directory_; }
    void setDirectory(const std::string& path) { directory_ = path; }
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

    // OK's check; a subclass chooses differently.
    virtual bool acceptSelection();
    // Asks the delegate's `panel:isValidFilename:` (YES when it does not answer).
    bool delegateAccepts(const std::string& path);
    bool delegateShows(const std::string& path);
    void begin(const std::string& path, const std::string& name);
    void beginAsSheet(Window* window, Object* modalDelegate, SEL didEndSelector, Object* contextInfo);
    int runAsModal();
    TextField* nameField() const { return nameField_.get(); }

private:
    void end(int code);
    void sheetDidEnd(Window* sheet, int code, Object* contextInfo);
    std::string pathForName(const std::string& name) const;

    Ref<TextField> nameField_;
    Ref<Button> okButton_;
    std::string directory_;
    std::vector<std::string> allowedFileTypes_;
    bool allowsOtherFileTypes_ = false;
    bool canCreateDirectories_ = true;
    std::string chosen_;
    bool modal_ = false;
    bool sheet_ = false;
    Ref<SavePanel> self_;
    Weak<Object> modalDelegate_;
    SEL didEnd_;
    Ref<Object> contextInfo_;
};

} // namespace ns
