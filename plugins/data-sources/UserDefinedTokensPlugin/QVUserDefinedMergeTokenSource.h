#pragma once
// The palette's page of the document's user merge items: named values the
// user defines per document (a value class and a default value) that stand
// in its text as tokens. The page lists them by name (numbers in names by
// value), edits the selected one's name, class and default, adds, removes,
// duplicates and removes all, and saves the items to, loads them from or
// merges them from a property-list file, by default in "MergeItems" of the
// user's application-support folder. The engine changes the document and
// records each undo step; the page names it.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "appkit/Button.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Selector.h"

#include "appkit/Command.h"
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Array;
class Browser;
class Dictionary;
class Matrix;
class MenuItem;
class OpenPanel;
class SavePanel;
class String;
} // namespace ns
class QVMergeTokenBrowser;

class QVUserDefinedMergeTokenSource : public QVMergeTokenSource {
    NS_OBJECT(QVUserDefinedMergeTokenSource, QVMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVUserDefinedMergeTokenSource>& b);

    // ---- The source.
    std::string mergeTokenSourceDisplayName() const override;
    bool isValidMergeTokenSourceForDocument(ZNRDocument*) override { return true; }
    unsigned numberOfMergeTokens() override { return static_cast<unsigned>(tokens_.size()); }
    ZNRMergeToken* mergeToken() override;
    // Reloads the items and selects the previous name again.
    void revert(ns::Object* sender) override;
    void findAction(ns::Object* sender) override;
    void awakeFromNib() override;
    void didAttach() override;
    void willDetach() override;

    // ---- Actions.
    void selectMergeTokenAction(ns::Object* sender);
    void setMergeItemName(ns::Object* sender);
    void setMergeItemClassName(ns::Object* sender);
    void setMergeItemDefaultValue(ns::Object* sender);
    void addUserMergeItem(ns::Object* sender);
    void removeUserMergeItem(ns::Object* sender);
    void copyUserMergeItem(ns::Object* sender);
    void removeAllUserMergeItems(ns::Object* sender);
    void saveUserMergeItems(ns::Object* sender);
    void loadUserMergeItems(ns::Object* sender);
    void mergeUserMergeItems(ns::Object* sender);

    // ---- The list.
    void loadMergeTokens();
    void reloadMergeTokenWithName(const std::string& name);
    // Selects the last token of that name; none or not found forgets the previous name.
    void selectMergeTokenWithName(const std::optional<std::string>& name);
    std::string selectedMergeItemDisplayName();
    // The token of the selected row, or nil.
    ZNRMergeToken* selectedMergeToken() const;
    const std::vector<ns::Ref<ZNRMergeToken>>& tokens() const { return tokens_; }
    const std::optional<std::string>& previousName() const { return previousName_; }

    // ---- Value classes.
    const std::vector<std::string>& valueClassNames() const { return valueClassNames_; }
    // The resource's name for the class, else the class name itself.
    std::string displayNameForClassName(const std::string& className) const;
    std::string defaultDisplayNameForClassName() const;
    // Whether a value of the class can be made from typed text.
    static bool valueClassTakesText(const std::string& className);

    // ---- Menus.
    void rebuildActionPullDown(ns::PopUpButton* pullDown);
    ns::MenuItem* addPullDownItem(ns::PopUpButton* pullDown, const std::string& title, ns::SEL action);
    void actionPullDownWillPopUp(ns::Notification* notification);
    void classPopUpWillPopUp(ns::Notification* notification);
    bool validateMenuItem(ns::MenuItem* item);

    // ---- Files.
    // "MergeItems" in the user's application-support folder.
    static std::string userMergeItemsDirectory();
    // The items of a merge items file, in the file's order, or nil when the file
    // cannot be read or anything in it is not an item this page could make.
    ns::Ref<ns::Array> tokensWithContentsOfFile(const std::string& path) const;
    void saveUserMergeItemsPanelDidEnd(ns::SavePanel* panel, int returnCode, ns::Object* contextInfo);
    void loadUserMergeItemsPanelDidEnd(ns::OpenPanel* panel, int returnCode, ns::Object* contextInfo);
    void mergeUserMergeItemsPanelDidEnd(ns::OpenPanel* panel, int returnCode, ns::Object* contextInfo);

    // ---- The browser's delegate.
    void browserCreateRowsForColumnInMatrix(ns::Browser* sender, long column, ns::Matrix* matrix);
    std::string browserTitleOfColumn(ns::Browser* sender, long column);
    bool browserSelectRowInColumn(ns::Browser* sender, long row, long column);
    ns::Ref<ns::String> browserKeySearchAgentInspectorTitle(ns::Object* agent) const;

    // ---- Outlets.
    QVMergeTokenBrowser* browser() const { return browser_.get(); }
    void setBrowser(QVMergeTokenBrowser* browser);
    NS_OUTLET(ns::TextField, nameField, setNameField)
    NS_OUTLET(ns::PopUpButton, classPopUp, setClassPopUp)
    NS_OUTLET(ns::TextField, defaultField, setDefaultField)
    NS_OUTLET(ns::Button, addButton, setAddButton)
    NS_OUTLET(ns::Button, removeButton, setRemoveButton)
    NS_OUTLET(ns::PopUpButton, actionPullDown, setActionPullDown)

protected:
    QVUserDefinedMergeTokenSource();
    ~QVUserDefinedMergeTokenSource() override;

private:
    // The page's nib, built in code, under the class's name in its bundle.
    static void registerNib();
    bool isEditable() const;
    void nameUndoAction(const char* name);
    void titleClassPopUp(const std::string& title);
    void buildClassPopUp();
    ns::Window* sheetWindow() const;
    // Makes the folder before a panel opens; says so when it cannot.
    void prepareUserMergeItemsDirectory();
    void beginOpenPanel(bool merging);
    void openPanelDidEnd(ns::OpenPanel* panel, int returnCode, ns::Object* contextInfo, bool merging);
    void reportRefusedFile(ns::Object* report);

    ns::Ref<QVMergeTokenBrowser> browser_;
    ns::Ref<ns::TextField> nameField_, defaultField_;
    ns::Ref<ns::PopUpButton> classPopUp_, actionPullDown_;
    ns::Ref<ns::Button> addButton_, removeButton_;
    std::vector<std::string> valueClassNames_;
    ns::Ref<ns::Dictionary> displayNamesForValueClassNames_;
    std::vector<ns::Ref<ZNRMergeToken>> tokens_;
    std::optional<std::string> previousName_;
    bool observingClassPopUp_ = false;
};

// The commands its controls and menus send, bound with their validators in
// QVUserDefinedMergeTokenSource::describeClass.
inline constexpr ns::Command kCopyUserMergeItem{nullptr, "copyUserMergeItem:"};
inline constexpr ns::Command kRemoveAllUserMergeItems{nullptr, "removeAllUserMergeItems:"};
inline constexpr ns::Command kSaveUserMergeItems{nullptr, "saveUserMergeItems:"};
inline constexpr ns::Command kLoadUserMergeItems{nullptr, "loadUserMergeItems:"};
inline constexpr ns::Command kMergeUserMergeItems{nullptr, "mergeUserMergeItems:"};
