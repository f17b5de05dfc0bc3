#pragma once
// The page-layout panel: edits a copy of a print info (paper, orientation,
// scale) in a panel run as a sheet or an application-modal session, and on
// OK writes the copy back into the print info it was given. The panel has
// no controls of its own yet: the user (a display backend, or a test's
// scripted user) edits `printInfo` and ends it with `ok:` or `cancel:`.
#include "appkit/PrintInfo.h"
#include "foundation/runtime/Weak.h"

namespace ns {

class Panel;
class Window;

// Return codes of the panel.
inline constexpr int PageLayoutCancelButton = 0;
inline constexpr int PageLayoutOKButton = 1;

class NS_EXPORT PageLayout : public Object {
    NS_OBJECT(PageLayout, Object)
    static void describeClass(ClassBuilder<PageLayout>& b);

    ~PageLayout() override;
    static Ref<PageLayout> pageLayout();

    // Ends through the delegate's `didEndSelector` (page layout, return code, context info).
    void beginSheetWithPrintInfo(PrintInfo* info, Window* window, Object* delegate, SEL didEndSelector,
                                 Object* contextInfo);
    int runModalWithPrintInfo(PrintInfo* info);
    // With the shared print info.
    int runModal() { return runModalWithPrintInfo(PrintInfo::sharedPrintInfo()); }

    // The copy being edited while the panel runs; afterwards the print info it was given.
    PrintInfo* printInfo() const { return editing_ ? editing_.get() : given_.get(); }
    Panel* panel();

    void ok(Object*) { end(PageLayoutOKButton); }
    void cancel(Object*) { end(PageLayoutCancelButton); }

protected:
    PageLayout() = default;

private:
    void start(PrintInfo* info);
    void end(int code);
    void sheetDidEnd(Window* sheet, int code, Object* contextInfo);
    void finish(int code);

    Ref<Panel> panel_;
    Ref<PrintInfo> given_;
    Ref<PrintInfo> editing_;
    bool modal_ = false;
    bool sheet_ = false;
    // Kept alive while the sheet runs, since the caller may let go of it.
    Ref<PageLayout> self_;
    Weak<Object> delegate_;
    SEL didEnd_;
    Ref<Object> contextInfo_;
};

} // namespace ns
