#pragma once
// The open panel: lists its folder through the file manager (folders, and
// the files of the given types that the delegate's `panel:shouldShowFilename:`
// lets through) and lets the user choose one or, when allowed, several
// entries; OK takes them when each may be chosen (files or folders as the
// panel allows) and the delegate's `panel:isValidFilename:` agrees. The
// keyboard starts in the name field: typing a name selects the first entry
// it starts (OK chooses it, or goes into it when it is a folder), a name or
// path typed in full is chosen as typed (Tab completes it), and the arrows
// browse the list.
#include "appkit/SavePanel.h"

namespace ns {

class NS_EXPORT OpenPanel : public SavePanel {
    NS_OBJECT(OpenPanel, SavePanel)
    static void describeClass(ClassBuilder<OpenPanel>& b);

    static Ref<OpenPanel> openPanel();

    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool flag) { allowsMultipleSelection_ = flag; }
    bool canChooseFiles() const { return canChooseFiles_; }
    void setCanChooseFiles(bool flag) { canChooseFiles_ = flag; }
    bool canChooseDirectories() const { return canChooseDirectories_; }
    void setCanChooseDirectories(bool flag) { canChooseDirectories_ = flag; }
    // Whether a chosen symbolic link is answered as the file it leads to
    // (the platform's aliases). Off unless asked for.
    bool resolvesAliases() const { return resolvesAliases_; }
    void setResolvesAliases(bool flag) { resolvesAliases_ = flag; }

    // The folder's entries the panel shows, as full paths, sorted by name.
    std::vector<std::string> visibleFilenames();
    // Asks the delegate again (after its answers changed): a selected entry
    // no longer shown is deselected.
    void validateVisibleColumns();
    // The user's selection: names in the folder or full paths.
    void selectFilenames(const std::vector<std::string>& names);
    const std::vector<std::string>& selectedFilenames() const { return selected_; }

    // The chosen paths after OK.
    const std::vector<std::string>& filenames() const { return chosen_; }
    std::string filename() const override { return chosen_.empty() ? std::string() : chosen_.front(); }

    // Empty types: any file.
    int runModalForDirectory(const std::string& path, const std::string& name,
                             const std::vector<std::string>& types);
    void beginSheetForDirectory(const std::string& path, const std::string& name,
                                const std::vector<std::string>& types, Window* window, Object* modalDelegate,
                                SEL didEndSelector, Object* contextInfo);

protected:
    OpenPanel();
    bool acceptSelection() override;
    bool showsEntry(const std::string& path, bool isDirectory) override;
    bool enablesEntry(const std::string& path, bool isDirectory) override;
    void entrySelected(const Entry* entry) override;
    void nameTyped(const std::string& typed) override;
    std::string folderToEnterOnOK() const override;
    const std::vector<std::string>& packageTypes() const override { return types_; }

private:
    // Whether the single selected entry is the one the typed name starts.
    bool selectionStartsWithTypedName() const;
    void start(const std::string& path, const std::string& name, const std::vector<std::string>& types);

    std::vector<std::string> types_;
    std::vector<std::string> selected_;
    std::vector<std::string> chosen_;
    bool allowsMultipleSelection_ = false;
    bool canChooseFiles_ = true;
    bool canChooseDirectories_ = false;
    bool resolvesAliases_ = false;
};

} // namespace ns
