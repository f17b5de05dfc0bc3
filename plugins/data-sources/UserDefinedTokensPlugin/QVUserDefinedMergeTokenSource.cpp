/*
 * Runs the inspector page that lists a document's own merge tokens and edits their name, value
 * class and default value. The document's items are the source: loadMergeTokens turns them into
 * the sorted tokens_, and the browser's rows follow that list by index. An edit of a single item
 * starts from the selected row, changes the document, names the undo step, then reloads the list
 * and selects by name, because sorting may have moved the row. selectMergeTokenAction brings the
 * fields, pop-up and buttons in line with the selection, and previousName_ carries that selection
 * from one reload to the next.
 */
#include "QVUserDefinedMergeTokenSource.h"

#include "QVUserDefinedMergeTokenSourcePlugin.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"

#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "QVKFoundation/KLTStringAdditions.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRUserMergeItemMergeToken.h"
#include "appkit/Application.h"
#include "appkit/Browser.h"
#include "appkit/Button.h"
#include "appkit/CommandBinding.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/OpenPanel.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

NS_DEFINE_CLASS(QVUserDefinedMergeTokenSource)

using namespace ns;

// Publishes the methods under the selector names that controls, notifications and delegates use.
// Names written as strings elsewhere, such as "classPopUpWillPopUp:" in didAttach, aren't checked
// against this table by the compiler, so a rename has to be made in both places.
void QVUserDefinedMergeTokenSource::describeClass(ClassBuilder<QVUserDefinedMergeTokenSource>& b) {
    NS_METHODS(b, selectMergeTokenAction, setMergeItemName, setMergeItemClassName, setMergeItemDefaultValue,
               addUserMergeItem, removeUserMergeItem, copyUserMergeItem, removeAllUserMergeItems,
               saveUserMergeItems, loadUserMergeItems, mergeUserMergeItems, loadMergeTokens,
               selectedMergeItemDisplayName, defaultDisplayNameForClassName, rebuildActionPullDown,
               actionPullDownWillPopUp, classPopUpWillPopUp, validateMenuItem, userMergeItemsDirectory,
               browserKeySearchAgentInspectorTitle)
        .method("userMergeItemsDirectory",
                +[](const QVUserDefinedMergeTokenSource*) { return QVUserDefinedMergeTokenSource::userMergeItemsDirectory(); })
        .method("reloadMergeTokenWithName:", &QVUserDefinedMergeTokenSource::reloadMergeTokenWithName)
        .method("selectMergeTokenWithName:",
                +[](QVUserDefinedMergeTokenSource* self, String* name) {
                    // A null name becomes an empty optional, which clears the selection; it isn't
                    // the same as an empty string, which would be searched for.
                    self->selectMergeTokenWithName(name ? std::optional<std::string>(name->string()) : std::nullopt);
                })
        .method("displayNameForClassName:", &QVUserDefinedMergeTokenSource::displayNameForClassName)
        .method(
            "addPullDown:itemWithTitle:action:",
            +[](QVUserDefinedMergeTokenSource* self, PopUpButton* pullDown, const std::string& title,
                const std::string& action) -> Object* {
                return self->addPullDownItem(pullDown, title, SEL(action));
            })
        .method("tokensWithContentsOfFile:", &QVUserDefinedMergeTokenSource::tokensWithContentsOfFile)
        .method("saveUserMergeItemsPanelDidEnd:returnCode:contextInfo:",
                &QVUserDefinedMergeTokenSource::saveUserMergeItemsPanelDidEnd)
        .method("loadUserMergeItemsPanelDidEnd:returnCode:contextInfo:",
                &QVUserDefinedMergeTokenSource::loadUserMergeItemsPanelDidEnd)
        .method("mergeUserMergeItemsPanelDidEnd:returnCode:contextInfo:",
                &QVUserDefinedMergeTokenSource::mergeUserMergeItemsPanelDidEnd)
        .method("reportRefusedFile:", &QVUserDefinedMergeTokenSource::reportRefusedFile)
        .method("browser:createRowsForColumn:inMatrix:",
                &QVUserDefinedMergeTokenSource::browserCreateRowsForColumnInMatrix)
        .method("browser:titleOfColumn:", &QVUserDefinedMergeTokenSource::browserTitleOfColumn)
        .method("browser:selectRow:inColumn:", &QVUserDefinedMergeTokenSource::browserSelectRowInColumn)
        NS_PROPERTIES((browser, setBrowser), (nameField, setNameField), (classPopUp, setClassPopUp),
                      (defaultField, setDefaultField), (addButton, setAddButton),
                      (removeButton, setRemoveButton), (actionPullDown, setActionPullDown));
    // The validators look at tokens_ and the browser's row, not at the document, so their answers
    // are as fresh as the last loadMergeTokens. Loading is offered even with an empty list, while
    // merging, saving and removing all need at least one token.
    bindCommands(b)
        .validator(
            kCopyUserMergeItem, +[](QVUserDefinedMergeTokenSource* self,
                                    MenuItem*) { return self->selectedMergeToken() != nullptr; })
        .validator(
            kRemoveAllUserMergeItems,
            +[](QVUserDefinedMergeTokenSource* self, MenuItem*) { return !self->tokens().empty(); })
        .validator(
            kSaveUserMergeItems,
            +[](QVUserDefinedMergeTokenSource* self, MenuItem*) { return !self->tokens().empty(); })
        .validator(
            kLoadUserMergeItems, +[](QVUserDefinedMergeTokenSource*, MenuItem*) { return true; })
        .validator(
            kMergeUserMergeItems,
            +[](QVUserDefinedMergeTokenSource* self, MenuItem*) { return !self->tokens().empty(); });
}

QVUserDefinedMergeTokenSource::QVUserDefinedMergeTokenSource()
    : QVMergeTokenSource(QVMergeTokenSourceTraits{.name = "User Defined Tokens", .displayOrder = 70}),
      valueClassNames_(ZNRDocument::userMergeItemClassNames()) {
    // Only sets room aside; the list stays empty until loadMergeTokens runs.
    tokens_.reserve(10);
    registerNib();
    Bundle* bundle = Bundle::bundleForClass(QVUserDefinedMergeTokenSourcePlugin::classObject());
    // A missing resource, an unreadable one and one whose top level isn't a dictionary all leave
    // the table null. The page still works then, because the lookups check for it.
    if (auto path = bundle ? bundle->pathForResource("DisplayNamesForValueClassNames", "plist") : std::nullopt) {
        try {
            displayNamesForValueClassNames_ = Ref<Dictionary>(dynamicCast<Dictionary>(propertyListWithContentsOfFile(*path).get()));
        } catch (const Exception&) {
            // A damaged resource shows the class names themselves.
        }
    }
}

QVUserDefinedMergeTokenSource::~QVUserDefinedMergeTokenSource() {
    // Drops whatever is still registered, above all the pull-down's observation from awakeFromNib,
    // which willDetach leaves in place. The center doesn't own its observers, so a leftover entry
    // would reach a destroyed object.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::string QVUserDefinedMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QVUserDefinedTokensString("User Defined Tokens");
}

// ---- Outlets

void QVUserDefinedMergeTokenSource::setBrowser(QVMergeTokenBrowser* browser) { browser_ = Ref<QVMergeTokenBrowser>(browser); }

// ---- Wiring and the attach cycle

void QVUserDefinedMergeTokenSource::awakeFromNib() {
    QVMergeTokenSource::awakeFromNib();
    if (browser_) {
        browser_->setCellClass(QVMergeTokenBrowserCell::classObject());
        setTargetAction(browser_.get(), this, NS_ACTION(QVUserDefinedMergeTokenSource::selectMergeTokenAction));
        // A single click only refreshes the controls; a double click inserts the token.
        browser_->setDoubleAction(NS_ACTION(QVMergeTokenSource::insertMergeTokenAction).selector());
        browser_->setDelegate(this);
    }
    // Outlets the nib leaves unconnected are null and are skipped, here and for the buttons below.
    const std::pair<TextField*, SEL> fields[] = {
        {nameField_.get(), NS_ACTION(QVUserDefinedMergeTokenSource::setMergeItemName).selector()},
        {defaultField_.get(), NS_ACTION(QVUserDefinedMergeTokenSource::setMergeItemDefaultValue).selector()}};
    for (const auto& [field, action] : fields) {
        if (!field) continue;
        field->setTarget(this);
        field->setAction(action);
        field->setDelegate(this);
    }
    // Has to come before the closing selectMergeTokenAction, which sets the pop-up's title and
    // needs the items in place.
    buildClassPopUp();
    const std::pair<Button*, SEL> buttons[] = {
        {addButton_.get(), NS_ACTION(QVUserDefinedMergeTokenSource::addUserMergeItem).selector()},
        {removeButton_.get(), NS_ACTION(QVUserDefinedMergeTokenSource::removeUserMergeItem).selector()}};
    for (const auto& [button, action] : buttons) {
        if (!button) continue;
        button->setTarget(this);
        button->setAction(action);
        // On an older AppKit the buttons keep the bezel they already have.
        if (AppKitVersionNumber >= 823) button->setBezelStyle(SmallSquareBezelStyle);
    }
    // Limited to this one pull-down, since other pop-up buttons post the same notification. The
    // menu is then rebuilt each time it is about to open.
    if (actionPullDown_)
        NotificationCenter::defaultCenter()->addObserver(this, SEL("actionPullDownWillPopUp:"),
                                                         NSPopUpButtonWillPopUpNotification, actionPullDown_.get());
    // Puts the controls into the state that fits the current selection, or disables them when
    // there is none.
    selectMergeTokenAction(nullptr);
}

void QVUserDefinedMergeTokenSource::didAttach() {
    QVMergeTokenSource::didAttach();
    // The flag keeps registration to one per attach cycle. Without it, a second didAttach before
    // willDetach would register twice and run the handler twice for one opening.
    if (classPopUp_ && !observingClassPopUp_) {
        NotificationCenter::defaultCenter()->addObserver(this, SEL("classPopUpWillPopUp:"),
                                                         NSPopUpButtonWillPopUpNotification, classPopUp_.get());
        observingClassPopUp_ = true;
    }
}

void QVUserDefinedMergeTokenSource::willDetach() {
    if (observingClassPopUp_) {
        // Names both the notification and the pop-up, so the pull-down's observation of the same
        // notification survives the detach.
        NotificationCenter::defaultCenter()->removeObserver(this, NSPopUpButtonWillPopUpNotification,
                                                            classPopUp_.get());
        observingClassPopUp_ = false;
    }
    // The base class goes last here and first in didAttach, so the page's own observation lives
    // inside the base class's attach cycle.
    QVMergeTokenSource::willDetach();
}

void QVUserDefinedMergeTokenSource::findAction(Object*) {
    if (!browser_) return;
    // Moves the focus to the list first; the find request then goes straight to the browser and
    // not to whichever responder would pick it up.
    if (Window* window = browser_->window()) window->makeFirstResponder(browser_.get());
    if (Application* app = Application::existing())
        app->sendAction(SEL("orderFrontFindPanel:"), browser_.get(), nullptr);
}

// ---- The list

ZNRMergeToken* QVUserDefinedMergeTokenSource::selectedMergeToken() const {
    // No browser counts as no selection. The upper bound matters while the browser lags behind a
    // reload: with row 4 still selected and only four tokens left, index 4 is past the end and the
    // result is null.
    long row = browser_ ? browser_->selectedRowInColumn(0) : -1;
    return row >= 0 && static_cast<std::size_t>(row) < tokens_.size() ? tokens_[static_cast<std::size_t>(row)].get()
                                                                       : nullptr;
}

ZNRMergeToken* QVUserDefinedMergeTokenSource::mergeToken() { return selectedMergeToken(); }

// Empty when nothing is selected, so a caller can't tell that apart from a token with an empty
// name.
std::string QVUserDefinedMergeTokenSource::selectedMergeItemDisplayName() {
    ZNRMergeToken* token = selectedMergeToken();
    return token ? token->displayName() : std::string();
}

// Rebuilds tokens_ from the document and then the browser from tokens_. Without a document or
// items the list ends up empty. The selection isn't restored by name here; callers do that
// afterwards.
void QVUserDefinedMergeTokenSource::loadMergeTokens() {
    ZNRDocument* document = currentDocument();
    // Each item's token is made from the item in hand: asking the document
    // for the token of each name would look every name up again.
    std::vector<std::pair<std::string, std::string>> named;
    if (Array* items = document ? document->userMergeItems() : nullptr) {
        named.reserve(items->count());
        for (Object* item : *items) {
            auto* dictionary = dynamicCast<Dictionary>(item);
            auto* name = dictionary ? dynamicCast<String>(dictionary->objectForKey(ZNRUserMergeItemNameKey)) : nullptr;
            // An item without a string for its name can't be shown or looked up, so it is left
            // out. A missing value class, by contrast, is taken as the string class.
            if (!name) continue;
            auto* valueClass = dynamicCast<String>(dictionary->objectForKey(ZNRUserMergeItemValueClassNameKey));
            named.emplace_back(name->string(), valueClass ? valueClass->string() : ZNRValueClassNameString);
        }
    }
    // Only Ascending counts as less, so equal names compare false both ways, as std::sort
    // requires. The order of equal names isn't fixed.
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return KLTCompareNumeric(a.first, b.first) == ComparisonResult::Ascending;
    });
    // Releases the list's hold on the old tokens, so a pointer from selectedMergeToken mustn't be
    // used past this point. That is why the edit methods copy the name into a string before they
    // reload.
    tokens_.clear();
    for (const auto& [name, valueClass] : named)
        tokens_.push_back(ZNRUserMergeItemMergeToken::userMergeItemMergeToken(name, valueClass));
    if (!browser_) return;
    Matrix* matrix = browser_->matrixInColumn(0);
    // A changed count needs new rows, so the column is loaded afresh: five rows and six tokens
    // after an addition, for example. After a rename the count still matches and the existing
    // column is reloaded.
    if (!matrix || matrix->numberOfRows() != static_cast<long>(tokens_.size()))
        browser_->loadColumnZero();
    else
        browser_->reloadColumn(0);
}

// The name mustn't refer to a string inside tokens_, because the load empties that list before the
// name is used.
void QVUserDefinedMergeTokenSource::reloadMergeTokenWithName(const std::string& name) {
    loadMergeTokens();
    selectMergeTokenWithName(name);
}

void QVUserDefinedMergeTokenSource::selectMergeTokenWithName(const std::optional<std::string>& name) {
    // Clears the old row first, so that a name which isn't found leaves nothing selected and not
    // the previous token.
    if (Matrix* matrix = browser_ ? browser_->matrixInColumn(0) : nullptr) matrix->deselectAllCells();
    bool found = false;
    if (name)
        for (std::size_t i = tokens_.size(); i-- > 0;)
            if (tokens_[i]->displayName() == *name) {
                if (browser_) browser_->selectRowInColumn(static_cast<long>(i), 0);
                previousName_ = *name;
                found = true;
                break;
            }
    // The argument may be previousName_ itself, as when revert calls, so name mustn't be read
    // after this reset.
    if (!found) previousName_.reset();
    // Selecting a row in code doesn't count on the browser to send its action, so the controls are
    // refreshed here, whether or not the name was found.
    selectMergeTokenAction(nullptr);
}

void QVUserDefinedMergeTokenSource::revert(Object* sender) {
    QVMergeTokenSource::revert(sender);
    loadMergeTokens();
    // With an empty list previousName_ is left alone, so a later revert can select that token
    // again if it has come back. With tokens present, a name that isn't found is forgotten.
    if (!tokens_.empty()) {
        selectMergeTokenWithName(previousName_);
    } else {
        if (Matrix* matrix = browser_ ? browser_->matrixInColumn(0) : nullptr) matrix->deselectAllCells();
    }
    // Needed for the empty list, where selectMergeTokenWithName wasn't called and the fields would
    // keep showing the last token.
    selectMergeTokenAction(nullptr);
}

// False without a document. A locked document can still be browsed: its values are shown, but the
// controls stay disabled.
bool QVUserDefinedMergeTokenSource::isEditable() const {
    ZNRDocument* document = currentDocument();
    return document && !document->isLocked();
}

// Serves both as the browser's action and as the general refresh, called with null; the sender
// isn't used. It reads the selection anew each time, so it can be called again without harm.
void QVUserDefinedMergeTokenSource::selectMergeTokenAction(Object*) {
    const bool editable = isEditable();
    ZNRMergeToken* token = selectedMergeToken();
    ZNRDocument* document = currentDocument();
    // Clears the fields as well as disabling them, so no value of an earlier token stays visible.
    // previousName_ isn't touched here.
    if (!token || !document) {
        if (nameField_) {
            nameField_->setEnabled(false);
            nameField_->setStringValue("");
        }
        if (classPopUp_) {
            classPopUp_->setEnabled(false);
            titleClassPopUp(defaultDisplayNameForClassName());
        }
        if (defaultField_) {
            defaultField_->setEnabled(false);
            defaultField_->setStringValue("");
        }
        if (removeButton_) removeButton_->setEnabled(false);
    } else {
        // A row the user picked stays picked across refreshes.
        previousName_ = token->displayName();
        // The token is made from a name and a class only, so the default value has to be fetched
        // from the document's item. It may be missing, which shows as an empty field.
        Dictionary* item = document->userMergeItemWithName(token->displayName());
        Object* value = item ? item->objectForKey(ZNRUserMergeItemDefaultValueKey) : nullptr;
        if (nameField_) {
            nameField_->setEnabled(editable);
            nameField_->setStringValue(token->displayName());
        }
        if (classPopUp_) {
            classPopUp_->setEnabled(editable);
            titleClassPopUp(displayNameForClassName(token->valueClassName()));
        }
        if (defaultField_) {
            // A value of a class that can't be typed is still shown, through its description, but
            // can't be edited.
            defaultField_->setEnabled(editable && valueClassTakesText(token->valueClassName()));
            defaultField_->setStringValue(value ? value->description() : std::string());
        }
        if (removeButton_) removeButton_->setEnabled(editable);
    }
    // Adding needs an editable document but no selection, so this stands outside both branches.
    if (addButton_) addButton_->setEnabled(editable);
}

// ---- Actions on items

void QVUserDefinedMergeTokenSource::nameUndoAction(const char* name) {
    // Called after the change, so that the name lands on the undo step the change has just
    // registered. Without a document or undo manager nothing happens.
    ZNRDocument* document = currentDocument();
    if (UndoManager* undo = document ? document->undoManager() : nullptr)
        undo->setActionName(QVUserDefinedTokensString(name));
}

void QVUserDefinedMergeTokenSource::setMergeItemName(Object*) {
    ZNRDocument* document = currentDocument();
    ZNRMergeToken* token = selectedMergeToken();
    if (!document || !token || !nameField_) return;
    const std::string oldName = token->displayName();
    const std::string newName = nameField_->stringValue();
    // Must come before the search for a clash: an unchanged name would find the token's own item
    // and be reported as taken.
    if (newName == oldName) return;
    // Trimming is only for the test. A name with spaces around it is stored as typed, while one of
    // nothing but spaces is refused and the old name put back.
    if (KLTStringByTrimmingWhitespace(newName).empty()) {
        Beep();
        nameField_->setStringValue(oldName);
        return;
    }
    // Names identify items in the document, so a second item of the same name can't be allowed.
    // The sheet explains the refusal and the document stays as it was.
    if (document->userMergeItemWithName(newName)) {
        KLTBeginSimpleAlertSheet(
            QVUserDefinedTokensString("Rename User Merge Token"), currentDocumentWindow(),
            QVUserDefinedTokensString("You can't rename the user merge token named \"%@\" to \"%@\", as there is "
                                      "already a user merge token named \"%@\""),
            oldName, newName, newName);
        return;
    }
    document->setUserMergeItemName(oldName, newName);
    nameUndoAction("set user merge item name");
    reloadMergeTokenWithName(newName);
}

void QVUserDefinedMergeTokenSource::setMergeItemClassName(Object* sender) {
    ZNRDocument* document = currentDocument();
    ZNRMergeToken* token = selectedMergeToken();
    // The pop-up, or the cell or item it sends the action with.
    auto* popUp = dynamicCast<PopUpButton>(sender);
    // Any sender that isn't a pop-up button falls back to the page's own pop-up, whose selected
    // item holds the choice.
    if (!popUp) popUp = classPopUp_.get();
    MenuItem* chosen = popUp ? popUp->selectedItem() : nullptr;
    auto* className = chosen ? dynamicCast<String>(chosen->representedObject()) : nullptr;
    if (!document || !token || !className) return;
    const std::string name = token->displayName();
    // Choosing the class the token already has changes nothing and names no undo step. The reload
    // below still runs and sets the pop-up and fields from the document.
    if (className->string() != token->valueClassName()) {
        document->setUserMergeItemValueClassName(name, className->string());
        nameUndoAction("set user merge item value class");
    }
    reloadMergeTokenWithName(name);
}

void QVUserDefinedMergeTokenSource::setMergeItemDefaultValue(Object*) {
    ZNRDocument* document = currentDocument();
    ZNRMergeToken* token = selectedMergeToken();
    if (!document || !token || !defaultField_) return;
    const std::string name = token->displayName();
    const std::string typed = defaultField_->stringValue();
    Dictionary* item = document->userMergeItemWithName(name);
    Object* old = item ? item->objectForKey(ZNRUserMergeItemDefaultValueKey) : nullptr;
    // Compares with the description because that is what the field showed. If a stored number
    // reads "12" and the field still says "12", the number is kept and not replaced by a string.
    if (!old || old->description() != typed) {
        document->setUserMergeItemDefaultValue(name, String::with(typed).get());
        nameUndoAction("set user merge item default value");
    }
    reloadMergeTokenWithName(name);
}

void QVUserDefinedMergeTokenSource::addUserMergeItem(Object*) {
    ZNRDocument* document = currentDocument();
    if (!document) return;
    // The name is read back from the returned item and not assumed to be the one asked for, so the
    // reload selects the item the document really made.
    Dictionary* item = document->newUserMergeItemForName(QVUserDefinedTokensString("New Token"),
                                                         String::with(QVUserDefinedTokensString("<default value>")).get());
    auto* name = item ? dynamicCast<String>(item->objectForKey(ZNRUserMergeItemNameKey)) : nullptr;
    if (!name) return;
    nameUndoAction("add user merge item");
    reloadMergeTokenWithName(name->string());
}

void QVUserDefinedMergeTokenSource::removeUserMergeItem(Object*) {
    ZNRDocument* document = currentDocument();
    long row = browser_ ? browser_->selectedRowInColumn(0) : -1;
    if (!document || row < 0 || static_cast<std::size_t>(row) >= tokens_.size()) return;
    const std::size_t index = static_cast<std::size_t>(row);
    const std::string name = tokens_[index]->displayName();
    document->removeUserMergeItemWithName(name);
    nameUndoAction("remove user merge item");
    // Picks the neighbor while tokens_ still holds the old list. In A, B, C, removing B selects C,
    // removing C selects B, and removing a sole token selects nothing.
    if (index + 1 < tokens_.size())
        previousName_ = tokens_[index + 1]->displayName();
    else if (index > 0)
        previousName_ = tokens_[index - 1]->displayName();
    else
        previousName_.reset();
    loadMergeTokens();
    // What the palette's next refresh selects, shown at once.
    std::optional<std::string> next = previousName_;
    // Passes a copy, because selectMergeTokenWithName writes previousName_ while it works.
    selectMergeTokenWithName(next);
}

void QVUserDefinedMergeTokenSource::copyUserMergeItem(Object*) {
    ZNRDocument* document = currentDocument();
    ZNRMergeToken* token = selectedMergeToken();
    if (!document || !token) return;
    Dictionary* copy = document->duplicateUserMergeItemWithName(token->displayName());
    auto* name = copy ? dynamicCast<String>(copy->objectForKey(ZNRUserMergeItemNameKey)) : nullptr;
    // Without a named copy there is nothing to select, and no undo step is named. Otherwise the
    // selection moves from the original to the copy.
    if (!name) return;
    nameUndoAction("copy user merge item");
    reloadMergeTokenWithName(name->string());
}

void QVUserDefinedMergeTokenSource::removeAllUserMergeItems(Object*) {
    ZNRDocument* document = currentDocument();
    // An empty list stops here, so no undo step is named for a removal that removed nothing.
    if (!document || tokens_.empty()) return;
    document->removeAllUserMergeItems();
    nameUndoAction("remove all user merge items");
}

// ---- The browser's delegate

void QVUserDefinedMergeTokenSource::browserCreateRowsForColumnInMatrix(Browser*, long, Matrix* matrix) {
    if (!matrix) return;
    // Makes one row per token in the order of tokens_. selectedMergeToken uses the row number as
    // an index into that list, so rows mustn't be filtered or reordered here.
    matrix->renewRows(static_cast<long>(tokens_.size()), 1);
    for (std::size_t row = 0; row < tokens_.size(); ++row) {
        Cell* cell = matrix->cellAtRow(static_cast<long>(row), 0);
        if (!cell) continue;
        cell->setStringValue(tokens_[row]->displayName());
        cell->setRepresentedObject(tokens_[row].get());
        // A leaf has no column to its right, which keeps the browser to a single list.
        if (auto* browserCell = dynamicCast<BrowserCell>(cell)) browserCell->setLeaf(true);
    }
    // Renewing the rows doesn't resize the matrix, so its frame is fitted once the cells are
    // filled.
    matrix->sizeToCells();
}

// There is just the one column, so its number isn't looked at.
std::string QVUserDefinedMergeTokenSource::browserTitleOfColumn(Browser*, long) {
    return QVUserDefinedTokensString("User Defined");
}

bool QVUserDefinedMergeTokenSource::browserSelectRowInColumn(Browser* sender, long row, long column) {
    // Selects the cell in the matrix directly, always in its cell column 0, because each browser
    // column is a matrix one cell wide.
    if (Matrix* matrix = sender ? sender->matrixInColumn(column) : nullptr) matrix->selectCellAtRow(row, 0);
    return true;
}

Ref<String> QVUserDefinedMergeTokenSource::browserKeySearchAgentInspectorTitle(Object*) const {
    return String::with(QVUserDefinedTokensString("User Defined Token Find"));
}
