/*
 * Turns a view into PDF pages and delivers them to a file, a data object or the spooler. The
 * factory methods fix the source area, print info and destination, and runOperation then does the
 * work in one synchronous pass. It asks the view for its pages or cuts the area itself, keeps
 * those in the wanted range, draws each into one PDF context and hands the result on. The print
 * info is shared with the caller rather than copied, and drawing writes each page's paper size
 * into it.
 */
#include "appkit/PrintOperation.h"

#include "appkit/AffineTransform.h"
#include "appkit/GraphicsContext.h"
#include "appkit/SelectorCall.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/files/FileManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace ns {

NS_DEFINE_CLASS_NAMED(PrintOperation, "NSPrintOperation")

namespace {

// Does not own the operation: runOperation holds a reference to it for as long as this is set.
// Being per thread, it blocks a nested run on the same thread but not one on another thread.
thread_local PrintOperation* runningOperation = nullptr;

// One spooler for the whole process, unlike the per-thread running operation. The function-local
// static is built on first use, so callers do not depend on the order in which globals are
// initialised.
PrintOperation::Spooler& spooler() {
    static PrintOperation::Spooler s;
    return s;
}

// The flag exists only so that its initialiser runs and registers the reset, which drops the
// installed spooler.
[[maybe_unused]] const bool printOperationResetRegistered = [] {
    addProcessReset([] { spooler() = nullptr; });
    return true;
}();

// Pages of `extent` along one axis: the count, and the length of a page in view units.
int pagesAlong(double extent, double pageLength, PrintingPaginationMode mode) {
    // Fit and clip both give one page: paginate has already shrunk the scale for fit, and clip
    // cuts off the rest. With auto, an extent of 1500 on pages of 612 gives 2.45, so 3 pages.
    if (mode != AutoPagination || extent <= pageLength) return 1;
    // A sliver left over by rounding is not worth a page of its own.
    return std::max(1, static_cast<int>(std::ceil(extent / pageLength - 1e-6)));
}

} // namespace

void PrintOperation::describeClass(ClassBuilder<PrintOperation>& b) {
    // The one-argument form needs a lambda because a function pointer does not carry the default
    // for the print info.
    NS_METHODS(b, currentOperation, runOperation, view, isCopyingOperation, pageRange, currentPage, context)
        .classMethod("printOperationWithView:",
                     +[](View* view) { return PrintOperation::printOperationWithView(view); })
        .classMethod("printOperationWithView:printInfo:", &PrintOperation::printOperationWithView)
        .classMethod("PDFOperationWithView:insideRect:toPath:printInfo:", &PrintOperation::PDFOperationWithViewToPath)
        .classMethod("PDFOperationWithView:insideRect:toData:printInfo:", &PrintOperation::PDFOperationWithViewToData)
        NS_PROPERTIES((printInfo, setPrintInfo), (showsPrintPanel, setShowsPrintPanel),
                      (showsProgressPanel, setShowsProgressPanel), (jobTitle, setJobTitle));
}

Ref<PrintOperation> PrintOperation::printOperationWithView(View* view, PrintInfo* info) {
    if (!view) raise(NSInvalidArgumentException, "NSPrintOperation: a print operation needs a view");
    auto operation = make<PrintOperation>();
    operation->view_ = Ref<View>(view);
    operation->printInfo_ = Ref<PrintInfo>(info ? info : PrintInfo::sharedPrintInfo());
    // The bounds are taken now, so a view resized before the run still prints this area.
    operation->area_ = view->bounds();
    return operation;
}

Ref<PrintOperation> PrintOperation::PDFOperationWithViewToPath(View* view, Rect rect, const std::string& path,
                                                               PrintInfo* info) {
    auto operation = printOperationWithView(view, info);
    operation->kind_ = Kind::PDFFile;
    // The rectangle only matters when the view does not supply its own pages, since area_ is read
    // for paginate alone.
    operation->area_ = rect;
    operation->path_ = path;
    operation->showsPrintPanel_ = false;
    operation->showsProgressPanel_ = false;
    return operation;
}

Ref<PrintOperation> PrintOperation::PDFOperationWithViewToData(View* view, Rect rect, MutableData* data,
                                                               PrintInfo* info) {
    if (!data) raise(NSInvalidArgumentException, "NSPrintOperation: a PDF operation to data needs the data");
    // Reuses the file variant for the area and the panel flags, then replaces the kind; the empty
    // path goes unused.
    auto operation = PDFOperationWithViewToPath(view, rect, {}, info);
    operation->kind_ = Kind::PDFData;
    operation->data_ = Ref<MutableData>(data);
    return operation;
}

PrintOperation* PrintOperation::currentOperation() { return runningOperation; }

void PrintOperation::setSpooler(Spooler s) { spooler() = std::move(s); }

void PrintOperation::setPrintInfo(PrintInfo* info) {
    // Nil is ignored, so printInfo_ is never null once a factory method has made the operation.
    if (info) printInfo_ = Ref<PrintInfo>(info);
}

std::string PrintOperation::jobTitle() const {
    if (!jobTitle_.empty()) return jobTitle_;
    if (Window* window = view_->window(); window && !window->title().empty()) return window->title();
    return "Untitled";
}

Range PrintOperation::pageRange() const {
    MutableDictionary* settings = printInfo_->dictionary();
    auto* all = dynamicCast<Number>(settings->objectForKey(NSPrintAllPages));
    auto* first = dynamicCast<Number>(settings->objectForKey(NSPrintFirstPage));
    // First and last page count only when the settings hold both NSPrintAllPages as false and a
    // first page. If either entry is missing, every page is wanted.
    if ((all && all->boolValue()) || !first || !all) return Range{1, INT_MAX - 1};
    auto* last = dynamicCast<Number>(settings->objectForKey(NSPrintLastPage));
    int from = std::max(1, first->intValue());
    int to = last ? last->intValue() : INT_MAX - 1;
    // Both ends are included: first 2 and last 4 give {2, 3}. A last page before the first gives
    // length 0, which makes runOperation fail with no page to print.
    return to < from ? Range{static_cast<unsigned>(from), 0}
                     : Range{static_cast<unsigned>(from), static_cast<unsigned>(to - from + 1)};
}

std::vector<PrintOperation::Page> PrintOperation::paginate(Rect area, double& scale) const {
    Rect imageable = printInfo_->imageablePageBounds();
    double factor = printInfo_->scalingFactor();
    PrintingPaginationMode across = printInfo_->horizontalPagination();
    PrintingPaginationMode down = printInfo_->verticalPagination();
    // Fitting only shrinks. An area 936 wide on an imageable width of 468 at factor 1 gives 0.5,
    // while a smaller area keeps its size. When both axes fit, the smaller ratio wins, so the
    // proportions hold.
    double fit = 1;
    if (across == FitPagination && area.size.width * factor > imageable.size.width)
        fit = imageable.size.width / (area.size.width * factor);
    if (down == FitPagination && area.size.height * factor > imageable.size.height)
        fit = std::min(fit, imageable.size.height / (area.size.height * factor));
    scale = factor * fit;
    // Page lengths are in view units, hence the division. A fit across also changes the rows: at
    // scale 0.5 an imageable height of 612 covers 1224 units of the view.
    double pageWidth = imageable.size.width / scale;
    double pageHeight = imageable.size.height / scale;
    int columns = pagesAlong(area.size.width, pageWidth, across);
    int rows = pagesAlong(area.size.height, pageHeight, down);

    // Rows run from the top of the view, whichever way its y axis points.
    bool flipped = view_->isFlipped();
    std::vector<Page> result;
    Size paper = printInfo_->paperSize();
    int number = 1;
    for (int row = 0; row < rows; ++row) {
        double top = row * pageHeight;
        double bottom = std::min<double>(area.size.height, top + pageHeight);
        // For an area 1500 high from 0 and pages of 612, the third row spans 1224 to 1500 from the
        // top. Its y is 1224 in a flipped view and 0 in an unflipped one, with height 276 in both.
        double y = flipped ? MinY(area) + top : MaxY(area) - bottom;
        for (int column = 0; column < columns; ++column) {
            double x = MinX(area) + column * pageWidth;
            double width = std::min<double>(MaxX(area) - x, pageWidth);
            result.push_back({number++,
                              Rect{{static_cast<float>(x), static_cast<float>(y)},
                                   {static_cast<float>(width), static_cast<float>(bottom - top)}},
                              paper});
        }
    }
    return result;
}

std::vector<PrintOperation::Page> PrintOperation::pages(double& scale) const {
    Ref<Object> answer;
    // The range comes back as the answer object, not through the argument, which is passed as nil.
    // No answer falls through to paginate; an answer that is not a range raises.
    if (sendWithArguments(view_.get(), SEL("knowsPageRange:"), {nullptr}, &answer) && answer) {
        auto* range = dynamicCast<Value>(answer.get());
        if (!range || !range->holdsRange())
            raise(NSInternalInconsistencyException, "NSPrintOperation: %@ answered knowsPageRange: with %@",
                  view_->className(), answer->description());
        // Pages the view supplies get the plain scaling factor; the pagination modes are not
        // consulted.
        scale = printInfo_->scalingFactor();
        std::vector<Page> result;
        Range known = range->rangeValue();
        for (std::size_t page = known.location; page < known.location + known.length; ++page) {
            auto number = Number::withInt(static_cast<std::int64_t>(page));
            Ref<Object> rect;
            sendWithArguments(view_.get(), SEL("rectForPage:"), {number.get()}, &rect);
            auto* rectValue = dynamicCast<Value>(rect.get());
            // A page without a rectangle is left out, and the others keep their numbers, so the
            // numbering can have gaps.
            if (!rectValue || !rectValue->holdsRect()) continue;
            // A view may set the paper of each of its pages while it gives their rectangles.
            result.push_back({static_cast<int>(page), rectValue->rectValue(), printInfo_->paperSize()});
        }
        return result;
    }
    return paginate(area_, scale);
}

void PrintOperation::drawPage(const Page& page, double scale) {
    // Must come before the imageable bounds are read, because these depend on the paper. The print
    // info keeps this size after the page is drawn.
    printInfo_->setPaperSize(page.paper);
    Rect imageable = printInfo_->imageablePageBounds();
    double width = page.rect.size.width * scale;
    double height = page.rect.size.height * scale;
    double x = MinX(imageable);
    // Paper coordinates start at the bottom left, so a page that is not centred hangs from the top
    // margin. With imageable y from 90 to 702 and a height of 276, y is 426, or 258 when centred.
    double y = MaxY(imageable) - height;
    if (printInfo_->isHorizontallyCentered()) x += (imageable.size.width - width) / 2;
    if (printInfo_->isVerticallyCentered()) y = MinY(imageable) + (imageable.size.height - height) / 2;
    Point location{static_cast<float>(x), static_cast<float>(y)};
    auto rect = Value::with(page.rect);
    auto place = Value::with(location);
    sendWithArguments(view_.get(), SEL("beginPageInRect:atPlacement:"), {rect.get(), place.get()});

    // The saved state keeps this page's transform from adding to the next one's.
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context_.get());
    bool flipped = view_->isFlipped();
    auto transform = make<AffineTransform>();
    // A flipped view is mirrored so that its MaxY lands on the bottom of the placement. With y
    // from 100 to 300, scale 0.5 and placement y 90, view y 300 maps to 90 and view y 100 to 190.
    transform->setTransformStruct({scale, 0, 0, flipped ? -scale : scale, x - scale * MinX(page.rect),
                                   flipped ? y + scale * MaxY(page.rect) : y - scale * MinY(page.rect)});
    transform->concat();
    view_->displayRectIgnoringOpacityInContext(page.rect, context_.get());
    GraphicsContext::restoreGraphicsState();
}

bool PrintOperation::fail(std::string reason) {
    lastError_ = std::move(reason);
    logMessage(format("Print operation \"%@\" failed: %@", jobTitle(), lastError_));
    return false;
}

bool PrintOperation::runOperation() {
    // Has to come before Finish exists, whose destructor would clear the operation that is already
    // running.
    if (runningOperation) return fail("another print operation is running");
    // Messages to the view may release the last outside reference. Declared before `finish`, it is
    // destroyed after it, so Finish can still write to the operation.
    Ref<PrintOperation> keep(this);
    lastError_.clear();
    pagesPrinted_ = 0;
    // A cancel sent before the run is forgotten here. One sent while the view gives its pages
    // counts: nothing is drawn, but beginDocument and endDocument are still sent.
    cancelled_ = false;
    // Current while the view gives its pages too, so it can reach the print info.
    runningOperation = this;
    // A destructor does the clean-up so that it also happens on early returns and when pages()
    // raises.
    struct Finish {
        PrintOperation* operation;
        ~Finish() {
            operation->currentPage_ = 0;
            runningOperation = nullptr;
        }
    } finish{this};
    double scale = 1;
    std::vector<Page> all = pages(scale);
    Range wanted = pageRange();
    std::vector<Page> chosen;
    // Page numbers are compared, not positions in the list. The first test keeps the unsigned
    // subtraction from wrapping round for pages before the range.
    for (const Page& page : all)
        if (static_cast<std::size_t>(page.number) >= wanted.location &&
            static_cast<std::size_t>(page.number) - wanted.location < wanted.length)
            chosen.push_back(page);
    if (chosen.empty()) return fail("the view has no page to print in the chosen range");

    std::string savePath;
    if (kind_ == Kind::PDFFile) savePath = path_;
    else if (kind_ == Kind::Print && printInfo_->jobDisposition() == NSPrintSaveJob) {
        Object* path = printInfo_->dictionary()->objectForKey(NSPrintSavePath);
        const std::string* text = path ? path->textIfString() : nullptr;
        if (!text || text->empty()) return fail("a job saved to a file needs NSSavePath");
        savePath = *text;
    }
    Size paper = chosen.front().paper;
    std::string error;
    context_ = savePath.empty() ? GraphicsContext::contextForPDFData(paper)
                                : GraphicsContext::contextForPDFFile(savePath, paper, &error);
    if (!context_) return fail(format("cannot write %@: %@", savePath, error));

    sendWithArguments(view_.get(), SEL("beginDocument"), {});
    for (std::size_t i = 0; i < chosen.size() && !cancelled_; ++i) {
        // The context is created with the first page's paper, so only later pages need a new one
        // started.
        if (i > 0) context_->showPage(chosen[i].paper);
        currentPage_ = chosen[i].number;
        drawPage(chosen[i], scale);
        ++pagesPrinted_;
    }
    sendWithArguments(view_.get(), SEL("endDocument"), {});

    // Moving the context out makes context() answer nil again, while the local reference lives on
    // to finish the output.
    Ref<GraphicsContext> context = std::move(context_);
    if (cancelled_) {
        // A cancelled job leaves nothing behind: no half-written file, no job.
        context->finish();
        if (!savePath.empty()) std::remove(savePath.c_str());
        // Set directly rather than through fail(), so a cancelled job is not logged as a failure.
        lastError_ = "the print operation was cancelled";
        return false;
    }
    if (!savePath.empty()) {
        context->finish();
        return true;
    }
    Ref<Data> pdf = context->pdfData();
    if (kind_ == Kind::PDFData) {
        // The PDF is appended, so bytes already in the caller's data stay in front of it.
        data_->appendBytes(pdf->span());
        return true;
    }
    if (!spooler()) return fail("no printer is set up");
    if (!spooler()(pdf.get(), jobTitle(), printInfo_.get())) return fail("the printer refused the job");
    return true;
}

} // namespace ns
