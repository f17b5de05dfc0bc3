/*
 * Runs the page setup dialog on a private copy of a print info. A run begins in start(), which
 * copies the given object and loads the copy into the controls; the panel itself is built once and
 * reused. OK moves changed controls into the copy, and either button then goes through end() to
 * whichever session is running, a modal loop or a sheet. Both paths meet in finish(), which writes
 * the copy back only for OK. A non-null editing_ marks a run in progress.
 */
#include "appkit/PageLayout.h"

#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"
#include "appkit/Panel.h"
#include "appkit/PopUpButton.h"
#include "appkit/SelectorCall.h"
#include "appkit/TextField.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(PageLayout, "NSPageLayout")

void PageLayout::describeClass(ClassBuilder<PageLayout>& b) {
    // The buttons and the sheet session call back by selector, so ok:, cancel: and the sheetDidEnd
    // name must match the SEL strings used below.
    NS_METHODS(b, pageLayout, runModalWithPrintInfo, runModal, printInfo, panel, ok, cancel)
        .method("beginSheetWithPrintInfo:modalForWindow:delegate:didEndSelector:contextInfo:",
                &PageLayout::beginSheetWithPrintInfo)
        .method("sheetDidEnd:returnCode:contextInfo:", &PageLayout::sheetDidEnd);
}

PageLayout::~PageLayout() = default;

Ref<PageLayout> PageLayout::pageLayout() { return make<PageLayout>(); }

namespace {

Ref<TextField> pageLayoutLabel(View* parent, Rect frame, const std::string& text) {
    Ref<TextField> label = TextField::labelWithString(text, frame);
    parent->addSubview(label.get());
    return label;
}

// How a paper the named sizes do not hold is listed.
std::string ownPaperTitle(Size size) {
    // The smaller side comes first whatever the orientation: a 500 by 300 size is listed as
    // "Custom (300 x 500 points)".
    return format("Custom (%.0f x %.0f points)", std::min(size.width, size.height), std::max(size.width, size.height));
}

} // namespace

Panel* PageLayout::panel() {
    if (panel_) return panel_.get();
    constexpr float width = 380, height = 200;
    panel_ = Panel::withContentRect(MakeRect(0, 0, width, height), TitledWindowMask | DocModalWindowMask);
    panel_->setTitle("Page Setup");
    panel_->setReleasedWhenClosed(false);
    Ref<View> content = make<View>(MakeRect(0, 0, width, height));
    panel_->setContentView(content.get());
    pageLayoutLabel(content.get(), MakeRect(16, 158, 110, 20), "Paper Size:");
    paper_ = PopUpButton::withFrame(MakeRect(130, 154, 230, 26), false);
    content->addSubview(paper_.get());
    pageLayoutLabel(content.get(), MakeRect(16, 124, 110, 20), "Orientation:");
    Ref<ButtonCell> radio = make<ButtonCell>();
    radio->setButtonType(RadioButton);
    orientation_ = make<Matrix>(MakeRect(130, 96, 200, 48));
    // The prototype must be set before renewRows, which makes the two radio cells from it.
    orientation_->setPrototype(radio.get());
    orientation_->setMode(RadioModeMatrix);
    orientation_->setCellSize({200, 24});
    orientation_->renewRows(2, 1);
    orientation_->cellAtRow(0, 0)->setTitle("Portrait");
    // Tags hold the orientation values themselves, so showSettings can select by orientation and
    // takeSettings can cast the selected tag back.
    orientation_->cellAtRow(0, 0)->setTag(PortraitOrientation);
    orientation_->cellAtRow(1, 0)->setTitle("Landscape");
    orientation_->cellAtRow(1, 0)->setTag(LandscapeOrientation);
    content->addSubview(orientation_.get());
    pageLayoutLabel(content.get(), MakeRect(16, 64, 110, 20), "Scale:");
    scale_ = make<TextField>(MakeRect(130, 62, 70, 22));
    content->addSubview(scale_.get());
    pageLayoutLabel(content.get(), MakeRect(206, 64, 30, 20), "%");
    Ref<Button> ok = make<Button>(MakeRect(width - 100, 14, 84, 28));
    ok->setTitle("OK");
    ok->setKeyEquivalent("\r");
    ok->setTarget(this);
    ok->setAction(SEL("ok:"));
    Ref<Button> cancel = make<Button>(MakeRect(width - 194, 14, 84, 28));
    cancel->setTitle("Cancel");
    cancel->setKeyEquivalent("\x1b");
    cancel->setTarget(this);
    cancel->setAction(SEL("cancel:"));
    content->addSubview(ok.get());
    content->addSubview(cancel.get());
    return panel_.get();
}

void PageLayout::showSettings() {
    // Builds the controls on the first run; paper_, orientation_ and scale_ are null until then.
    panel();
    PrintInfo* info = editing_.get();
    paper_->removeAllItems();
    for (const std::string& name : PrintInfo::paperNames())
        paper_->addItemWithTitle(name);
    std::string name = info->paperName();
    if (name.empty()) {
        paper_->addItemWithTitle(ownPaperTitle(info->paperSize()));
        paper_->selectItemAtIndex(paper_->numberOfItems() - 1);
    } else {
        paper_->selectItemWithTitle(name);
    }
    orientation_->selectCellWithTag(info->orientation());
    scale_->setStringValue(format("%g", info->scalingFactor() * 100));
    // The baselines are read back from the controls, not from the print info, so takeSettings
    // compares values of the same form.
    shownPaper_ = paper_->titleOfSelectedItem();
    shownOrientation_ = orientation_->selectedTag();
    shownScale_ = scale_->stringValue();
}

void PageLayout::takeSettings() {
    PrintInfo* info = editing_.get();
    if (!info || !paper_) return;
    // Only what the person changed: the copy may have been edited by code meanwhile.
    std::string paper = paper_->titleOfSelectedItem();
    // The custom entry is added only for an unnamed size and starts out selected, so leaving it
    // alone keeps that size.
    if (paper != shownPaper_ && PrintInfo::sizeForPaperName(paper)) info->setPaperName(paper);
    if (orientation_->selectedTag() != shownOrientation_)
        info->setOrientation(static_cast<PrintingOrientation>(orientation_->selectedTag()));
    // Comparing text spares an untouched scale from rounding: 0.3333333 shows as 33.3333, and
    // writing that back would lose digits. Typing 50 stores 0.5; zero, negative or non-numeric
    // text leaves the scale as it was.
    if (scale_->stringValue() != shownScale_ && scale_->doubleValue() > 0)
        info->setScalingFactor(scale_->doubleValue() / 100);
}

void PageLayout::ok(Object*) {
    takeSettings();
    end(PageLayoutOKButton);
}

void PageLayout::start(PrintInfo* info) {
    // Checked before given_ is replaced, so a refused second start leaves the running session
    // intact.
    if (editing_) raise(NSInternalInconsistencyException, "NSPageLayout: the panel is already running");
    given_ = Ref<PrintInfo>(info ? info : PrintInfo::sharedPrintInfo());
    editing_ = dynamicCast<PrintInfo>(given_->copy());
    showSettings();
}

void PageLayout::beginSheetWithPrintInfo(PrintInfo* info, Window* window, Object* delegate, SEL didEndSelector,
                                         Object* contextInfo) {
    // Must precede start(), which sets editing_: raising after it would make every later run look
    // like a second one.
    if (!window) raise(NSInvalidArgumentException, "NSPageLayout: a sheet needs a window");
    start(info);
    delegate_ = Weak<Object>(delegate);
    didEnd_ = didEndSelector;
    contextInfo_ = Ref<Object>(contextInfo);
    self_ = Ref<PageLayout>(this);
    sheet_ = true;
    Application::sharedApplication()->beginSheet(panel(), window, this, SEL("sheetDidEnd:returnCode:contextInfo:"),
                                                 nullptr);
}

int PageLayout::runModalWithPrintInfo(PrintInfo* info) {
    start(info);
    // Holds the object through the modal loop, during which the caller's reference may go away.
    Ref<PageLayout> keep(this);
    modal_ = true;
    int code = Application::sharedApplication()->runModalForWindow(panel());
    modal_ = false;
    panel()->orderOut(nullptr);
    finish(code);
    return code;
}

void PageLayout::end(int code) {
    // Does nothing when neither session is running.
    if (modal_) Application::sharedApplication()->stopModalWithCode(code);
    else if (sheet_) Application::sharedApplication()->endSheet(panel(), code);
}

void PageLayout::sheetDidEnd(Window*, int code, Object*) {
    // Taking over self_ keeps the object alive until this method returns, even if the delegate
    // drops its last other reference.
    Ref<PageLayout> keep = std::move(self_);
    sheet_ = false;
    panel()->orderOut(nullptr);
    // Comes before the delegate call, so printInfo() there already answers the given object with
    // the accepted settings.
    finish(code);
    if (Object* delegate = delegate_.get(); delegate && !didEnd_.isNull()) {
        auto number = toObject(code);
        sendWithArguments(delegate, didEnd_, {this, number.get(), contextInfo_.get()});
    }
    contextInfo_ = nullptr;
}

void PageLayout::finish(int code) {
    Ref<PrintInfo> edited = std::move(editing_);
    if (code == PageLayoutOKButton && edited) {
        MutableDictionary* settings = given_->dictionary();
        // Clearing first removes keys the copy no longer has; refilling the same dictionary lets
        // every holder of the given print info see the result.
        settings->removeAllObjects();
        settings->addEntriesFromDictionary(edited->dictionary());
    }
}

} // namespace ns
