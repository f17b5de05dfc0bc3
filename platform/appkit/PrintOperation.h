#pragma once
// Prints a view: cuts it into pages (the view's own pages when it answers
// knowsPageRange:, else by the print info's paper, margins, scaling and
// pagination), draws each page through a PDF graphics context and hands the
// result on. PDF operations write a file or bytes; print operations save to
// the print info's NSSavePath when the job disposition is NSPrintSaveJob,
// else give the PDF to the spooler (the seam a printing backend fills).
// There is no print panel: showsPrintPanel is kept for callers that set it.
#include "appkit/PrintInfo.h"
#include "foundation/values/Data.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

class GraphicsContext;
class View;

class NS_EXPORT PrintOperation : public Object {
    NS_OBJECT(PrintOperation, Object)
    static void describeClass(ClassBuilder<PrintOperation>& b);

    // With the shared print info when `info` is nil.
    static Ref<PrintOperation> printOperationWithView(View* view, PrintInfo* info = nullptr);
    static Ref<PrintOperation> PDFOperationWithViewToPath(View* view, Rect rect, const std::string& path,
                                                          PrintInfo* info = nullptr);
    static Ref<PrintOperation> PDFOperationWithViewToData(View* view, Rect rect, MutableData* data,
                                                          PrintInfo* info = nullptr);
    // The operation running on this thread, or nil.
    static PrintOperation* currentOperation();

    // Receives each spooled job's PDF; without one, spooling fails.
    using Spooler = std::function<bool(const Data* pdf, const std::string& jobTitle, PrintInfo* info)>;
    static void setSpooler(Spooler spooler);

    // False (with the reason in lastError) when there is nothing to print,
    // the destination cannot be written or the spooler refuses.
    bool runOperation();

    View* view() const { return view_.get(); }
    PrintInfo* printInfo() const { return printInfo_.get(); }
    void setPrintInfo(PrintInfo* info);
    bool isCopyingOperation() const { return kind_ != Kind::Print; }
    bool showsPrintPanel() const { return showsPrintPanel_; }
    void setShowsPrintPanel(bool flag) { showsPrintPanel_ = flag; }
    bool showsProgressPanel() const { return showsProgressPanel_; }
    void setShowsProgressPanel(bool flag) { showsProgressPanel_ = flag; }
    // The window's title, else "Untitled", until one is set.
    std::string jobTitle() const;
    void setJobTitle(std::string title) { jobTitle_ = std::move(title); }
    // Pages to print: the print info's first and last page unless it prints
    // all of them; only pages the view has are printed.
    Range pageRange() const;
    // The page being drawn (from 1), 0 outside drawing.
    int currentPage() const { return currentPage_; }
    // The context pages are drawn into, while running.
    GraphicsContext* context() const { return context_.get(); }
    // Stops a running operation after the page being drawn: the view still
    // gets endDocument, nothing is written or spooled, and runOperation
    // answers false with isCancelled set.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // After runOperation: pages written, and why it failed.
    int pagesPrinted() const { return pagesPrinted_; }
    const std::string& lastError() const { return lastError_; }

protected:
    PrintOperation() = default;

private:
    enum class Kind { Print, PDFFile, PDFData };
    struct Page {
        int number;
        Rect rect;
        Size paper;
    };
    std::vector<Page> pages(double& scale) const;
    std::vector<Page> paginate(Rect area, double& scale) const;
    void drawPage(const Page& page, double scale);
    bool fail(std::string reason);

    Kind kind_ = Kind::Print;
    Ref<View> view_;
    Ref<PrintInfo> printInfo_;
    Rect area_{};
    std::string path_;
    Ref<MutableData> data_;
    bool showsPrintPanel_ = true;
    bool showsProgressPanel_ = true;
    std::string jobTitle_;
    int currentPage_ = 0;
    Ref<GraphicsContext> context_;
    int pagesPrinted_ = 0;
    bool cancelled_ = false;
    std::string lastError_;
};

} // namespace ns
