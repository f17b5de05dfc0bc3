/*
 * Asks in a modal alert what to do with a document's unsaved changes and turns the pressed button
 * into a choice. One list of choices supplies the buttons and later maps the answer back, so its
 * order decides both.
 */
#include "appkit/UnsavedChangesAlert.h"

#include "appkit/Alert.h"
#include "appkit/Button.h"
#include "appkit/Event.h"
#include "appkit/Panel.h"
#include "foundation/runtime/Format.h"

#include <vector>

namespace ns {

UnsavedChangesChoice RunUnsavedChangesAlert(Document* document) {
    // Holds the document while the modal session runs, since other code may release it meanwhile.
    Ref<Document> keep(document);
    Ref<Alert> alert = make<Alert>();
    alert->setMessageText(
        format("Do you want to save the changes you made in the document \u201c%@\u201d?", document->displayName()));
    alert->setInformativeText("Your changes will be lost if you don't save them.");
    std::vector<UnsavedChangesChoice> choices;
    if (document->respondsToSelector(SEL("saveDocument:"))) choices.push_back(UnsavedChangesChoice::Save);
    choices.push_back(UnsavedChangesChoice::Cancel);
    choices.push_back(UnsavedChangesChoice::DontSave);
    for (UnsavedChangesChoice choice : choices) {
        Button* button = alert->addButtonWithTitle(choice == UnsavedChangesChoice::Save     ? "Save"
                                                   : choice == UnsavedChangesChoice::Cancel ? "Cancel"
                                                                                            : "Don't Save");
        if (choice == UnsavedChangesChoice::DontSave) {
            button->setKeyEquivalent("d");
            button->setKeyEquivalentModifierMask(CommandKeyMask);
        }
    }
    // An answer below the first button's code wraps to a huge unsigned number and fails the range
    // check. Without Save, the first button gives 0, which is Cancel.
    std::size_t pressed = static_cast<std::size_t>(alert->runModal() - AlertFirstButtonReturn);
    // An aborted session answers no button: the document stays as it is.
    return pressed < choices.size() ? choices[pressed] : UnsavedChangesChoice::Cancel;
}

} // namespace ns
