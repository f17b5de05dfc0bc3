/*
 * Builds the palette window in code and swaps the pages of token sources in and out of its box. A
 * new list of sources is sorted and compared with the buttons; if it differs, the buttons are
 * rebuilt and one source is chosen. Every change of page goes through selectMergeTokenSource,
 * which detaches the old source before attaching the new one. Three fields steer the choice:
 * selected_ is the attached source, last_ the latest real one, and preferred_ the one asked for by
 * a click or by the manager. awakeFromNib must have run first, since it creates the none source
 * used for an empty list.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenPanel.h"

#include "QuiveraUI/QuiveraUIFramework.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/QVInspectorSelectionCell.h"
#include "QuiveraUI/inspection/merge-tokens/QVNoneMergeTokenSource.h"

#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Application.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <algorithm>

NS_DEFINE_CLASS(QVMergeTokenPanel)

using namespace ns;

namespace {

constexpr float tokenPanelWidth = 260, tokenPanelHeight = 400, tokenButtonRowHeight = 52,
                tokenSourceCellSide = 52;

Ref<Button> tokenPanelButton(Rect frame, const std::string& title) {
    Ref<Button> button = make<Button>(frame);
    button->setTitle(title);
    button->setAutoresizingMask(ViewMaxYMargin);
    return button;
}

// The palette's nib: the source buttons at the top, the page box, and the
// Find, level and Insert buttons along the bottom.
void buildMergeTokenPanel(NibBuilder& nib) {
    // Null when the nib's owner is some other object; the window setup further down is then
    // skipped.
    auto* panel = dynamicCast<QVMergeTokenPanel>(nib.owner());
    Ref<View> content = make<View>(Rect{{0, 0}, {tokenPanelWidth, tokenPanelHeight}});
    content->setAutoresizesSubviews(true);

    // The row starts one cell wide at y = 400 - 52 = 348. The flexible margin below it keeps it at
    // the top edge as the window grows.
    Ref<Matrix> modes = make<Matrix>(
        Rect{{0, tokenPanelHeight - tokenButtonRowHeight}, {tokenSourceCellSide, tokenSourceCellSide}});
    modes->setCellSize({tokenSourceCellSide, tokenSourceCellSide});
    modes->setAutoresizingMask(ViewMaxXMargin | ViewMinYMargin);

    // The height is 400 - 52 - 42 = 306, so the box spans 40 to 346: it clears the bottom buttons
    // and stops 2 points under the source row. It takes up all the extra space when the window is
    // resized.
    Ref<Box> box = make<Box>(Rect{{0, 40}, {tokenPanelWidth, tokenPanelHeight - tokenButtonRowHeight - 42}});
    box->setBorderType(NoBorder);
    box->setTitlePosition(NoTitle);
    box->setContentViewMargins({0, 0});
    box->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);

    Ref<Button> find = tokenPanelButton(Rect{{8, 8}, {28, 24}}, "");
    Ref<Button> level = tokenPanelButton(Rect{{42, 8}, {24, 24}}, "");
    level->setButtonType(SwitchButton);
    Ref<Button> insert = tokenPanelButton(Rect{{tokenPanelWidth - 88, 8}, {80, 24}},
                                          QVLocalizedString("Insert", "MergeTokenSelection"));
    // Replaces the mask set by the helper, so Insert keeps its 8 point gap to the right edge (172
    // + 80 = 252 of 260) instead of staying at the left.
    insert->setAutoresizingMask(ViewMinXMargin | ViewMaxYMargin);

    for (View* view :
         std::initializer_list<View*>{modes.get(), box.get(), find.get(), level.get(), insert.get()})
        content->addSubview(view);
    nib.add(content);
    if (panel) {
        // Resizable, so long token names and several columns of a database's
        // tokens can be shown; never smaller than its buttons need.
        panel->setStyleMask(panel->styleMask() | ClosableWindowMask | ResizableWindowMask);
        panel->setContentSize({tokenPanelWidth, tokenPanelHeight});
        panel->setContentView(content.get());
        // Read after the content size is set, so the minimum is the whole starting frame, title
        // bar included.
        panel->setMinSize(panel->frame().size);
    }
    nib.outlet(&QVMergeTokenPanel::setModeMatrix, modes.get());
    nib.outlet(&QVMergeTokenPanel::setMergeTokenSourceBox, box.get());
    nib.outlet(&QVMergeTokenPanel::setFindButton, find.get());
    nib.outlet(&QVMergeTokenPanel::setLevelButton, level.get());
    nib.outlet(&QVMergeTokenPanel::setInsertButton, insert.get());
}

// Null for an empty cell or one that represents no token source, as is the case for the single
// cell left when no source is valid.
QVMergeTokenSource* sourceOfCell(Cell* cell) {
    return cell ? dynamicCast<QVMergeTokenSource>(cell->representedObject()) : nullptr;
}

} // namespace

void QVMergeTokenPanel::describeClass(ClassBuilder<QVMergeTokenPanel>& b) {
    NS_METHODS(b, mergeTokenPanel, awakeFromNib, toggleWindowLevel, findAction, removeAllMergeTokenSources,
               setMatrixSourcesCount, chooseMergeTokenSource, setToolTips, mergeTokenSources,
               setMergeTokenSources, setPreferredMergeTokenSource, detachMergeTokenSource,
               attachMergeTokenSource, selectMergeTokenSource, updateSelectedMergeTokenSource)
        .method("_setMergeTokenSources:", &QVMergeTokenPanel::rebuildMergeTokenSources)
        NS_PROPERTIES((insertButton, setInsertButton), (levelButton, setLevelButton),
                      (mergeTokenSourceBox, setMergeTokenSourceBox), (findButton, setFindButton));
}

QVMergeTokenPanel::~QVMergeTokenPanel() = default;

Ref<QVMergeTokenPanel> QVMergeTokenPanel::mergeTokenPanel() {
    // The builder is registered under the class name the first time only; later palettes reuse it.
    if (!Nib::isRegistered(classObject()->name()))
        Nib::registerNib(classObject()->name(), &buildMergeTokenPanel);
    return withNib<QVMergeTokenPanel>();
}

// ---- Outlets

void QVMergeTokenPanel::awakeFromNib() {
    setTitle(QVLocalizedString("Merge Tokens", "MergeTokenSelection"));
    awakeChooserFromNib("QVMergeTokenPanel");
    setTargetAction(modeMatrix_.get(), this, NS_ACTION(QVMergeTokenPanel::chooseMergeTokenSource));
    if (levelButton_) {
        setTargetAction(levelButton_.get(), this, NS_ACTION(QVMergeTokenPanel::toggleWindowLevel));
        levelButton_->setEnabled(false);
        levelButton_->setTransparent(true);
    }
    if (findButton_) {
        Bundle* bundle = Bundle::bundleForClass(QVMergeTokenSource::classObject());
        // The icon is looked up in the bundle that holds QVMergeTokenSource; if the bundle or the
        // image is not found, the button shows a title instead.
        if (Ref<Image> icon = bundle ? Image::imageNamedInBundle("FindIcon", bundle) : nullptr) {
            findButton_->setImage(icon.get());
            findButton_->setImagePosition(ImageOnly);
        } else {
            findButton_->setTitle(QVLocalizedString("Find", "MergeTokenSelection"));
        }
        setTargetAction(findButton_.get(), this, NS_ACTION(QVMergeTokenPanel::findAction));
        findButton_->setEnabled(true);
        findButton_->setTransparent(false);
    }
    // Made once and kept for the life of the palette, so later comparisons with none_ can tell the
    // placeholder from a registered source.
    none_ = Ref<QVMergeTokenSource>(make<QVNoneMergeTokenSource>().get());
    if (mergeTokenSourceBox_) {
        mergeTokenSourceBox_->setAutoresizesSubviews(true);
        if (View* content = mergeTokenSourceBox_->contentView()) content->setAutoresizesSubviews(true);
    }
}

QVNoneMergeTokenSource* QVMergeTokenPanel::noneMergeTokenSource() const {
    // The static cast holds because awakeFromNib is the one place that assigns none_; before that
    // the result is null.
    return static_cast<QVNoneMergeTokenSource*>(none_.get());
}

// ---- Keys and level

void QVMergeTokenPanel::doCommandBySelector(SEL selector) {
    // The first Escape moves the focus from the page to the panel and stops there. With the panel
    // already first responder, the next one falls through to the base class.
    if ((selector == SEL("_cancelKey:") || selector == SEL("cancelOperation:")) && firstResponder() != this) {
        makeFirstResponder(this);
        return;
    }
    if (!selector.isNull()) KLTNibPanel::doCommandBySelector(selector);
}

void QVMergeTokenPanel::toggleWindowLevel(Object* sender) {
    auto* button = dynamicCast<Button>(sender);
    // A sender that is not a button counts as off and gets the same level as an unchecked one.
    setLevel(WindowLevelForKey(button && button->state() == OnState ? 5 : 4));
}

void QVMergeTokenPanel::findAction(Object*) {
    // The palette becomes key first, so whatever the source's find action focuses can receive
    // typing.
    makeKeyAndOrderFront(nullptr);
    if (selected_) selected_->findAction(nullptr);
}

// ---- The buttons

void QVMergeTokenPanel::removeAllMergeTokenSources() {
    removeAllPaneButtons();
}

void QVMergeTokenPanel::setMatrixSourcesCount(long count) {
    setPaneButtonCount(count);
}

void QVMergeTokenPanel::chooseMergeTokenSource(Object* sender) {
    auto* matrix = dynamicCast<Matrix>(sender);
    QVMergeTokenSource* source = sourceOfCell(matrix ? matrix->selectedCell() : nullptr);
    if (!source) return;
    // A click also becomes the preference, so a later rebuild returns to this source whenever it
    // is listed.
    setPreferredMergeTokenSource(source);
    selectMergeTokenSource(source);
}

void QVMergeTokenPanel::setToolTips() {
    // The cast relies on rebuildMergeTokenSources putting only token sources into the buttons;
    // other panes must not be shown here.
    setPaneButtonToolTips(
        [](Object* pane) { return static_cast<QVMergeTokenSource*>(pane)->mergeTokenSourceDisplayName(); });
}

std::vector<Ref<QVMergeTokenSource>> QVMergeTokenPanel::mergeTokenSources() const {
    return panesOfButtons<QVMergeTokenSource>();
}

bool QVMergeTokenPanel::hasButtonForMergeTokenSource(QVMergeTokenSource* source) const {
    // Null has no button, so the manager's selectMergeTokenSource stops early for a null source.
    if (!source) return false;
    std::vector<Ref<QVMergeTokenSource>> shown = mergeTokenSources();
    return std::find(shown.begin(), shown.end(), Ref<QVMergeTokenSource>(source)) != shown.end();
}

void QVMergeTokenPanel::setMergeTokenSources(std::vector<Ref<QVMergeTokenSource>> sources) {
    // Equal orders keep the order of registration.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const auto& a, const auto& b) { return a->compareDisplayOrder(b.get()) < 0; });
    // The buttons stand in sorted order, so the comparison makes sense only after the sort above.
    // An unchanged list keeps the attached page and merely refreshes it, which avoids rebuilding
    // on each selection change. With nothing attached yet, the rebuild runs regardless.
    if (selected_ && sources == mergeTokenSources()) {
        updateSelectedMergeTokenSource();
        return;
    }
    rebuildMergeTokenSources(sources);
}

void QVMergeTokenPanel::rebuildMergeTokenSources(const std::vector<Ref<QVMergeTokenSource>>& sources) {
    // Without the button matrix nothing can be listed, and the attached page stays as it is.
    if (!modeMatrix_) return;
    removeAllMergeTokenSources();
    if (sources.empty()) {
        // Attaches the placeholder page, which also detaches the page of a source that is no
        // longer valid.
        selectMergeTokenSource(none_.get());
        setMatrixSourcesCount(1);
        if (Cell* cell = modeMatrix_->cellAtRow(0, 0)) {
            // Clears the source left in the cell by an earlier list, so the cell no longer leads
            // to a source that is not valid.
            cell->setRepresentedObject(nullptr);
            if (auto* button = dynamicCast<ButtonCell>(cell)) button->setTransparent(true);
        }
        // Must come before the deselection: a radio matrix that forbids an empty selection would
        // keep its cell selected.
        modeMatrix_->setAllowsEmptySelection(true);
        modeMatrix_->deselectAllCells();
        modeMatrix_->setEnabled(false);
    } else {
        setMatrixSourcesCount(static_cast<long>(sources.size()));
        // The signed counter lets the loop end at -1 after column 0. Columns match positions in
        // the sorted list, which the selection of a cell further down depends on.
        for (long column = static_cast<long>(sources.size()) - 1; column >= 0; --column) {
            auto* cell = dynamicCast<ButtonCell>(modeMatrix_->cellAtRow(0, column));
            if (!cell) continue;
            QVMergeTokenSource* source = sources[static_cast<std::size_t>(column)].get();
            showPaneInButton(cell, source, source->mergeTokenSourceImage(),
                             source->mergeTokenSourceDisplayName());
        }
        fitPaneButtonsToTitles();
        modeMatrix_->setEnabled(true);
        setToolTips();
        auto listed = [&](QVMergeTokenSource* source) {
            return source && std::find(sources.begin(), sources.end(), Ref<QVMergeTokenSource>(source)) !=
                                 sources.end();
        };
        QVMergeTokenSource* chosen = preferred_.get();
        // The preferred source wins if listed, then the last one shown, then the first. With
        // buttons A and B, preference C and last B, the choice is B; once C is listed again it is
        // chosen, because the preference was not cleared.
        if (!listed(chosen)) chosen = listed(last_.get()) ? last_.get() : sources.front().get();
        // Does nothing when the chosen source is already attached, so its page survives a rebuild
        // of the buttons around it.
        selectMergeTokenSource(chosen);
        modeMatrix_->setAllowsEmptySelection(false);
        // The chosen source is taken from this list in each case above, so the search succeeds and
        // the column is within the row.
        long column =
            std::find(sources.begin(), sources.end(), Ref<QVMergeTokenSource>(chosen)) - sources.begin();
        modeMatrix_->selectCellAtRow(0, column);
        modeMatrix_->setNeedsDisplay(true);
    }
    // Needed for a source that was already attached, since selecting it again did not refresh it.
    updateSelectedMergeTokenSource();
}

// ---- Attaching and detaching

void QVMergeTokenPanel::attachMergeTokenSource(QVMergeTokenSource* source) {
    if (!source) return;
    selected_ = Ref<QVMergeTokenSource>(source);
    // The placeholder is left out, so after a spell with no valid source the palette can return to
    // the page shown before it.
    if (source != none_.get()) last_ = Ref<QVMergeTokenSource>(source);
    source->willAttach();
    View* page = source->contentView();
    View* boxContent = mergeTokenSourceBox_ ? mergeTokenSourceBox_->contentView() : nullptr;
    if (page && boxContent) {
        // The page's own size is saved before it is stretched to the box, and
        // detachMergeTokenSource hands it back to the source.
        selectedOriginalSize_ = page->frame().size;
        page->setFrame(boxContent->bounds());
        boxContent->addSubview(page);
        mergeTokenSourceBox_->resizeSubviewsWithOldSize(mergeTokenSourceBox_->frame().size);
    }
    if (insertButton_) {
        // Insert acts on the source directly, so the target has to be changed with each attached
        // source.
        insertButton_->setTarget(source);
        insertButton_->setAction(NS_ACTION(QVMergeTokenSource::insertMergeTokenAction).selector());
    }
    source->didAttach();
    // The refresh follows didAttach, when the page is already in the box and the source has
    // finished its own setup.
    updateSelectedMergeTokenSource();
}

void QVMergeTokenPanel::detachMergeTokenSource() {
    if (!selected_) return;
    // A separate reference, so the source stays available to the calls below whatever happens to
    // selected_.
    Ref<QVMergeTokenSource> source = selected_;
    View* boxContent = mergeTokenSourceBox_ ? mergeTokenSourceBox_->contentView() : nullptr;
    // The page is taken from the box itself, so it is the view actually on show; it is null when
    // the box is empty.
    Ref<View> page(boxContent && !boxContent->subviews().empty() ? boxContent->subviews().front().get()
                                                                 : nullptr);
    // Moves the focus off the page so that a field being edited there can commit while its source
    // is still attached.
    makeFirstResponder(this);
    source->willDetach();
    source->detachView(page.get(), selectedOriginalSize_);
    source->didDetach();
    selected_ = nullptr;
    // Insert must not keep sending its action to a source whose page is gone.
    if (insertButton_) {
        insertButton_->setTarget(nullptr);
        insertButton_->setAction(SEL());
    }
}

void QVMergeTokenPanel::selectMergeTokenSource(QVMergeTokenSource* source) {
    if (source == selected_.get()) return;
    // Detaching has to come first: attaching overwrites selected_ and the saved size, which the
    // old source still needs. A null source just detaches and leaves the box without a page.
    detachMergeTokenSource();
    if (source) attachMergeTokenSource(source);
}

void QVMergeTokenPanel::updateSelectedMergeTokenSource() {
    if (!selected_) return;
    try {
        selected_->revert(nullptr);
    } catch (const Exception& e) {
        Log("Exception while updating %@: %@ - %@", selected_->mergeTokenSourceName(), e.name(), e.reason());
    }
}

// ---- The window

void QVMergeTokenPanel::update() {
    KLTNibPanel::update();
    Application* app = Application::existing();
    Window* main = app ? app->mainWindow() : nullptr;
    Responder* responder = main ? main->firstResponder() : nullptr;
    if (insertButton_)
        insertButton_->setEnabled(responder && selected_ && selected_->hasSelectedMergeToken() &&
                                  ns::isa<ZNRMergeTokenTextView>(responder));
    if (findButton_) findButton_->setEnabled(selected_ && selected_->numberOfMergeTokens() != 0);
}

ZNRDocument* QVMergeTokenPanel::attachedPaneDocument() const {
    // Asks the attached source instead of the manager, so the answer is null while no source is
    // attached.
    return selected_ ? selected_->currentDocument() : nullptr;
}
