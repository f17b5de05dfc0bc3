/*
 * Runs the row of pane buttons and the undo routing for panels that choose among panes. Awakening
 * sets the window up and gives the matrix its prototype cell; a subclass can then set the button
 * count, fill each button with its pane, and fit the widths to the titles. The buttons themselves
 * hold the panes as represented objects, so selection and tool tips read them back from the
 * matrix. The matrix is an outlet that may be unset, and the row methods then do nothing.
 */
#include "QuiveraUI/inspection/QVPaneChooserPanel.h"

#include "QuiveraUI/inspection/QVInspectorSelectionCell.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Application.h"
#include "appkit/ButtonCell.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/ScrollView.h"
#include "appkit/StandardCommands.h"
#include "appkit/TextView.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <sstream>

NS_DEFINE_CLASS(QVPaneChooserPanel)

using namespace ns;

namespace {

// The main window, while the panel's first responder is no text view.
Window* paneChooserUndoWindow(const QVPaneChooserPanel* panel) {
    // Uses the existing application, so asking does not create one. Null tells undo and redo to
    // use the panel's own undo manager instead.
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    if (!main || ns::isa<TextView>(panel->firstResponder())) return nullptr;
    return main;
}

} // namespace

void QVPaneChooserPanel::describeClass(ClassBuilder<QVPaneChooserPanel>& b) {
    NS_METHODS(b, undo, redo, validateMenuItem)
        .property("modeMatrix", &QVPaneChooserPanel::modeMatrix, &QVPaneChooserPanel::setModeMatrix);
}

QVPaneChooserPanel::~QVPaneChooserPanel() = default;

void QVPaneChooserPanel::awakeChooserFromNib(const std::string& frameAutosaveName) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    showToolTips_ = defaults->boolForKey("QVInspectorUseToolTips");
    setFrameAutosaveName(frameAutosaveName);
    setBecomesKeyOnlyIfNeeded(true);
    // The default is phrased in the negative: when it is unset it reads as false, and the panel
    // hides with the application.
    setHidesOnDeactivate(!defaults->boolForKey("QVPanelDontHideOnDeactivate"));
    setLevel(WindowLevelForKey(4));
    // The window settings above apply even to a panel without a button row.
    if (!modeMatrix_) return;
    // Recorded before anything widens the cells, as the lower limit that fitPaneButtonsToTitles
    // starts from.
    narrowestPaneButton_ = modeMatrix_->cellSize().width;
    Ref<QVInspectorSelectionCell> prototype = QVInspectorSelectionCell::selectionCell();
    prototype->setBordered(false);
    // Set before the rows are renewed, because the matrix makes its new cells by copying the
    // prototype.
    modeMatrix_->setPrototype(prototype.get());
    modeMatrix_->setMode(RadioModeMatrix);
    // With radio mode, this keeps one button selected: clicking the selected one does not clear
    // it.
    modeMatrix_->setAllowsEmptySelection(false);
    modeMatrix_->setIntercellSpacing({0, 0});
}

// ---- The buttons

void QVPaneChooserPanel::removeAllPaneButtons() {
    if (!modeMatrix_) return;
    // Tool tips are attached to cells, so they go before the cells do.
    modeMatrix_->removeAllToolTips();
    while (modeMatrix_->numberOfRows() > 0)
        modeMatrix_->removeRow(0);
}

void QVPaneChooserPanel::setPaneButtonCount(long count) {
    if (!modeMatrix_) return;
    // A row that already has the right length is kept with its cells, selection and tool tips. The
    // cells may therefore still carry earlier panes, and showPaneInButton has to set everything
    // anew.
    if (modeMatrix_->numberOfRows() == 1 && modeMatrix_->numberOfColumns() == count) return;
    modeMatrix_->removeAllToolTips();
    modeMatrix_->renewRows(1, count);
    modeMatrix_->sizeToCells();
}

// Works on fresh and reused cells alike, which is why both branches set the image and its
// position.
void QVPaneChooserPanel::showPaneInButton(ButtonCell* cell, Object* pane, Image* image,
                                          const std::string& title) {
    cell->setButtonType(OnOffButton);
    cell->setRepresentedObject(pane);
    // A button showing only its image still carries the pane's name, undrawn,
    // for whatever reads the buttons by name.
    cell->setTitle(title);
    if (image) {
        cell->setImage(image);
        cell->setImagePosition(ImageOnly);
    } else {
        // Clearing a former image matters for drawing: the selection cell draws the wrapped title
        // just when it has no image.
        cell->setImage(nullptr);
        // This position also marks the button as titled for fitPaneButtonsToTitles, which skips
        // the others.
        cell->setImagePosition(NoImage);
        cell->setFont(Font::systemFontOfSize(10).get());
    }
    cell->setEnabled(true);
    cell->setTransparent(false);
}

void QVPaneChooserPanel::fitPaneButtonsToTitles() {
    if (!modeMatrix_) return;
    // Room either side of a title, as much as a button's border would take.
    constexpr float titleMargin = 8;
    // Starts from the nib's width rather than the present one, so the buttons shrink back when
    // long names give way to short ones.
    float width = narrowestPaneButton_;
    // A title wraps at its spaces onto the button's lines, so its longest word is what must fit.
    for (long column = 0; column < modeMatrix_->numberOfColumns(); ++column) {
        Cell* cell = modeMatrix_->cellAtRow(0, column);
        // Image buttons carry a title too, but it is not drawn and must not widen the row.
        if (!cell || cell->imagePosition() != NoImage || !cell->font()) continue;
        // Splits at white space and measures word by word: with a nib width of 50, a longest word
        // of 51.3 gives 52 + 8 = 60, and that width goes to all buttons.
        std::istringstream words(cell->title());
        for (std::string word; words >> word;)
            width = std::max(width, std::ceil(cell->font()->widthOfString(word)) + titleMargin);
    }
    // An arrow of the row's scroller steps a whole button.
    if (auto* scroll = dynamicCast<ScrollView>(modeMatrix_->enclosingScrollView()))
        scroll->setHorizontalLineScroll(width);
    // The scroller step is already set by now, so it is right even when the width stays as it was.
    // Returning here spares a needless layout.
    if (width == modeMatrix_->cellSize().width) return;
    modeMatrix_->setCellSize({width, modeMatrix_->cellSize().height});
    modeMatrix_->sizeToCells();
}

// Buttons without a pane are left out, so a position in the result equals the column just while
// the row has no such gaps. The pointers are borrowed, not retained.
std::vector<Object*> QVPaneChooserPanel::paneObjectsOfButtons() const {
    std::vector<Object*> shown;
    if (!modeMatrix_) return shown;
    for (long row = 0; row < modeMatrix_->numberOfRows(); ++row)
        for (long column = 0; column < modeMatrix_->numberOfColumns(); ++column)
            if (Cell* cell = modeMatrix_->cellAtRow(row, column))
                if (Object* pane = cell->representedObject()) shown.push_back(pane);
    return shown;
}

void QVPaneChooserPanel::selectButtonOfPane(Object* pane) {
    const std::vector<Object*> shown = paneObjectsOfButtons();
    const auto found = std::find(shown.begin(), shown.end(), pane);
    // The position in the list serves as the column in row 0, which relies on one row in which
    // each button has a pane. A null or unlisted pane leaves the selection alone.
    if (modeMatrix_ && pane && found != shown.end()) modeMatrix_->selectCellAtRow(0, found - shown.begin());
}

void QVPaneChooserPanel::setPaneButtonToolTips(const std::function<std::string(Object*)>& tip) {
    if (!showToolTips_ || !modeMatrix_) return;
    // Old tips go first, so a button that no longer has a pane does not keep one.
    modeMatrix_->removeAllToolTips();
    for (long column = 0; column < modeMatrix_->numberOfColumns(); ++column) {
        Cell* cell = modeMatrix_->cellAtRow(0, column);
        if (Object* pane = cell ? cell->representedObject() : nullptr)
            modeMatrix_->setToolTipForCell(tip(pane), cell);
    }
}

// ---- Undo

UndoManager* QVPaneChooserPanel::undoManager() {
    ZNRDocument* document = attachedPaneDocument();
    return document ? document->undoManager() : nullptr;
}

// With a main window and no text view as the panel's first responder, the command is sent to that
// window. Otherwise the attached document's undo manager does it, and without a document nothing
// happens.
void QVPaneChooserPanel::undo(Object* sender) {
    if (Window* main = paneChooserUndoWindow(this)) {
        Application::sharedApplication()->sendAction(kUndo.selector(), main, sender);
    } else if (UndoManager* manager = undoManager()) {
        manager->undo();
    }
}

// Routed by the same test as undo, so the two act on the same target.
void QVPaneChooserPanel::redo(Object* sender) {
    if (Window* main = paneChooserUndoWindow(this)) {
        Application::sharedApplication()->sendAction(kRedo.selector(), main, sender);
    } else if (UndoManager* manager = undoManager()) {
        manager->redo();
    }
}

bool QVPaneChooserPanel::validateMenuItem(Object* item) {
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    static const SEL validate("validateMenuItem:");
    // The check comes before the call because a main window need not implement validation; the
    // item is then disabled.
    if (!main || !main->respondsToSelector(validate)) return false;
    // The main window is asked even while a text view in the panel edits, so the item's state does
    // not follow the switch made in undo and redo.
    return fromObject<bool>(main->performSelector(validate, item).get());
}
