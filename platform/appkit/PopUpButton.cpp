/*
 * Forwards the button's menu, item and selection calls to its PopUpButtonCell, which keeps the
 * state; the button stores none of it here. Reads go through `ask`, which supplies a fallback when
 * there is no such cell, and changes go through `popUpChangeCell`, which then calls updateCell.
 * Mouse and keyboard both end in performClick, which has the cell carry out the click.
 */
#include "appkit/PopUpButton.h"

#include "foundation/values/Array.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(PopUpButton, "NSPopUpButton")

void PopUpButton::describeClass(ClassBuilder<PopUpButton>& b) {
    NS_METHODS(b, addItemWithTitle, addItemsWithTitles, removeItemWithTitle, removeItemAtIndex, removeAllItems,
               itemArray, numberOfItems, itemAtIndex, itemWithTitle, lastItem, indexOfItemWithTitle,
               indexOfItemWithTag, indexOfItemWithRepresentedObject, itemTitles, selectItem, selectItemAtIndex,
               selectItemWithTitle, selectItemWithTag, selectedItem, indexOfSelectedItem, titleOfSelectedItem,
               synchronizeTitleAndSelectedItem)
        .classMethod("popUpButtonWithFrame:pullsDown:", &PopUpButton::withFrame)
        .method("insertItemWithTitle:atIndex:", &PopUpButton::insertItemWithTitle)
        NS_PROPERTIES((menu, setMenu), (pullsDown, setPullsDown), (autoenablesItems, setAutoenablesItems));
}

Ref<PopUpButton> PopUpButton::withFrame(Rect frame, bool pullsDown) {
    auto button = make<PopUpButton>(frame);
    // The flag is kept by the cell, so it can be set only once the button has been constructed
    // with one.
    button->setPullsDown(pullsDown);
    return button;
}

namespace {
// What the cell answers, or `otherwise` without one.
template <class Ask, class T>
auto ask(const PopUpButton* button, Ask a, T otherwise) {
    // Fetched on each call and not remembered, so a replaced cell is picked up at once.
    PopUpButtonCell* cell = button->popUpCell();
    return cell ? a(cell) : otherwise;
}
template <class Change>
void popUpChangeCell(PopUpButton* button, Change change) {
    // Without a cell the change is not run at all and the call does nothing. With one, updateCell
    // follows each change, even one that found nothing to alter, so a new method that changes the
    // cell should come through here too.
    if (PopUpButtonCell* cell = button->popUpCell()) {
        change(cell);
        button->updateCell(cell);
    }
}
} // namespace

Menu* PopUpButton::menu() const {
    return ask(this, [](PopUpButtonCell* c) { return c->menu(); }, static_cast<Menu*>(nullptr));
}
void PopUpButton::setMenu(Menu* menu) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->setMenu(menu); });
}
bool PopUpButton::pullsDown() const {
    return ask(this, [](PopUpButtonCell* c) { return c->pullsDown(); }, false);
}
void PopUpButton::setPullsDown(bool flag) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->setPullsDown(flag); });
}
bool PopUpButton::autoenablesItems() const {
    // False here can also mean that there is no cell, as with pullsDown.
    return ask(this, [](PopUpButtonCell* c) { return c->autoenablesItems(); }, false);
}
void PopUpButton::setAutoenablesItems(bool flag) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->setAutoenablesItems(flag); });
}
void PopUpButton::addItemWithTitle(const std::string& title) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->addItemWithTitle(title); });
}
void PopUpButton::addItemsWithTitles(Array* titles) {
    if (!titles) return;
    std::vector<std::string> list;
    // Elements that are not strings are taken by their description. The whole list is gathered
    // first, so the cell gets one call and the button one update, however many titles there are.
    for (std::size_t i = 0; i < titles->count(); ++i) list.push_back(titles->objectAtIndex(i)->description());
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->addItemsWithTitles(list); });
}
void PopUpButton::insertItemWithTitle(const std::string& title, long index) {
    // The index is passed on unchecked; what happens to one out of range is up to the cell.
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->insertItemWithTitle(title, index); });
}
void PopUpButton::removeItemWithTitle(const std::string& title) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->removeItemWithTitle(title); });
}
void PopUpButton::removeItemAtIndex(long index) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->removeItemAtIndex(index); });
}
void PopUpButton::removeAllItems() {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->removeAllItems(); });
}
Ref<Array> PopUpButton::itemArray() const {
    // The fallback is an argument, so an empty array is made on every call, even when the cell
    // answers. In return, a missing cell gives callers an empty array and not nil.
    return ask(this, [](PopUpButtonCell* c) { return c->itemArray(); }, Ref<Array>(make<Array>()));
}
long PopUpButton::numberOfItems() const {
    // With no cell there are 0 items, which agrees with the -1 that the index lookups answer.
    return ask(this, [](PopUpButtonCell* c) { return c->numberOfItems(); }, 0L);
}
MenuItem* PopUpButton::itemAtIndex(long index) const {
    return ask(this, [&](PopUpButtonCell* c) { return c->itemAtIndex(index); }, static_cast<MenuItem*>(nullptr));
}
MenuItem* PopUpButton::itemWithTitle(const std::string& title) const {
    return ask(this, [&](PopUpButtonCell* c) { return c->itemWithTitle(title); }, static_cast<MenuItem*>(nullptr));
}
MenuItem* PopUpButton::lastItem() const {
    return ask(this, [](PopUpButtonCell* c) { return c->lastItem(); }, static_cast<MenuItem*>(nullptr));
}
long PopUpButton::indexOfItemWithTitle(const std::string& title) const {
    // -1 stands for no cell, so a result must be tested before it is used as an index.
    return ask(this, [&](PopUpButtonCell* c) { return c->indexOfItemWithTitle(title); }, -1L);
}
long PopUpButton::indexOfItemWithTag(long tag) const {
    return ask(this, [&](PopUpButtonCell* c) { return c->indexOfItemWithTag(tag); }, -1L);
}
long PopUpButton::indexOfItemWithRepresentedObject(Object* object) const {
    return ask(this, [&](PopUpButtonCell* c) { return c->indexOfItemWithRepresentedObject(object); }, -1L);
}
Ref<Array> PopUpButton::itemTitles() const {
    return ask(this, [](PopUpButtonCell* c) { return c->itemTitles(); }, Ref<Array>(make<Array>()));
}
void PopUpButton::selectItem(MenuItem* item) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->selectItem(item); });
}
void PopUpButton::selectItemAtIndex(long index) {
    popUpChangeCell(this, [&](PopUpButtonCell* c) { c->selectItemAtIndex(index); });
}
bool PopUpButton::selectItemWithTitle(const std::string& title) {
    // Stays false when there is no cell, since the lambda that sets it is then never run.
    bool found = false;
    popUpChangeCell(this, [&](PopUpButtonCell* c) { found = c->selectItemWithTitle(title); });
    return found;
}
bool PopUpButton::selectItemWithTag(long tag) {
    bool found = false;
    popUpChangeCell(this, [&](PopUpButtonCell* c) { found = c->selectItemWithTag(tag); });
    return found;
}
MenuItem* PopUpButton::selectedItem() const {
    return ask(this, [](PopUpButtonCell* c) { return c->selectedItem(); }, static_cast<MenuItem*>(nullptr));
}
long PopUpButton::indexOfSelectedItem() const {
    // -1 when there is no cell, as in the other index lookups.
    return ask(this, [](PopUpButtonCell* c) { return c->indexOfSelectedItem(); }, -1L);
}
std::string PopUpButton::titleOfSelectedItem() const {
    // An empty string can mean that there is no cell, so it does not prove that an item with an
    // empty title is selected.
    return ask(this, [](PopUpButtonCell* c) { return c->titleOfSelectedItem(); }, std::string());
}
void PopUpButton::synchronizeTitleAndSelectedItem() {
    popUpChangeCell(this, [](PopUpButtonCell* c) { c->synchronizeTitleAndSelectedItem(); });
}

void PopUpButton::mouseDown(Event*) {
    // The event's position is not looked at: a press anywhere that reaches the button counts as a
    // click. A disabled button swallows the press.
    if (isEnabled()) performClick(this);
}

bool PopUpButton::becomeFirstResponder() {
    // Uses cell() and not popUpCell(), so the focus mark is set on whatever kind of cell the
    // button has. The redraw is asked for either way.
    if (Cell* c = cell()) c->setShowsFirstResponder(true);
    setNeedsDisplay(true);
    return Control::becomeFirstResponder();
}

bool PopUpButton::resignFirstResponder() {
    // Undoes what becomeFirstResponder set; the two must stay paired, or the cell would go on
    // showing focus after it has moved away.
    if (Cell* c = cell()) c->setShowsFirstResponder(false);
    setNeedsDisplay(true);
    return Control::resignFirstResponder();
}

void PopUpButton::keyDown(Event* event) {
    // Shift is not among these, so Shift-Space still clicks, while Command-Space goes on to
    // Control.
    constexpr unsigned chorded = CommandKeyMask | ControlKeyMask | AlternateKeyMask;
    if (event->firstCharacter() == u' ' && !(event->modifierFlags() & chorded) && isEnabled())
        return performClick(this);
    // Also reached by a plain Space when the button is disabled, so the key is passed on and not
    // swallowed.
    Control::keyDown(event);
}

void PopUpButton::performClick(Object*) {
    PopUpButtonCell* cell = popUpCell();
    // Checked here as well as in the event methods, because performClick can be called directly,
    // and the cell's own enabled state decides.
    if (!cell || !cell->isEnabled()) return;
    // What the click sets off may drop the last outside reference to the button, which is still
    // needed for updateCell below.
    Ref<PopUpButton> keep(this);
    cell->performClickWithFrame(bounds(), this);
    updateCell(cell);
}

} // namespace ns
