#include "QuiveraUI/documents/toolbar/QVToolbarItemPageSelect.h"

#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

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

constexpr const char* pageSelectNibName = "QVToolbarItemPageSelect";

// First and previous buttons, the field, next and last buttons, in a borderless box.
void buildPageSelectNib(NibBuilder& nib) {
    constexpr float button = 20, field = 84, height = 22;
    Ref<QVToolbarItemPageSelectBox> box =
        make<QVToolbarItemPageSelectBox>(MakeRect(0, 0, 4 * button + field + 8, height));
    box->setTitlePosition(NoTitle);
    box->setBorderType(BezelBorder);
    box->setContentViewMargins({0, 0});
    View* content = box->contentView();
    float x = 0;
    auto addButton = [&](void (QVToolbarItemPageSelect::*outlet)(Cell*), const char* title) {
        Ref<Button> b = make<Button>(MakeRect(x, 0, button, height));
        b->setTitle(title);
        content->addSubview(b.get());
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
        .property("pageSelectView", &QVToolbarItemPageSelect::pageSelectView, &QVToolbarItemPageSelect::setPageSelectView)
        .property("pageSelectField", &QVToolbarItemPageSelect::pageSelectField,
                  &QVToolbarItemPageSelect::setPageSelectField)
        .property("pageSelectFirstCell", &QVToolbarItemPageSelect::pageSelectFirstCell,
                  &QVToolbarItemPageSelect::setPageSelectFirstCell)
        .property("pageSelectPrevCell", &QVToolbarItemPageSelect::pageSelectPrevCell,
                  &QVToolbarItemPageSelect::setPageSelectPrevCell)
        .property("pageSelectNextCell", &QVToolbarItemPageSelect::pageSelectNextCell,
                  &QVToolbarItemPageSelect::setPageSelectNextCell)
        .property("pageSelectLastCell", &QVToolbarItemPageSelect::pageSelectLastCell,
                  &QVToolbarItemPageSelect::setPageSelectLastCell);
}

void QVToolbarItemPageSelect::setPageSelectView(View* view) {
    pageSelectView_ = Ref<View>(view);
    setNibView(view);
}

void QVToolbarItemPageSelect::setPageSelectField(TextField* field) { pageSelectField_ = Ref<TextField>(field); }

void QVToolbarItemPageSelect::setUpItem() {
    QVToolbarItemDynamic::setUpItem();
    Ref<MenuItem> form = menuFormWithSubmenu();
    Menu* submenu = form->submenu();
    submenu->addItemWithTitle(QVToolbarItemsString("Previous Page"), SEL("selectPreviousPage:"), "");
    submenu->addItemWithTitle(QVToolbarItemsString("Next Page"), SEL("selectNextPage:"), "");
    submenu->addItemWithTitle(QVToolbarItemsString("First Page"), SEL("selectFirstPage:"), "");
    submenu->addItemWithTitle(QVToolbarItemsString("Last Page"), SEL("selectLastPage:"), "");
    setMenuFormRepresentation(form.get());
    if (!Nib::isRegistered(pageSelectNibName)) Nib::registerNib(pageSelectNibName, &buildPageSelectNib);
    loadItemNib();
    if (View* view = nibView()) setMinSize(view->frame().size);
}

void QVToolbarItemPageSelect::awakeFromNib() {
    if (pageSelectField_) {
        pageSelectField_->setDelegate(this);
        pageSelectField_->setTarget(this);
        pageSelectField_->setAction(SEL("selectPageNumber:"));
        pageSelectField_->setStringValue("-");
    }
    static const char* const actions[4] = {"selectFirstPage:", "selectPreviousPage:", "selectNextPage:",
                                            "selectLastPage:"};
    static const char* const images[4] = {"QVToolbarItemPageSelectFirst", "QVToolbarItemPageSelectPrev",
                                          "QVToolbarItemPageSelectNext", "QVToolbarItemPageSelectLast"};
    for (int i = 0; i < 4; ++i) {
        if (!cells_[i]) continue;
        cells_[i]->setTarget(this);
        cells_[i]->setAction(SEL(actions[i]));
        cells_[i]->setEnabled(false);
        if (Image* image = toolbarImageWithName(images[i])) cells_[i]->setImage(image);
    }
    formatString_ = QVToolbarItemsString("%d of %d");
}

void QVToolbarItemPageSelect::selectPageNumber(Object*) {
    ZNRDocumentWindowController* controller = windowController();
    ZNRDocument* document = controller ? controller->znrDocument() : nullptr;
    if (!document || !pageSelectField_) return;
    // Taken as unsigned, a negative entry is past the last page and selects it.
    auto typed = static_cast<unsigned>(pageSelectField_->intValue());
    unsigned pages = static_cast<unsigned>(document->numberOfPages());
    unsigned number = std::max(1u, std::min(typed, pages));
    document->setSelectedPageNumber(number);
    if (UndoManager* undo = document->undoManager())
        KLTSetActionNameWithFormat(undo, QVToolbarItemsString("select page %d"), static_cast<int>(number));
    // The typing is done: the field shows the page it went to and follows the
    // document again, instead of keeping the typed number while it has the keyboard.
    pageSelectField_->abortEditing();
    validate();
}

void QVToolbarItemPageSelect::sendToDocumentView(const char* selector, Object* sender) {
    Ref<QVToolbarItemPageSelect> keep(this);
    ZNRDocumentWindowController* controller = windowController();
    if (ZNRDocumentView* view = controller ? controller->documentView() : nullptr)
        view->performSelector(SEL(selector), sender);
    validate();
}

void QVToolbarItemPageSelect::selectFirstPage(Object* sender) { sendToDocumentView("selectFirstPage:", sender); }
void QVToolbarItemPageSelect::selectPreviousPage(Object* sender) { sendToDocumentView("selectPreviousPage:", sender); }
void QVToolbarItemPageSelect::selectNextPage(Object* sender) { sendToDocumentView("selectNextPage:", sender); }
void QVToolbarItemPageSelect::selectLastPage(Object* sender) { sendToDocumentView("selectLastPage:", sender); }

void QVToolbarItemPageSelect::validate() {
    ZNRDocumentWindowController* controller = windowController();
    ZNRDocument* document = controller ? controller->znrDocument() : nullptr;
    if (!document || !pageSelectField_) return;
    unsigned current = document->selectedPageNumber();
    unsigned pages = static_cast<unsigned>(document->numberOfPages());
    if (current == NotFound) {
        pageSelectField_->setStringValue("-");
        for (auto& cell : cells_)
            if (cell) cell->setEnabled(false);
        return;
    }
    if (!pageSelectField_->currentEditor()) {
        std::string text = format(formatString_, static_cast<int>(current), static_cast<int>(pages));
        if (pageSelectField_->stringValue() != text) pageSelectField_->setStringValue(text);
    }
    bool notFirst = current >= 2, notLast = current < pages;
    bool enabled[4] = {notFirst, notFirst, notLast, notLast};
    for (int i = 0; i < 4; ++i)
        if (cells_[i]) cells_[i]->setEnabled(enabled[i]);
    pageSelectView_->setNeedsDisplay(true);
}
