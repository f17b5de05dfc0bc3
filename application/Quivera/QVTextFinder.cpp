#include "Quivera/QVTextFinder.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "appkit/Application.h"
#include "appkit/CommandBinding.h"
#include "appkit/MenuItem.h"
#include "appkit/StandardCommands.h"
#include "appkit/Text.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVTextFinder)

using namespace ns;

void QVTextFinder::describeClass(ClassBuilder<QVTextFinder>& b) {
    NS_METHODS(b, findNext, findPrevious, find, orderFrontFindPanel, awakeFromNib, validateMenuItem)
        .method("windowWillReturnFieldEditor:toObject:", &QVTextFinder::windowWillReturnFieldEditor);
    bindCommands(b).validator(ns::kPerformFindPanelAction, &QVTextFinder::validatePerformFindPanelAction);
}

QVTextFinder* QVTextFinder::sharedInstance() {
    return dynamicCast<QVTextFinder>(metaclassCast<KLTTextFinder>(classObject())->sharedInstance());
}

void QVTextFinder::findNext(Object*) {
    getFindStringFromTextField();
    find(true);
}

void QVTextFinder::findPrevious(Object*) {
    getFindStringFromTextField();
    find(false);
}

Object* QVTextFinder::mainWindowSearcher() const {
    Window* window = Application::sharedApplication()->mainWindow();
    Object* controller = window ? window->windowController() : nullptr;
    return controller && controller->respondsToSelector("find:") ? controller : nullptr;
}

// A text being edited is searched first. Alone it is searched round on
// itself; in a document window the search stops at its end, and the
// document's own search goes on to the graphics and pages after it.
bool QVTextFinder::find(bool forwards) {
    bool found = false;
    if (findInSearchClient(forwards, &found)) return found;
    Text* text = textObjectToSearchIn();
    Object* searcher = mainWindowSearcher();
    if (text && !searcher) return findInText(text, forwards);
    if (text && !findString().empty()) {
        Range match = rangeOfFindString(text->string(), text->selectedRange(), findOptionsForDirection(forwards), false);
        if (match.location != NotFound) {
            setStatus("");
            text->setSelectedRange(match);
            if (auto* view = dynamicCast<TextView>(text)) view->scrollRangeToVisible(match);
            return true;
        }
    }
    if (!searcher) return false;
    return fromObject<bool>(searcher->performSelector("find:", toObject(forwards).get()).get());
}

void QVTextFinder::orderFrontFindPanel(Object* sender) {
    orderFrontReplacePanel(sender);
}

// The kit's finder has no awakeFromNib of its own to run first.
void QVTextFinder::awakeFromNib() {
    if (TextField* field = findTextField()) field->setDelegate(this);
    if (TextField* field = replaceTextField()) field->setDelegate(this);
}

bool QVTextFinder::validateMenuItem(MenuItem* item) {
    return KLTValidateMenuItemBySelector(this, item);
}

bool QVTextFinder::validatePerformFindPanelAction(MenuItem*) {
    return searchClient() || textObjectToSearchIn() || mainWindowSearcher();
}

// The kit's finder gives no field editor of its own: the window's shared one serves.
Object* QVTextFinder::windowWillReturnFieldEditor(Window*, Object*) {
    return nullptr;
}
