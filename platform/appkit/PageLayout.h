#pragma once
// The page-layout panel: edits a copy of a print info (paper, orientation,
// scale) in a panel run as a sheet or an application-modal session, and on
// OK writes the copy back into the print info it was given. The panel shows
// the paper's named sizes, the orientation and the scale in per cent; OK
// (Return) takes what they show, Cancel (Escape) leaves the print info.
#include "appkit/PrintInfo.h"
#include "foundation/runtime/Weak.h"

namespace ns {

class Matrix;
class Panel;
class PopUpButton;
class TextField;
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

    void ok(Object*);
    void cancel(Object*) { end(PageLayoutCancelButton); }

protected:
    PageLayout() = default;

private:
    void start(PrintInfo* info);
    // The controls show the copy's settings; the copy takes the controls'.
    void showSettings();
    void takeSettings();
    void end(int code);
    void sheetDidEnd(Window* sheet, int code, Object* contextInfo);
    void finish(int code);

    Ref<Panel> panel_;
    Ref<PopUpButton> paper_;
    Ref<Matrix> orientation_;
    Ref<TextField> scale_;
    std::string shownPaper_, shownScale_;
    long shownOrientation_ = 0;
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
