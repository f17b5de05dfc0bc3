/*
 * Builds the inspector panel's views in code and moves panes in and out of its box. A new list
 * comes in through setInspectors, which sorts it and, if it differs from the row, has
 * rebuildInspectors refill the buttons, ask inspectorToShow for a pane and hand that to
 * selectInspector. A click goes from chooseInspector straight to selectInspector, which detaches
 * the old pane before attaching the new one. Choices are stored by setPreferredInspector and read
 * back at the next rebuild. The outlets and the empty pane must be in place, through awakeFromNib,
 * before a list is set.
 */
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorContentView.h"
#include "QuiveraUI/inspection/QVInspectorSelectionCell.h"
#include "QuiveraUI/inspection/inspectors/QVNoneInspector.h"

#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Box.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/Screen.h"
#include "appkit/ScrollView.h"
#include "appkit/TextField.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <algorithm>

NS_DEFINE_CLASS(QVInspectorPanel)

using namespace ns;

const char* const QVInspectorPanelDidAttachInspectorNotification = "QVInspectorPanelDidAttachInspectorNotification";

namespace {

// The panel's width and height serve twice: as the size the nib is laid out for, and as the
// smallest content size attachInspector fits the panel to.
constexpr float panelWidth = 270, panelHeight = 400, buttonRowHeight = 62, selectionCellSide = 56;

Ref<TextField> informationLine(Rect frame) {
    Ref<TextField> field = make<TextField>(frame);
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    field->setDrawsBackground(false);
    field->setFont(Font::systemFontOfSize(10).get());
    return field;
}

// The panel's nib: the selection row in its scroll view at the top, the
// inspector box, the information line and the Revert and OK buttons.
void buildInspectorPanel(NibBuilder& nib) {
    // Null when the nib's owner is of another class; the views are then still built, but no panel
    // is sized or filled.
    auto* panel = dynamicCast<QVInspectorPanel>(nib.owner());
    Ref<QVInspectorContentView> content = make<QVInspectorContentView>(Rect{{0, 0}, {panelWidth, panelHeight}});
    content->setAutoresizesSubviews(true);

    Ref<ScrollView> scroll =
        make<ScrollView>(Rect{{0, panelHeight - buttonRowHeight}, {panelWidth, buttonRowHeight}});
    scroll->setHasHorizontalScroller(true);
    scroll->setAutohidesScrollers(true);
    scroll->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    Ref<Matrix> modes = make<Matrix>(Rect{{0, 0}, {selectionCellSide, selectionCellSide}});
    modes->setCellSize({selectionCellSide, selectionCellSide});
    scroll->setDocumentView(modes.get());

    Ref<Box> box = make<Box>(Rect{{0, 64}, {panelWidth, panelHeight - buttonRowHeight - 66}});
    box->setBorderType(NoBorder);
    box->setTitlePosition(NoTitle);
    box->setContentViewMargins({0, 0});
    box->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);

    Ref<TextField> information = informationLine(Rect{{8, 38}, {panelWidth - 16, 18}});
    information->setAutoresizingMask(ViewWidthSizable | ViewMaxYMargin);

    // Two cells of 80 with 8 between them make the 168 of the frame; starting at 270 - 176 = 94 it
    // ends 8 short of the right edge.
    Ref<Matrix> actions = make<Matrix>(Rect{{panelWidth - 176, 8}, {168, 26}});
    // The prototype has to be set before renewRows, which makes the matrix's cells from it;
    // otherwise the casts below would find no button cells.
    actions->setPrototype(ButtonCell::textCell("").get());
    actions->setMode(TrackModeMatrix);
    actions->setCellSize({80, 26});
    actions->setIntercellSpacing({8, 0});
    actions->renewRows(1, 2);
    actions->sizeToCells();
    actions->setAutoresizingMask(ViewMinXMargin | ViewMaxYMargin);
    auto* revert = dynamicCast<ButtonCell>(actions->cellAtRow(0, 0));
    auto* ok = dynamicCast<ButtonCell>(actions->cellAtRow(0, 1));
    if (revert) revert->setTitle(QVLocalizedString("Revert", "Inspectors"));
    if (ok) {
        ok->setTitle(QVLocalizedString("OK", "Inspectors"));
        // Return presses OK from the keyboard.
        ok->setKeyEquivalent("\r");
    }

    for (View* view : std::initializer_list<View*>{scroll.get(), box.get(), information.get(), actions.get()})
        content->addSubview(view);
    nib.add(content);
    if (panel) {
        // A person widens it to see more of the button row at once.
        panel->setStyleMask(panel->styleMask() | ResizableWindowMask);
        // The panel takes the size the content view was laid out for before that view goes in, so
        // the autoresizing masks have nothing to stretch.
        panel->setContentSize({panelWidth, panelHeight});
        panel->setContentView(content.get());
    }
    nib.outlet(&QVInspectorPanel::setPanelContentView, content.get());
    nib.outlet(&QVInspectorPanel::setModeScrollView, scroll.get());
    nib.outlet(&QVInspectorPanel::setModeMatrix, modes.get());
    nib.outlet(&QVInspectorPanel::setActionMatrix, actions.get());
    nib.outlet(&QVInspectorPanel::setInspectorBox, box.get());
    nib.outlet(&QVInspectorPanel::setInformationField, information.get());
    if (revert) nib.outlet(&QVInspectorPanel::setRevertButton, revert);
    if (ok) nib.outlet(&QVInspectorPanel::setOkButton, ok);
}

// Null for no cell and for a cell without a pane, such as the single button an empty row shows;
// chooseInspector relies on this to ignore it.
QVInspector* inspectorOfCell(Cell* cell) {
    return cell ? dynamicCast<QVInspector>(cell->representedObject()) : nullptr;
}

} // namespace

void QVInspectorPanel::describeClass(ClassBuilder<QVInspectorPanel>& b) {
    // Registers the methods under their names for calls by selector. The private name
    // _setInspectors: leads to rebuildInspectors, which skips the sorting and the comparison
    // setInspectors does.
    NS_METHODS(b, inspectorPanel, awakeFromNib, setInformation, setPostsInspectorAttachmentNotifications,
               postsInspectorAttachmentNotifications, ok, revert, performClick, actualWindow,
               actualPanelFrame, endEditing, tile, didResize, inspectorView, attachInspector, detachInspector,
               removeAllInspectors, setMatrixInspectorCount, chooseInspector, selectInspector,
               selectedInspector, setPreferredInspector, preferredInspector, inspectorWillRevert,
               inspectorDidRevert, willSetInspectors, setToolTips, scrollSelectedInspectorToVisible,
               inspectors, setInspectors, updateSelectedInspector, sharedMergeTokenFieldEditor)
        .method("_setInspectors:", &QVInspectorPanel::rebuildInspectors)
        NS_PROPERTIES((panelContentView, setPanelContentView), (modeScrollView, setModeScrollView),
                      (actionMatrix, setActionMatrix), (okButton, setOkButton),
                      (revertButton, setRevertButton), (inspectorBox, setInspectorBox),
                      (informationField, setInformationField));
}

// Defined here, where the classes the header only declares are complete, since destroying the Ref
// members releases objects of those classes.
QVInspectorPanel::~QVInspectorPanel() = default;

// The builder is registered under the class name on the first call, before the panel is loaded
// from it; later calls find it there.
Ref<QVInspectorPanel> QVInspectorPanel::inspectorPanel() {
    if (!Nib::isRegistered(classObject()->name())) Nib::registerNib(classObject()->name(), &buildInspectorPanel);
    return withNib<QVInspectorPanel>();
}

// ---- Outlets

void QVInspectorPanel::setPanelContentView(QVInspectorContentView* view) {
    panelContentView_ = Ref<QVInspectorContentView>(view);
}

// Finishes the setup once the outlets are connected. The OK and Revert actions are fixed here for
// good; attachInspector changes just their target, so each pane gets its own ok and revert.
void QVInspectorPanel::awakeFromNib() {
    // Read once, so a later change of the default does not reach a panel that is already loaded.
    animatePanel_ = UserDefaults::standardUserDefaults()->boolForKey("QVAnimateInspectorPanel");
    setTitle("Inspector");
    awakeChooserFromNib("QVInspectorPanel");
    setTargetAction(modeMatrix_.get(), this, NS_ACTION(QVInspectorPanel::chooseInspector));
    setInformation(nullptr);
    if (okButton_) okButton_->setAction(NS_ACTION(QVInspector::ok).selector());
    if (revertButton_) revertButton_->setAction(NS_ACTION(QVInspector::revert).selector());
    // rebuildInspectors uses this pane without a check when its list is empty, so it has to exist
    // before the first list arrives.
    noneInspector_ = make<QVNoneInspector>();
    if (inspectorBox_) {
        inspectorBox_->setAutoresizesSubviews(true);
        if (View* content = inspectorBox_->contentView()) content->setAutoresizesSubviews(true);
    }
    preferred_.reserve(MaximumPreferredInspectors);
}

// ---- Information and notifications

void QVInspectorPanel::setInformation(String* information) {
    // Null clears the line, and text that is already showing is not set again.
    if (!informationField_) return;
    Ref<String> text = information ? Ref<String>(information) : String::with("");
    if (informationField_->stringValue() == text->string()) return;
    KLTUpdateStringValue(informationField_.get(), text.get());
}

// Switching this on posts at once for the pane attached now, so an observer need not wait for the
// next change. The notification's object is null if nothing is attached, and setting true again
// posts again.
void QVInspectorPanel::setPostsInspectorAttachmentNotifications(bool flag) {
    postsAttachmentNotifications_ = flag;
    if (flag)
        NotificationCenter::defaultCenter()->postNotificationName(QVInspectorPanelDidAttachInspectorNotification,
                                                                  selectedInspector_.get());
}

// ---- Keys, editing and frames

void QVInspectorPanel::doCommandBySelector(SEL selector) {
    // Escape in a view gives the focus back to the panel and goes no further. With the panel
    // itself as first responder the command reaches the base class, so a second Escape is handled
    // there.
    if ((selector == SEL("_cancelKey:") || selector == SEL("cancelOperation:")) && firstResponder() != this) {
        makeFirstResponder(this);
        return;
    }
    if (!selector.isNull()) KLTNibPanel::doCommandBySelector(selector);
}

// The content view may sit in a window other than this panel. Frames, focus and screen are
// therefore taken from the window that holds it, and from the panel only while it has none.
Window* QVInspectorPanel::actualWindow() const {
    Window* window = panelContentView_ ? panelContentView_->window() : nullptr;
    return window ? window : const_cast<QVInspectorPanel*>(this);
}

Rect QVInspectorPanel::actualPanelFrame() const {
    return actualWindow()->frame();
}

// Making the window its own first responder takes the focus from the field being edited, which
// ends the editing. Nothing happens if the window has it already.
void QVInspectorPanel::endEditing() {
    Window* window = actualWindow();
    if (window->firstResponder() != window) window->makeFirstResponder(window);
}

// Editing also ends when the person turns to another window, so no half-typed value stays behind
// in a field.
void QVInspectorPanel::resignKeyWindow() {
    KLTNibPanel::resignKeyWindow();
    endEditing();
}

void QVInspectorPanel::didResize() {
    // A width other than the one the panel was fitted to is a person's.
    const float width = actualPanelFrame().size.width;
    // For example, fitted to 270 and dragged to 400, the panel records 400, and the next pane is
    // given at least that. Before a first pane is fitted, fittedWidth_ is 0 and no width is
    // recorded.
    if (fittedWidth_ > 0 && width != fittedWidth_) widthGivenByPerson_ = width;
    scrollSelectedInspectorToVisible();
}

// ---- Attaching and detaching

View* QVInspectorPanel::inspectorView() const {
    View* content = inspectorBox_ ? inspectorBox_->contentView() : nullptr;
    return content && !content->subviews().empty() ? content->subviews().front().get() : nullptr;
}

// Puts a pane into the box, fits the panel around it and points the buttons at it. It does not
// take out a pane already there: detachInspector has to run first, as selectInspector sees to.
// willAttach comes before the view is asked for, didAttach once view, buttons and title are set.
void QVInspectorPanel::attachInspector(QVInspector* inspector) {
    if (!inspector) return;
    selectedInspector_ = Ref<QVInspector>(inspector);
    // The empty pane is left out, so that after a spell with nothing to inspect inspectorToShow
    // can still return to the last real one.
    if (inspector != noneInspector_.get()) lastInspector_ = Ref<QVInspector>(inspector);
    inspector->willAttach();
    View* view = inspector->contentView();
    View* boxContent = inspectorBox_ ? inspectorBox_->contentView() : nullptr;
    // A pane without a view is still selected and still gets the buttons and title; the box stays
    // empty and the panel keeps its size.
    if (!view) Log("No contentView for %@", inspector->inspectorName());
    if (view && boxContent) {
        Size viewSize = view->frame().size, boxSize = boxContent->frame().size;
        // Kept for detachInspector, which hands it back with the view after the box may have
        // resized it.
        selectedInspectorOriginalSize_ = viewSize;
        float dw = viewSize.width - boxSize.width, dh = viewSize.height - boxSize.height;
        Rect frame = actualPanelFrame();
        // Panel minus box is the surround that stays the same at any size, so adding the pane's
        // excess over the box gives surround plus pane. A pane 30 wider and 78 taller than the box
        // asks for a panel 30 wider and 78 taller.
        const Size needed{frame.size.width + dw, frame.size.height + dh};
        // The panel fits the pane, keeping its top edge, so a shorter pane
        // after a taller one leaves no empty band below it; but it is never
        // smaller than it opens (room for its buttons), nor narrower than a
        // person made it.
        const Size opened = actualWindow()->frameRectForContentRect({{0, 0}, {panelWidth, panelHeight}}).size;
        // The largest of the three widths wins: a pane needing 300, an opening width of 270 and a
        // person's 400 give 400. A person's height is not kept, so the height follows the pane
        // down to the opening height.
        const Size fitted{std::max({needed.width, opened.width, widthGivenByPerson_}),
                          std::max(needed.height, opened.height)};
        // The origin is the bottom left corner, so the top stays put by counting down from it:
        // with the top at 500, growing from 400 to 478 high moves the origin from 100 to 22.
        Rect newFrame{{frame.origin.x, MaxY(frame) - fitted.height}, fitted};
        // A panel near the screen's right or bottom edge grows leftwards or
        // upwards instead, so a larger pane stays in view.
        if (Screen* screen = actualWindow()->screen()) {
            const Rect visible = screen->visibleFrame();
            // If the panel is wider than the screen, its left edge stays in view and the right one
            // runs off.
            if (MaxX(newFrame) > MaxX(visible))
                newFrame.origin.x = std::max(MinX(visible), MaxX(visible) - newFrame.size.width);
            // If the panel is taller than the screen, the smaller value keeps the top in view: on
            // a visible area from 0 to 800, a height of 900 gives min(0, -100) = -100 and a top
            // edge at 800.
            if (MinY(newFrame) < MinY(visible))
                newFrame.origin.y = std::min(MinY(visible), MaxY(visible) - newFrame.size.height);
        }
        // This is the pane's own need, not the fitted size, so a person may still narrow a panel
        // that was fitted wider than its pane.
        actualWindow()->setMinSize(needed);
        // Drawn now, the panel would show its new size with an empty box (the
        // pane goes in below) until the end of the turn; an animation draws its
        // steps as it goes.
        fittedWidth_ = newFrame.size.width;
        if (!EqualRects(newFrame, frame)) actualWindow()->setFrameDisplayAnimate(newFrame, animatePanel_, animatePanel_);
        // The view sits at the top left of the box.
        Size content = boxContent->frame().size;
        // With y counted from the bottom, a pane 200 high in a box 272 high starts at 72 and
        // touches the top.
        view->setFrameOrigin({0, content.height - viewSize.height});
        boxContent->addSubview(view);
        inspectorBox_->resizeSubviewsWithOldSize(inspectorBox_->frame().size);
        // The panel may be wider than the pane: what the last pane drew
        // around the new one goes too.
        if (View* content = actualWindow()->contentView()) content->setNeedsDisplay(true);
    }
    // Buttons a pane does not want turn transparent and keep their place, so the layout is the
    // same for each pane; disabling the matrix keeps them from being used.
    bool buttons = inspector->wantsButtons();
    if (okButton_) okButton_->setTransparent(!buttons);
    if (revertButton_) revertButton_->setTransparent(!buttons);
    if (actionMatrix_) {
        if (actionMatrix_) actionMatrix_->setEnabled(buttons);
        actionMatrix_->setTarget(inspector);
        actionMatrix_->setNeedsDisplay(true);
    }
    if (okButton_) okButton_->setTarget(inspector);
    if (revertButton_) revertButton_->setTarget(inspector);
    setTitle(inspector->titleForInspectorWindow());
    inspector->didAttach();
    // Posted last, when observers can find the pane fully attached.
    if (postsAttachmentNotifications_)
        NotificationCenter::defaultCenter()->postNotificationName(QVInspectorPanelDidAttachInspectorNotification,
                                                                  inspector);
}

// Takes the attached pane out, in the reverse spirit of attachInspector: editing ends first, while
// the pane is still selected and can take the value, then the pane gives up its view between
// willDetach and didDetach. selectedInspector_ is cleared at the very end, so the pane still
// counts as selected during these calls.
void QVInspectorPanel::detachInspector() {
    if (!selectedInspector_) return;
    // The local references keep the pane and its view alive until the method is done, whatever the
    // calls below let go of.
    Ref<QVInspector> inspector = selectedInspector_;
    Ref<View> view(inspectorView());
    endEditing();
    inspector->willDetach();
    inspector->detachView(view.get(), selectedInspectorOriginalSize_);
    inspector->didDetach();
    selectedInspector_ = nullptr;
}

// ---- The selection row

void QVInspectorPanel::removeAllInspectors() {
    removeAllPaneButtons();
}

void QVInspectorPanel::setMatrixInspectorCount(unsigned count) {
    setPaneButtonCount(static_cast<long>(count));
}

// Records the choice as well as showing it, unlike selectInspector, which a rebuild also calls for
// panes nobody clicked.
void QVInspectorPanel::chooseInspector(Object* sender) {
    auto* matrix = dynamicCast<Matrix>(sender);
    QVInspector* inspector = inspectorOfCell(matrix ? matrix->selectedCell() : nullptr);
    if (!inspector) return;
    setPreferredInspector(inspector);
    selectInspector(inspector);
    // The row may hold more panes than the panel shows: bringing the chosen
    // button's neighbours into view lets a person step on to the next one.
    scrollSelectedInspectorToVisible();
}

// Choosing the pane already attached only refreshes it, without taking its view out and in. Null
// detaches the current pane and leaves the box empty.
void QVInspectorPanel::selectInspector(QVInspector* inspector) {
    if (inspector != selectedInspector_.get()) {
        detachInspector();
        if (inspector) {
            attachInspector(inspector);
            updateSelectedInspector();
        }
    } else if (inspector) {
        updateSelectedInspector();
    }
}

void QVInspectorPanel::setPreferredInspector(QVInspector* inspector) {
    if (!inspector) return;
    // Done before the early return below: a pane that is already first in the list may still be a
    // new choice for this kind.
    for (const std::string& key : {inspectedKind_, inspectedGroup_})
        if (!key.empty()) chosenForKind_[key] = Ref<QVInspector>(inspector);
    if (!preferred_.empty() && preferred_.front().get() == inspector) return;
    // Moves the pane to the front without listing it twice. From A, B, C, choosing C gives C, A,
    // B; choosing D instead gives D, A, B, C, and the cut to three drops C.
    std::erase_if(preferred_, [&](const Ref<QVInspector>& listed) { return listed.get() == inspector; });
    preferred_.insert(preferred_.begin(), Ref<QVInspector>(inspector));
    if (preferred_.size() > MaximumPreferredInspectors) preferred_.resize(MaximumPreferredInspectors);
}

// Has to come before the setInspectors call it is meant for, since the rebuild reads these values
// in inspectorToShow and later choices are filed under them.
void QVInspectorPanel::setInspectedKind(std::string kind, std::string group,
                                        std::vector<Ref<QVInspector>> pagePanes) {
    inspectedKind_ = std::move(kind);
    inspectedGroup_ = std::move(group);
    pagePanes_ = std::move(pagePanes);
}

// Reads the panes from the buttons, so its answer depends on the row being filled already.
QVInspector* QVInspectorPanel::preferredInspector() const {
    std::vector<Ref<QVInspector>> shown = inspectors();
    for (const Ref<QVInspector>& inspector : preferred_)
        if (std::find(shown.begin(), shown.end(), inspector) != shown.end()) return inspector.get();
    return nullptr;
}

void QVInspectorPanel::inspectorWillRevert(QVInspector* inspector) {
    if (inspector) setInformation(String::with(inspector->informationForInspectorWindow()).get());
}

void QVInspectorPanel::setToolTips() {
    setPaneButtonToolTips(
        [](Object* pane) { return static_cast<QVInspector*>(pane)->inspectorDisplayName(); });
}

// Shows the selected button with a neighbour on either side: for column 2 of 5 that is columns 1
// to 3, for column 0 just 0 and 1. Without a selection, as in an empty row, it does nothing.
void QVInspectorPanel::scrollSelectedInspectorToVisible() {
    if (!modeMatrix_ || !modeMatrix_->selectedCell() || modeMatrix_->numberOfRows() == 0) return;
    long column = modeMatrix_->selectedColumn();
    Rect shown = modeMatrix_->cellFrameAtRow(0, column);
    if (column + 1 < modeMatrix_->numberOfColumns())
        shown = UnionRect(shown, modeMatrix_->cellFrameAtRow(0, column + 1));
    if (column > 0) shown = UnionRect(shown, modeMatrix_->cellFrameAtRow(0, column - 1));
    modeMatrix_->scrollRectToVisible(shown);
}

std::vector<Ref<QVInspector>> QVInspectorPanel::inspectors() const {
    return panesOfButtons<QVInspector>();
}

// The list must hold no null, as the sort calls each pane it compares. An unchanged list keeps the
// attached pane and refreshes it, without asking inspectorToShow, even if the inspected kind has
// changed.
void QVInspectorPanel::setInspectors(std::vector<Ref<QVInspector>> list) {
    // Equal orders keep the order the list came in.
    std::stable_sort(list.begin(), list.end(), [](const Ref<QVInspector>& a, const Ref<QVInspector>& b) {
        return a->compareDisplayOrder(b.get()) < 0;
    });
    if (list == inspectors() && selectedInspector_) {
        scrollSelectedInspectorToVisible();
        updateSelectedInspector();
        return;
    }
    rebuildInspectors(list);
}

// Refills the row from a list taken as already sorted, then attaches a pane and selects its button
// to match.
void QVInspectorPanel::rebuildInspectors(const std::vector<Ref<QVInspector>>& list) {
    if (!modeMatrix_) return;
    removeAllInspectors();
    if (list.empty()) {
        selectInspector(noneInspector_.get());
        setMatrixInspectorCount(1);
        if (auto* cell = dynamicCast<ButtonCell>(modeMatrix_->cellAtRow(0, 0))) {
            // With no pane behind it, the button only shows the empty pane's picture, and
            // inspectorOfCell answers null for it.
            cell->setRepresentedObject(nullptr);
            cell->setImage(noneInspector_->inspectorImage());
            cell->setImagePosition(ImageOnly);
        }
        if (modeMatrix_) modeMatrix_->setEnabled(false);
        // Empty selection has to be allowed before the cells are deselected, or the matrix could
        // hold on to one.
        modeMatrix_->setAllowsEmptySelection(true);
        modeMatrix_->deselectAllCells();
    } else {
        setMatrixInspectorCount(static_cast<unsigned>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto* cell = dynamicCast<ButtonCell>(modeMatrix_->cellAtRow(0, static_cast<long>(i)));
            if (!cell) continue;
            QVInspector* inspector = list[i].get();
            showPaneInButton(cell, inspector, inspector->inspectorImage(), inspector->displayName());
        }
        fitPaneButtonsToTitles();
        if (modeMatrix_) modeMatrix_->setEnabled(true);
        setToolTips();
        // Asked only after the buttons are filled, because preferredInspector looks the panes up
        // in them.
        QVInspector* chosen = inspectorToShow(list);
        selectInspector(chosen);
        modeMatrix_->setAllowsEmptySelection(false);
        // The chosen pane comes from the list, so the search finds its column, which is also its
        // index in the list.
        long column = std::find(list.begin(), list.end(), Ref<QVInspector>(chosen)) - list.begin();
        modeMatrix_->selectCellAtRow(0, column);
        modeMatrix_->setNeedsDisplay(true);
    }
    // The selection matches the attached pane only from here on, so the scrolling waits until now.
    scrollSelectedInspectorToVisible();
}

// Picks a pane by falling through from the most specific choice to the first in the list, which
// must not be empty. For example, with page pane P and graphic panes A and B listed, nothing
// remembered for the kind and P remembered for the group, the answer is A; with an empty kind it
// is P.
QVInspector* QVInspectorPanel::inspectorToShow(const std::vector<Ref<QVInspector>>& listed) const {
    auto isListed = [&](const Ref<QVInspector>& inspector) {
        return inspector && std::find(listed.begin(), listed.end(), inspector) != listed.end();
    };
    // An empty key or a remembered pane that is not listed now counts as no choice, and the next
    // rule decides.
    auto remembered = [&](const std::string& key) -> QVInspector* {
        auto found = key.empty() ? chosenForKind_.end() : chosenForKind_.find(key);
        return found != chosenForKind_.end() && isListed(found->second) ? found->second.get() : nullptr;
    };
    auto isPagePane = [&](QVInspector* inspector) {
        return std::find(pagePanes_.begin(), pagePanes_.end(), Ref<QVInspector>(inspector)) != pagePanes_.end();
    };
    // What a person last chose for this kind of graphic comes first. A pane
    // chosen elsewhere that the page alone is offered too (a resource or
    // layer pane) gives way to a selected graphic's own first pane; one of
    // the graphic's own panes stays, and with nothing chosen at all the pane
    // attached last stays.
    if (QVInspector* chosen = remembered(inspectedKind_)) return chosen;
    QVInspector* chosenElsewhere = remembered(inspectedGroup_);
    if (!chosenElsewhere) chosenElsewhere = preferredInspector();
    // If each listed pane is a page pane, the loop finds nothing and the pane chosen elsewhere is
    // used after all.
    if (chosenElsewhere && !inspectedKind_.empty() && isPagePane(chosenElsewhere))
        for (const Ref<QVInspector>& inspector : listed)
            if (!isPagePane(inspector.get())) return inspector.get();
    if (chosenElsewhere) return chosenElsewhere;
    if (isListed(lastInspector_)) return lastInspector_.get();
    return listed.front().get();
}

void QVInspectorPanel::updateSelectedInspector() {
    if (selectedInspector_) selectedInspector_->shouldRevert();
}

// Made on first use and then shared by the panel's token fields; the panel owns it, and callers
// get a borrowed pointer.
ZNRMergeTokenTextView* QVInspectorPanel::sharedMergeTokenFieldEditor() {
    if (!mergeTokenFieldEditor_) {
        mergeTokenFieldEditor_ = ZNRMergeTokenTextView::withFrame(ZeroRect);
        mergeTokenFieldEditor_->standardConfiguration();
        // Set after the standard configuration, so that both hold whatever that has chosen.
        mergeTokenFieldEditor_->setEditable(true);
        mergeTokenFieldEditor_->setSelectable(true);
    }
    return mergeTokenFieldEditor_.get();
}

// Null with nothing attached, as between detaching one pane and attaching the next.
ZNRDocument* QVInspectorPanel::attachedPaneDocument() const {
    return selectedInspector_ ? selectedInspector_->currentDocument() : nullptr;
}
