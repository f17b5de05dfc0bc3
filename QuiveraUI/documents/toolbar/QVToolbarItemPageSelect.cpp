/*
 * Moves the document between pages from a text field, four buttons or the text-only submenu, and
 * keeps the field and buttons in step with the document. The view is assembled in code, registered
 * as a nib and loaded with the item as owner; awakeFromNib then connects the controls. Button and
 * submenu commands go through sendToDocumentView to the document view, while a typed number is set
 * on the document directly. Both routes end in validate, the one place that computes the page text
 * and decides which buttons are enabled. Page numbers start at 1.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItemPageSelect.h"

#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/commands/ZNRDocumentView+PageActions.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <algorithm>

NS_DEFINE_CLASS(QVToolbarItemPageSelectBox)
NS_DEFINE_CLASS(QVToolbarTextField)
NS_DEFINE_CLASS(QVToolbarItemPageSelect)

using namespace ns;

namespace {

// loadItemNib looks the nib up by item identifier, so the builder is found only by an item whose
// identifier equals this name.
constexpr const char* pageSelectNibName = "QVToolbarItemPageSelect";

// First and previous buttons, the field, next and last buttons, in a borderless box.
void buildPageSelectNib(NibBuilder& nib) {
    // The width is 4 * 20 + 84 + 8 = 172. The buttons start at 0, 20, 132 and 152, and the field
    // at 44, with 4 points free on either side.
    constexpr float button = 20, field = 84, height = 22;
    Ref<QVToolbarItemPageSelectBox> box =
        make<QVToolbarItemPageSelectBox>(MakeRect(0, 0, 4 * button + field + 8, height));
    box->setTitlePosition(NoTitle);
    // QVToolbarItemPageSelectBox turns any border type into NoBorder, so no bezel appears.
    box->setBorderType(BezelBorder);
    box->setContentViewMargins({0, 0});
    View* content = box->contentView();
    float x = 0;
    auto addButton = [&](void (QVToolbarItemPageSelect::*outlet)(Cell*), const char* title) {
        Ref<Button> b = make<Button>(MakeRect(x, 0, button, height));
        b->setTitle(title);
        content->addSubview(b.get());
        // The outlet receives the button's cell, not the button; target, action, image and enabled
        // state are all set on the cell later.
        nib.outlet(outlet, b->cell());
        x += button;
    };
    addButton(&QVToolbarItemPageSelect::setPageSelectFirstCell, "\u21E4");
    addButton(&QVToolbarItemPageSelect::setPageSelectPrevCell, "\u2190");
    Ref<QVToolbarTextField> text = make<QVToolbarTextField>(MakeRect(x + 4, 0, field, height));
    text->setAlignment(TextAlignment::Center);
    content->addSubview(text.get());
    nib.outlet(&QVToolbarItemPageSelect::setPageSelectField, text.get());
    x += field + 8;
    addButton(&QVToolbarItemPageSelect::setPageSelectNextCell, "\u2192");
    addButton(&QVToolbarItemPageSelect::setPageSelectLastCell, "\u21E5");
    nib.add(box);
    nib.outlet(&QVToolbarItemPageSelect::setPageSelectView, box.get());
}

} // namespace

void QVToolbarItemPageSelect::describeClass(ClassBuilder<QVToolbarItemPageSelect>& b) {
    NS_METHODS(b, awakeFromNib, selectPageNumber, selectFirstPage, selectPreviousPage, selectNextPage,
               selectLastPage, controlTextDidBeginEditing, controlTextDidEndEditing)
        NS_PROPERTIES((pageSelectView, setPageSelectView), (pageSelectField, setPageSelectField),
                      (pageSelectFirstCell, setPageSelectFirstCell),
                      (pageSelectPrevCell, setPageSelectPrevCell),
                      (pageSelectNextCell, setPageSelectNextCell),
                      (pageSelectLastCell, setPageSelectLastCell));
}

// Also fills the base class's nibView, which loadItemNib needs in order to give the item its view.
void QVToolbarItemPageSelect::setPageSelectView(View* view) {
    pageSelectView_ = Ref<View>(view);
    setNibView(view);
}

void QVToolbarItemPageSelect::setUpItem() {
    QVToolbarItemDynamic::setUpItem();
    // Comes after the base setUpItem, since the form and its submenu are titled with the label set
    // there.
    Ref<MenuItem> form = menuFormWithSubmenu();
    Menu* submenu = form->submenu();
    submenu->addItemWithTitle(QVToolbarItemsString("Previous Page"),
                              NS_ACTION(QVToolbarItemPageSelect::selectPreviousPage).selector(), "");
    submenu->addItemWithTitle(QVToolbarItemsString("Next Page"),
                              NS_ACTION(QVToolbarItemPageSelect::selectNextPage).selector(), "");
    submenu->addItemWithTitle(QVToolbarItemsString("First Page"),
                              NS_ACTION(QVToolbarItemPageSelect::selectFirstPage).selector(), "");
    submenu->addItemWithTitle(QVToolbarItemsString("Last Page"),
                              NS_ACTION(QVToolbarItemPageSelect::selectLastPage).selector(), "");
    setMenuFormRepresentation(form.get());
    // Registration is shared by the whole process, so only the first item registers the builder.
    // It has to happen before loadItemNib.
    if (!Nib::isRegistered(pageSelectNibName)) Nib::registerNib(pageSelectNibName, &buildPageSelectNib);
    loadItemNib();
    // The minimum is the full size of the loaded view, so the navigator is not squeezed.
    if (View* view = nibView()) setMinSize(view->frame().size);
}

// Runs once the outlets are connected. Each control is checked, so a nib that lacks one still
// loads.
void QVToolbarItemPageSelect::awakeFromNib() {
    if (pageSelectField_) {
        pageSelectField_->setDelegate(this);
        setTargetAction(pageSelectField_.get(), this, NS_ACTION(QVToolbarItemPageSelect::selectPageNumber));
        pageSelectField_->setStringValue("-");
    }
    // Both arrays follow the order of cells_: first, previous, next, last. Changing one order
    // means changing all three, and the enabled array in validate.
    const SEL actions[4] = {NS_ACTION(QVToolbarItemPageSelect::selectFirstPage).selector(),
                            NS_ACTION(QVToolbarItemPageSelect::selectPreviousPage).selector(),
                            NS_ACTION(QVToolbarItemPageSelect::selectNextPage).selector(),
                            NS_ACTION(QVToolbarItemPageSelect::selectLastPage).selector()};
    static const char* const images[4] = {"QVToolbarItemPageSelectFirst", "QVToolbarItemPageSelectPrev",
                                          "QVToolbarItemPageSelectNext", "QVToolbarItemPageSelectLast"};
    for (int i = 0; i < 4; ++i) {
        if (!cells_[i]) continue;
        cells_[i]->setTarget(this);
        cells_[i]->setAction(actions[i]);
        // The buttons stay off until validate has a document to compare with.
        cells_[i]->setEnabled(false);
        // Without an image the button keeps the arrow title from the nib.
        if (Image* image = toolbarImageWithName(images[i])) cells_[i]->setImage(image);
    }
    // Takes two integers, the current page and then the page count; a translation must keep both
    // in that order, as in "3 of 12".
    formatString_ = QVToolbarItemsString("%d of %d");
}

void QVToolbarItemPageSelect::selectPageNumber(Object*) {
    ZNRDocumentWindowController* controller = windowController();
    ZNRDocument* document = controller ? controller->znrDocument() : nullptr;
    if (!document || !pageSelectField_) return;
    // Taken as unsigned, a negative entry is past the last page and selects it.
    auto typed = static_cast<unsigned>(pageSelectField_->intValue());
    unsigned pages = static_cast<unsigned>(document->numberOfPages());
    // With 12 pages, 0 becomes 1 and 40 becomes 12; -3 wraps to 4294967293 and so becomes 12 as
    // well.
    unsigned number = std::max(1u, std::min(typed, pages));
    document->setSelectedPageNumber(number);
    if (ZNRDocumentView* view = controller->documentView()) ZNRDocumentViewShowSelectedPage(view);
    if (UndoManager* undo = document->undoManager())
        KLTSetActionNameWithFormat(undo, QVToolbarItemsString("select page %d"), static_cast<int>(number));
    // The typing is done: the field shows the page it went to and follows the
    // document again, instead of keeping the typed number while it has the keyboard.
    pageSelectField_->abortEditing();
    // Has to follow abortEditing, because validate does not touch the text while the field has an
    // editor.
    validate();
}

void QVToolbarItemPageSelect::sendToDocumentView(void (*action)(ZNRDocumentView*, Object*), Object* sender) {
    // The action may drop the last outside reference to this item; this one keeps it alive for the
    // validate call.
    Ref<QVToolbarItemPageSelect> keep(this);
    ZNRDocumentWindowController* controller = windowController();
    // With no document view the action is skipped, but the controls are still refreshed.
    if (ZNRDocumentView* view = controller ? controller->documentView() : nullptr) action(view, sender);
    validate();
}

// This command and the three after it serve both the buttons and the submenu, and differ only in
// the document view function they pass on.
void QVToolbarItemPageSelect::selectFirstPage(Object* sender) {
    sendToDocumentView(&ZNRDocumentViewSelectFirstPage, sender);
}
void QVToolbarItemPageSelect::selectPreviousPage(Object* sender) {
    sendToDocumentView(&ZNRDocumentViewSelectPreviousPage, sender);
}
void QVToolbarItemPageSelect::selectNextPage(Object* sender) {
    sendToDocumentView(&ZNRDocumentViewSelectNextPage, sender);
}
void QVToolbarItemPageSelect::selectLastPage(Object* sender) {
    sendToDocumentView(&ZNRDocumentViewSelectLastPage, sender);
}

void QVToolbarItemPageSelect::validate() {
    ZNRDocumentWindowController* controller = windowController();
    ZNRDocument* document = controller ? controller->znrDocument() : nullptr;
    // Without a document the controls keep their last state.
    if (!document || !pageSelectField_) return;
    unsigned current = document->selectedPageNumber();
    unsigned pages = static_cast<unsigned>(document->numberOfPages());
    if (current == NotFound) {
        // Unlike the page text below, the dash is set even while the field is being edited.
        pageSelectField_->setStringValue("-");
        for (auto& cell : cells_)
            if (cell) cell->setEnabled(false);
        return;
    }
    if (!pageSelectField_->currentEditor()) {
        std::string text = format(formatString_, static_cast<int>(current), static_cast<int>(pages));
        // Validation runs often, so the text is set only when it differs.
        if (pageSelectField_->stringValue() != text) pageSelectField_->setStringValue(text);
    }
    // On page 1 of 5 only next and last are enabled, on page 5 of 5 only first and previous, and
    // on page 1 of 1 none.
    bool notFirst = current >= 2, notLast = current < pages;
    bool enabled[4] = {notFirst, notFirst, notLast, notLast};
    for (int i = 0; i < 4; ++i)
        if (cells_[i]) cells_[i]->setEnabled(enabled[i]);
    // The changes were made to cells, so the view that holds them is asked to redraw.
    pageSelectView_->setNeedsDisplay(true);
}
