/*
 * Shows the selected page's properties and turns changes in the controls into edits of that page.
 * Values go out through revert, which reads document and page and fills or disables the controls,
 * and come back through the actions wired in awakeFromNib. An edit checks its input, changes the
 * page, names the undo step and then calls ok, in that order. Navigation instead moves the
 * document's page selection and does not call ok. Document and page are looked up anew in each
 * method, so nothing here caches them.
 */
#include "QVPageInspector.h"

#include "QVPageInspectorPlugin.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"

using namespace ns;

NS_DEFINE_CLASS(QVPageInspector)

void QVPageInspector::describeClass(ClassBuilder<QVPageInspector>& b) {
    NS_METHODS(b, setBackgroundColour, setOrientation, setTopMargin, setBottomMargin, setLeftMargin, setRightMargin,
               setPageForceType, selectPageNumber, selectPreviousPage, selectNextPage, selectFirstPage,
               selectLastPage)
        NS_PROPERTIES((pageSelectField, setPageSelectField), (pageSelectPrevCell, setPageSelectPrevCell),
                      (pageSelectNextCell, setPageSelectNextCell),
                      (pageSelectFirstCell, setPageSelectFirstCell),
                      (pageSelectLastCell, setPageSelectLastCell), (paperNameField, setPaperNameField),
                      (widthField, setWidthField), (heightField, setHeightField),
                      (backgroundColourWell, setBackgroundColourWell),
                      (orientationMatrix, setOrientationMatrix), (topMarginField, setTopMarginField),
                      (bottomMarginField, setBottomMarginField), (leftMarginField, setLeftMarginField),
                      (rightMarginField, setRightMarginField), (pageForcePopUp, setPageForcePopUp));
}

std::string QVPageInspector::inspectorDisplayName() { return QVPageInspectorString("Page Inspector"); }

// Asks for a page and nothing else: the pane is valid whatever graphics are selected, even none.
bool QVPageInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage* page,
                                                               const QVInspectorSelection&) {
    return page != nullptr;
}

// Needs the outlets to be set. It wires the controls to their actions and fills the force-type
// pop-up, whose items the pane builder leaves out; the page's values wait for revert.
void QVPageInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    // The page size has no action that edits it, so both fields stay disabled; revert changes
    // their text but not this state.
    if (widthField_) widthField_->setEnabled(false);
    if (heightField_) heightField_->setEnabled(false);
    setTargetAction(backgroundColourWell_.get(), this, NS_ACTION(QVPageInspector::setBackgroundColour));
    setTargetAction(orientationMatrix_.get(), this, NS_ACTION(QVPageInspector::setOrientation));
    setTargetAction(pageForcePopUp_.get(), this, NS_ACTION(QVPageInspector::setPageForceType));
    setTargetAction(pageSelectField_.get(), this, NS_ACTION(QVPageInspector::selectPageNumber));
    setTargetAction(pageSelectPrevCell_.get(), this, NS_ACTION(QVPageInspector::selectPreviousPage));
    setTargetAction(pageSelectNextCell_.get(), this, NS_ACTION(QVPageInspector::selectNextPage));
    setTargetAction(pageSelectFirstCell_.get(), this, NS_ACTION(QVPageInspector::selectFirstPage));
    setTargetAction(pageSelectLastCell_.get(), this, NS_ACTION(QVPageInspector::selectLastPage));
    const std::pair<TextField*, SEL> margins[] = {
        {topMarginField_.get(), NS_ACTION(QVPageInspector::setTopMargin).selector()},
        {bottomMarginField_.get(), NS_ACTION(QVPageInspector::setBottomMargin).selector()},
        {leftMarginField_.get(), NS_ACTION(QVPageInspector::setLeftMargin).selector()},
        {rightMarginField_.get(), NS_ACTION(QVPageInspector::setRightMargin).selector()}};
    for (const auto& [field, action] : margins) {
        setTargetAction(field, this, action);
        if (field) field->setDelegate(this);
    }
    if (orientationMatrix_) orientationMatrix_->deselectAllCells();
    if (pageForcePopUp_) {
        pageForcePopUp_->removeAllItems();
        const std::pair<long, const char*> types[] = {{ZNRPageForceAny, "Any Page Number"},
                                                      {ZNRPageForceOdd, "Odd Page Numbers"},
                                                      {ZNRPageForceEven, "Even Page Numbers"}};
        // The tag carries the engine's force type, so a choice does not depend on the item's
        // position or translated title: revert selects by tag and setPageForceType reads the tag
        // back.
        for (const auto& [tag, title] : types) {
            pageForcePopUp_->addItemWithTitle(QVPageInspectorString(title));
            pageForcePopUp_->lastItem()->setTag(tag);
        }
    }
}

void QVPageInspector::willDetach() {
    // An active colour well goes on taking colours from the shared colour panel, so it is switched
    // off before the pane is detached; otherwise a later pick could still reach
    // setBackgroundColour.
    if (backgroundColourWell_ && backgroundColourWell_->isActive()) backgroundColourWell_->deactivate();
    QVInspector::willDetach();
}

// Refreshes the controls from the model and skips outlets that are not set. Without a document or
// page it stops after the base class's part.
void QVPageInspector::revert(Object* sender) {
    QVInspector::revert(sender);
    ZNRDocument* document = currentDocument();
    ZNRPage* page = currentPage();
    if (!document || !page) return;
    // A locked document still shows its values, but the controls that edit the page are switched
    // off below; the navigation buttons do not depend on this.
    const bool editable = !document->isDocumentLocked();
    auto show = [](TextField* field, const std::string& text) {
        if (field) KLTUpdateStringValue(field, String::with(text).get());
    };

    show(paperNameField_.get(), document->paperName());
    show(widthField_.get(), document->stringFromScaledMeasurement(page->size().width));
    show(heightField_.get(), document->stringFromScaledMeasurement(page->size().height));

    if (backgroundColourWell_) {
        // A page without a background colour shows white in a disabled well, even in an unlocked
        // document, so white there does not mean that the page holds white.
        Color* background = page->backgroundColor();
        backgroundColourWell_->setColor(background ? background : Color::whiteColor().get());
        backgroundColourWell_->setEnabled(background && editable);
    }
    if (orientationMatrix_) {
        orientationMatrix_->selectCellWithTag(long(page->orientation()));
        orientationMatrix_->setEnabled(editable);
    }
    const std::pair<TextField*, float> margins[] = {{topMarginField_.get(), page->topMargin()},
                                                    {bottomMarginField_.get(), page->bottomMargin()},
                                                    {leftMarginField_.get(), page->leftMargin()},
                                                    {rightMarginField_.get(), page->rightMargin()}};
    for (const auto& [field, margin] : margins) {
        show(field, document->stringFromNaturalMeasurement(margin));
        if (field) field->setEditable(editable);
    }
    if (pageForcePopUp_) {
        pageForcePopUp_->selectItemWithTag(page->pageForceType());
        pageForcePopUp_->setEnabled(editable);
    }

    const unsigned selected = document->selectedPageNumber();
    const auto pages = unsigned(document->numberOfPages());
    const bool none = selected == NotFound;
    if (pageSelectField_) {
        std::string shown = none ? "-" : format(QVPageInspectorString("%d of %d"), selected, pages);
        if (pageSelectField_->stringValue() != shown) pageSelectField_->setStringValue(shown);
    }
    // Page numbers start at 1. On page 1 of 3 Previous and First are off while Next and Last are
    // on; on page 3 it is the reverse; a one-page document has all four off.
    if (pageSelectPrevCell_) pageSelectPrevCell_->setEnabled(!none && selected > 1);
    if (pageSelectFirstCell_) pageSelectFirstCell_->setEnabled(!none && selected > 1);
    if (pageSelectNextCell_) pageSelectNextCell_->setEnabled(!none && selected < pages);
    if (pageSelectLastCell_) pageSelectLastCell_->setEnabled(!none && selected < pages);
}

// Call this after the change, so that the name goes to the step just recorded. The format is a key
// of the string table, and its %@ is filled with the page's own name for undo. Without an undo
// manager nothing happens.
void QVPageInspector::nameAction(ZNRPage* page, std::string_view format) {
    if (UndoManager* undo = page->undoManager())
        KLTSetActionNameWithFormat(undo, QVPageInspectorString(format), page->localizedNameForUndo());
}

void QVPageInspector::setBackgroundColour(Object* sender) {
    ZNRPage* page = currentPage();
    auto* well = dynamicCast<ColorWell>(sender);
    // Only the very colour the page holds counts as unchanged.
    if (!page || !well || well->color() == page->backgroundColor()) return;
    // An edit still open in a text field is ended first, so that whatever this triggers comes
    // before the colour change and its undo name.
    controlEndTextEditing();
    page->setBackgroundColor(well->color());
    nameAction(page, "set %@ background color");
    ok(this);
}

void QVPageInspector::setOrientation(Object* sender) {
    ZNRPage* page = currentPage();
    auto* matrix = dynamicCast<Matrix>(sender);
    Cell* cell = matrix ? matrix->selectedCell() : nullptr;
    if (!page || !cell) return;
    controlEndTextEditing();
    // The cast relies on the cells being tagged with ZNRPageOrientation values, as
    // pageOrientationMatrix does.
    const auto orientation = static_cast<ZNRPageOrientation>(cell->tag());
    page->setOrientation(orientation);
    // This name takes two arguments, page and orientation, so it is built here and not through
    // nameAction, which passes just the page.
    if (UndoManager* undo = page->undoManager())
        KLTSetActionNameWithFormat(undo, QVPageInspectorString("set %@ %@"), page->localizedNameForUndo(),
                                   ZNRPage::orientationDescription(orientation));
    ok(this);
}

void QVPageInspector::setPageForceType(Object* sender) {
    ZNRPage* page = currentPage();
    auto* popUp = dynamicCast<PopUpButton>(sender);
    MenuItem* item = popUp ? popUp->selectedItem() : nullptr;
    if (!page || !item || item->tag() == page->pageForceType()) return;
    controlEndTextEditing();
    page->setPageForceType(int(item->tag()));
    nameAction(page, "set %@ force type");
    ok(this);
}

// Shared by the four margin actions, which differ in the getter, setter and undo name they pass. A
// missing page or cell asks for a revert, text that cannot be read leaves the page as it was, and
// a new value is set, named and reported with ok.
void QVPageInspector::setMargin(Object* sender, float (ZNRPage::*get)() const, void (ZNRPage::*set)(float),
                                std::string_view format) {
    ZNRPage* page = currentPage();
    auto* control = dynamicCast<Control>(sender);
    Cell* cell = control ? control->selectedCell() : nullptr;
    if (!page || !cell) return shouldRevert();
    const float old = (page->*get)();
    float value = old;
    if (!scaledMeasurementFromString(&value, String::with(cell->stringValue()).get())) return;
    // A value that is not a number counts as different.
    if (value == old) return shouldRevert();
    (page->*set)(value);
    nameAction(page, format);
    ok(this);
}

void QVPageInspector::setTopMargin(Object* sender) {
    setMargin(sender, &ZNRPage::topMargin, &ZNRPage::setTopMargin, "set %@ top margin");
}
void QVPageInspector::setBottomMargin(Object* sender) {
    setMargin(sender, &ZNRPage::bottomMargin, &ZNRPage::setBottomMargin, "set %@ bottom margin");
}
void QVPageInspector::setLeftMargin(Object* sender) {
    setMargin(sender, &ZNRPage::leftMargin, &ZNRPage::setLeftMargin, "set %@ left margin");
}
void QVPageInspector::setRightMargin(Object* sender) {
    setMargin(sender, &ZNRPage::rightMargin, &ZNRPage::setRightMargin, "set %@ right margin");
}

void QVPageInspector::selectPageNumber(Object* sender) {
    ZNRDocument* document = currentDocument();
    auto* control = dynamicCast<Control>(sender);
    if (!document || !control) return;
    const auto pages = unsigned(document->numberOfPages());
    // Compared unsigned, a negative number counts as above the last page.
    auto number = unsigned(control->intValue());
    // The upper limit comes first, so the result is at least 1 even with zero pages. With 10
    // pages, 12 becomes 10, 0 becomes 1, and -3 turns into a huge unsigned number and so becomes
    // 10.
    if (number > pages) number = pages;
    if (number == 0) number = 1;
    if (number == document->selectedPageNumber()) return;
    document->setSelectedPageNumber(number);
    // Names the page the document reports after the move, not the number that was typed.
    if (UndoManager* undo = document->undoManager())
        KLTSetActionNameWithFormat(undo, QVPageInspectorString("select page %d"), document->selectedPageNumber());
}

// Takes the document's own move as a member function, so what happens at the first or last page is
// up to the document. The name has no placeholder and is therefore set without formatting.
void QVPageInspector::navigate(void (ZNRDocument::*move)(), std::string_view name) {
    ZNRDocument* document = currentDocument();
    if (!document) return;
    controlEndTextEditing();
    (document->*move)();
    if (UndoManager* undo = document->undoManager()) undo->setActionName(QVPageInspectorString(name));
}

void QVPageInspector::selectFirstPage(Object*) { navigate(&ZNRDocument::selectFirstPage, "select first page"); }
void QVPageInspector::selectLastPage(Object*) { navigate(&ZNRDocument::selectLastPage, "select last page"); }
void QVPageInspector::selectPreviousPage(Object*) {
    navigate(&ZNRDocument::selectPreviousPage, "select previous page");
}
void QVPageInspector::selectNextPage(Object*) { navigate(&ZNRDocument::selectNextPage, "select next page"); }
