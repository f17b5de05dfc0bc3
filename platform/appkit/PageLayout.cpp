#include "appkit/PageLayout.h"

#include "appkit/Application.h"
#include "appkit/Panel.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(PageLayout, "NSPageLayout")

void PageLayout::describeClass(ClassBuilder<PageLayout>& b) {
    NS_METHODS(b, pageLayout, runModalWithPrintInfo, runModal, printInfo, panel, ok, cancel)
        .method("beginSheetWithPrintInfo:modalForWindow:delegate:didEndSelector:contextInfo:",
                &PageLayout::beginSheetWithPrintInfo)
        .method("sheetDidEnd:returnCode:contextInfo:", &PageLayout::sheetDidEnd);
}

PageLayout::~PageLayout() = default;

Ref<PageLayout> PageLayout::pageLayout() { return make<PageLayout>(); }

Panel* PageLayout::panel() {
    if (!panel_) {
        panel_ = Panel::withContentRect(Rect{{0, 0}, {420, 300}}, TitledWindowMask | DocModalWindowMask);
        panel_->setTitle("Page Setup");
    }
    return panel_.get();
}

void PageLayout::start(PrintInfo* info) {
    if (editing_) raise(NSInternalInconsistencyException, "NSPageLayout: the panel is already running");
    given_ = Ref<PrintInfo>(info ? info : PrintInfo::sharedPrintInfo());
    editing_ = dynamicCast<PrintInfo>(given_->copy());
}

void PageLayout::beginSheetWithPrintInfo(PrintInfo* info, Window* window, Object* delegate, SEL didEndSelector,
                                         Object* contextInfo) {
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
    Ref<PageLayout> keep(this);
    modal_ = true;
    int code = Application::sharedApplication()->runModalForWindow(panel());
    modal_ = false;
    panel()->orderOut(nullptr);
    finish(code);
    return code;
}

void PageLayout::end(int code) {
    if (modal_) Application::sharedApplication()->stopModalWithCode(code);
    else if (sheet_) Application::sharedApplication()->endSheet(panel(), code);
}

void PageLayout::sheetDidEnd(Window*, int code, Object*) {
    Ref<PageLayout> keep = std::move(self_);
    sheet_ = false;
    panel()->orderOut(nullptr);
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
        settings->removeAllObjects();
        settings->addEntriesFromDictionary(edited->dictionary());
    }
}

} // namespace ns
