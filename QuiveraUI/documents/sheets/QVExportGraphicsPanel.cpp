/*
 * Runs the sheet that chooses which graphics to export, where to and with what border, and answers
 * for that choice afterwards. The controls show a pending choice; the saved fields hold the
 * confirmed one, copied from the controls when OK is pressed, and graphics and borderWidth go by
 * those fields, not by the controls. Beginning the sheet reverts the controls, and ending it hides
 * the panel, then reports to the delegate from a later pass of the run loop. The page view must be
 * set before graphics is called.
 */
#include "QuiveraUI/documents/sheets/QVExportGraphicsPanel.h"
#include "QuiveraUI/documents/sheets/QVDocumentSheetPanel.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <initializer_list>
#include <utility>

NS_DEFINE_CLASS(QVExportGraphicsPanel)

using namespace ns;

namespace {

constexpr const char* exportPanelNibName = "QVExportGraphicsPanel";

// Builds a one-column radio group, one row per title and tag in list order, and adds it to parent.
// Rows are 22 high, so the frames passed below, 66 for three cells and 44 for two, fit exactly.
Ref<Matrix> exportRadioMatrix(View* parent, Rect frame, std::initializer_list<std::pair<const char*, int>> cells) {
    Ref<ButtonCell> radio = make<ButtonCell>();
    radio->setButtonType(RadioButton);
    Ref<Matrix> matrix = make<Matrix>(frame);
    matrix->setPrototype(radio.get());
    matrix->setMode(RadioModeMatrix);
    // With empty selection off, the user cannot clear the group, so saveUIState finds a chosen tag
    // to read.
    matrix->setAllowsEmptySelection(false);
    matrix->setCellSize({frame.size.width, 22});
    matrix->renewRows(static_cast<long>(cells.size()), 1);
    long row = 0;
    for (const auto& [title, tag] : cells) {
        matrix->cellAtRow(row, 0)->setTitle(title);
        matrix->cellAtRow(row, 0)->setTag(tag);
        ++row;
    }
    parent->addSubview(matrix.get());
    return matrix;
}

void buildExportPanelNib(NibBuilder& nib) {
    constexpr float width = 380, height = 230;
    auto* panel = dynamicCast<QVExportGraphicsPanel>(nib.owner());
    if (panel) {
        panel->setTitle("Export Graphics");
        panel->setContentSize({width, height});
    }
    Ref<View> content = make<View>(MakeRect(0, 0, width, height));
    Ref<Matrix> selection = exportRadioMatrix(
        content.get(), MakeRect(20, 130, 170, 66),
        {{"Selected graphics", QVExportGraphicsPanel::selectedGraphicsTag},
         {"All graphics", QVExportGraphicsPanel::allGraphicsTag},
         {"Whole page", QVExportGraphicsPanel::wholePageTag}});
    Ref<Matrix> destination =
        exportRadioMatrix(content.get(), MakeRect(210, 152, 150, 44), {{"Pasteboard", 0}, {"File", 1}});
    Ref<TextField> caption = TextField::labelWithString("Border width:", MakeRect(20, 92, 110, 20));
    content->addSubview(caption.get());
    Ref<Slider> slider = make<Slider>(MakeRect(130, 90, 230, 22));
    slider->setMinValue(0);
    slider->setMaxValue(72);
    content->addSubview(slider.get());
    const QVDocumentSheetPanel::SheetButtons buttons =
        QVDocumentSheetPanel::addSheetButtons(content.get(), width, "Export");
    nib.add(content);
    if (panel) panel->setContentView(content.get());
    nib.outlet(&QVExportGraphicsPanel::setSelectionMatrix, selection.get());
    nib.outlet(&QVExportGraphicsPanel::setDestinationMatrix, destination.get());
    nib.outlet(&QVExportGraphicsPanel::setBorderWidthSlider, slider.get());
    nib.outlet(&QVExportGraphicsPanel::setOkButton, buttons.ok);
    nib.outlet(&QVExportGraphicsPanel::setCancelButton, buttons.cancel);
    nib.action(buttons.ok, NS_ACTION(QVExportGraphicsPanel::sheetOKAction));
    nib.action(buttons.cancel, NS_ACTION(QVExportGraphicsPanel::sheetCancelAction));
    // A change of radio cell updates the slider at once; the destination group needs no action, as
    // its tag is read only when the choices are saved.
    nib.action(selection.get(), NS_ACTION(QVExportGraphicsPanel::chooseSelection));
}

} // namespace

// The selector strings here must match the ones used in beginSheetModalForWindow and sheetDidEnd,
// which name their callbacks by string.
void QVExportGraphicsPanel::describeClass(ClassBuilder<QVExportGraphicsPanel>& b) {
    NS_METHODS(b, sharedExportGraphicsPanel, exportGraphicsPanelWithPageView, sheetOKAction,
               sheetCancelAction, revert, saveUIState, chooseSelection, updatedBorderState, borderWidth,
               saveToFile, exportFormat, awakeFromNib)
        NS_PROPERTIES((pageView, setPageView), (selectionMatrix, setSelectionMatrix),
                      (destinationMatrix, setDestinationMatrix), (borderWidthSlider, setBorderWidthSlider),
                      (okButton, setOkButton), (cancelButton, setCancelButton))
        .method("graphics", &QVExportGraphicsPanel::graphics)
        .method("beginSheetModalForWindow:delegate:didEndSelector:contextInfo:",
                &QVExportGraphicsPanel::beginSheetModalForWindow)
        .method("sheetDidEnd:returnCode:contextInfo:", &QVExportGraphicsPanel::sheetDidEnd)
        .method("_delayedSheetDidEnd", &QVExportGraphicsPanel::delayedSheetDidEnd);
}

QVExportGraphicsPanel* QVExportGraphicsPanel::sharedExportGraphicsPanel() {
    static Ref<QVExportGraphicsPanel>* shared = nullptr;
    // The reference is made on first use and never deleted, so the shared panel lives until the
    // program ends and keeps its saved choices from one sheet to the next.
    if (!shared) {
        if (!Nib::isRegistered(exportPanelNibName)) Nib::registerNib(exportPanelNibName, &buildExportPanelNib);
        shared = new Ref<QVExportGraphicsPanel>(withNib<QVExportGraphicsPanel>());
    }
    return shared->get();
}

// Each call gives a new panel with its own saved choices, owned by the caller. Registration is
// repeated here because either factory may run first.
Ref<QVExportGraphicsPanel> QVExportGraphicsPanel::exportGraphicsPanelWithPageView(ZNRPageView* pageView) {
    if (!Nib::isRegistered(exportPanelNibName)) Nib::registerNib(exportPanelNibName, &buildExportPanelNib);
    Ref<QVExportGraphicsPanel> panel = withNib<QVExportGraphicsPanel>();
    panel->setPageView(pageView);
    return panel;
}

// Sets the first choices, among them a border of 8 and the pasteboard, and puts the controls in
// step with them. Any outlet may be missing.
void QVExportGraphicsPanel::awakeFromNib() {
    borderWidth_ = 8.0f;
    destinationTag_ = 0;
    graphicsTag_ = 0;
    if (borderWidthSlider_) borderWidthSlider_->setFloatValue(borderWidth_);
    if (selectionMatrix_) selectionMatrix_->selectCellWithTag(graphicsTag_);
    if (destinationMatrix_) destinationMatrix_->selectCellWithTag(destinationTag_);
}

void QVExportGraphicsPanel::revert() {
    ZNRPageView* view = pageView_.get();
    bool hasSelection = view && !view->selectedGraphics().empty();
    if (selectionMatrix_) {
        // With nothing selected, or no page view, the choice of selected graphics cannot be
        // picked.
        if (Cell* selected = selectionMatrix_->cellWithTag(selectedGraphicsTag)) selected->setEnabled(hasSelection);
        if (hasSelection) {
            if (borderWidthSlider_) borderWidthSlider_->setFloatValue(borderWidth_);
            if (destinationMatrix_) destinationMatrix_->selectCellWithTag(destinationTag_);
            selectionMatrix_->selectCellWithTag(graphicsTag_);
        } else if (selectionMatrix_->selectedTag() == selectedGraphicsTag) {
            // The cell now disabled must not stay chosen. Only the control moves; graphicsTag_
            // keeps the saved choice until OK.
            selectionMatrix_->selectCellWithTag(allGraphicsTag);
        }
        selectionMatrix_->setNeedsDisplay(true);
    }
    // The radio cell may have changed above without an action, so the slider is brought in line
    // here.
    updatedBorderState();
}

// Cancel does not call this, so a cancelled sheet leaves the earlier choices in force for graphics
// and borderWidth.
void QVExportGraphicsPanel::saveUIState() {
    if (borderWidthSlider_) borderWidth_ = borderWidthSlider_->floatValue();
    if (destinationMatrix_) destinationTag_ = static_cast<int>(destinationMatrix_->selectedTag());
    if (selectionMatrix_) graphicsTag_ = static_cast<int>(selectionMatrix_->selectedTag());
}

void QVExportGraphicsPanel::chooseSelection(Object*) { updatedBorderState(); }

void QVExportGraphicsPanel::updatedBorderState() {
    // A whole page is exported with no border, so the slider is off for it; this follows the radio
    // on screen, not the saved tag.
    if (borderWidthSlider_ && selectionMatrix_)
        borderWidthSlider_->setEnabled(selectionMatrix_->selectedTag() != wholePageTag);
}

void QVExportGraphicsPanel::beginSheetModalForWindow(Window* window, Object* delegate, SEL didEndSelector,
                                                     Object* contextInfo) {
    // The panel holds itself while the sheet runs; delayedSheetDidEnd lets go once the delegate
    // has been told.
    running_ = Ref<QVExportGraphicsPanel>(this);
    modalDelegate_ = delegate;
    didEndSelector_ = didEndSelector;
    revert();
    Application::sharedApplication()->beginSheet(this, window, this, SEL("sheetDidEnd:returnCode:contextInfo:"),
                                                 contextInfo);
}

void QVExportGraphicsPanel::sheetOKAction(Object*) {
    saveUIState();
    Application::sharedApplication()->endSheet(this, 1);
}

void QVExportGraphicsPanel::sheetCancelAction(Object*) { Application::sharedApplication()->endSheet(this, 0); }

void QVExportGraphicsPanel::sheetDidEnd(Window*, int returnCode, Object* contextInfo) {
    orderOut(nullptr);
    endedReturnCode_ = returnCode;
    // The context is kept in a reference because the call that uses it comes after this method has
    // returned.
    endedContext_ = Ref<Object>(contextInfo);
    // The delegate may begin another sheet on the window, which needs this one gone first.
    ns::performSelector(this, SEL("_delayedSheetDidEnd"), nullptr, 0);
}

void QVExportGraphicsPanel::delayedSheetDidEnd() {
    Ref<QVExportGraphicsPanel> keep(this);
    // Locals hold the delegate and context through the call, as the fields are emptied before it
    // is sent.
    Ref<Object> delegate(modalDelegate_.get());
    SEL didEnd = didEndSelector_;
    Ref<Object> context = std::move(endedContext_);
    modalDelegate_ = nullptr;
    didEndSelector_ = SEL();
    // The delegate gets this panel, the boxed return code (1 for OK, 0 for Cancel) and the
    // context; without a delegate or selector the panel just lets go of itself.
    if (delegate && !didEnd.isNull())
        sendWithArguments(delegate.get(), didEnd, {this, toObject(endedReturnCode_).get(), context.get()});
    running_ = nullptr;
}

ZNRGraphicList QVExportGraphicsPanel::graphics() const {
    ZNRPageView* view = pageView_.get();
    if (!view) raise(NSInternalInconsistencyException, "%@ %@ pageView is nil", isa()->name(), std::string("graphics"));
    switch (graphicsTag_) {
    case selectedGraphicsTag: return view->selectedGraphics();
    // Every graphic of the page, not only the roots of the selection.
    case allGraphicsTag: return view->page() ? view->page()->allGraphics() : ZNRGraphicList{};
    case wholePageTag:
        if (ZNRGraphic* root = view->rootGraphic()) return {Ref<ZNRGraphic>(root)};
        return {};
    default: return {};
    }
}

// Saving whole page with the slider at 8 gives 0 here while borderWidth_ stays 8, so the width is
// there again for the next choice.
float QVExportGraphicsPanel::borderWidth() const { return graphicsTag_ == wholePageTag ? 0.0f : borderWidth_; }

std::string QVExportGraphicsPanel::exportFormat() const { return NSPDFPboardType; }
