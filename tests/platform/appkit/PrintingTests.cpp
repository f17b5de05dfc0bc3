// Printing views into PDF files (read back with pdfinfo), the print operation's
// destinations, and the page-layout panel answered by the scripted user.
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PageLayout.h"
#include "appkit/Panel.h"
#include "appkit/PrintOperation.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// pdfinfo's "Pages:" and "Page size:" lines for a file.
struct PDFFacts {
    // Stays 0 when pdfinfo reports no page count, as for a file that is not there, so a failed
    // print shows up as a wrong count in the test.
    int pages = 0;
    std::string pageSize;
};

// Runs pdfinfo through the shell and picks two lines out of its output. The path stands between
// single quotes, so it may contain blanks but no single quote. Error output is merged in, and
// lines with neither prefix are skipped.
PDFFacts pdfInfo(const std::string& path) {
    PDFFacts facts;
    std::string command = "pdfinfo '" + path + "' 2>&1";
    // The pipe is closed with pclose when the pointer goes out of scope. If popen fails the
    // pointer is null, the loop below does not run and the facts keep their defaults.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512];
    while (pipe && fgets(line, sizeof line, pipe.get())) {
        std::string text = line;
        // rfind with position 0 tests for a prefix only. The number starts after the six
        // characters of "Pages:", and stoi skips the blanks that pad it.
        if (text.rfind("Pages:", 0) == 0) facts.pages = std::stoi(text.substr(6));
        if (text.rfind("Page size:", 0) == 0) {
            // The label is ten characters long, so the search for the value starts right behind
            // it. "Page size:  595 x 842 pts (A4)" becomes "595 x 842": the cut comes before "
            // pts", which also drops a paper name.
            std::size_t start = text.find_first_not_of(' ', 10);
            facts.pageSize = text.substr(start, text.find(" pts") - start);
        }
    }
    return facts;
}

// The process id keeps test processes that run at the same time from sharing a file. Within one
// process the caller must choose distinct names.
std::string temporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("quivera-print-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A flipped view that knows it has two pages, each one half of it, and notes what it drew.
class TwoPageView : public ns::View {
    NS_OBJECT(TwoPageView, ns::View)

public:
    // Pages count from 1. Returning a range makes the operation ask rectForPage for each page
    // instead of cutting the view up by the print info.
    std::optional<ns::Range> knowsPageRange() override { return ns::Range{1, 2}; }
    // Page 1 starts at y 0 and page 2 at y 300, each 300 high, so together they cover the 600
    // points of the frame set in the constructor.
    ns::Rect rectForPage(int page) override { return ns::Rect{{0, page == 1 ? 0.0f : 300.0f}, {200, 300}}; }
    bool isFlipped() const override { return true; }
    void beginDocument() override { events.push_back("begin"); }
    void endDocument() override { events.push_back("end"); }
    void beginPageInRect(ns::Rect rect, ns::Point) override { events.push_back("page " + ns::StringFromRect(rect)); }
    // Runs for the window's display as well as for a print job, so it notes which of the two it is
    // serving. It needs a current graphics context.
    void drawRect(ns::Rect rect) override {
        auto* context = ns::GraphicsContext::currentContext();
        if (context->isDrawingToScreen()) events.push_back("on screen");
        ns::Color::redColor()->set();
        ns::RectFill(rect);
        // There is no current operation outside a running job, so plain window drawing adds no
        // page entry.
        if (auto* operation = ns::PrintOperation::currentOperation())
            events.push_back("draw page " + std::to_string(operation->currentPage()));
    }
    // Kept in call order, because the tests compare the whole sequence and not just which calls
    // came.
    std::vector<std::string> events;

protected:
    TwoPageView() : ns::View(ns::Rect{{0, 0}, {200, 600}}) {}
};
NS_DEFINE_CLASS(TwoPageView)

// A plain view with no pagination of its own, filled with grey.
class TallView : public ns::View {
    NS_OBJECT(TallView, ns::View)

public:
    void drawRect(ns::Rect rect) override {
        ns::Color::grayColor()->set();
        ns::RectFill(rect);
        ++draws;
    }
    int draws = 0;

protected:
    // 400 points fit the width of both a portrait and a landscape page, so the page count depends
    // on the height of 1500 alone.
    TallView() : ns::View(ns::Rect{{0, 0}, {400, 1500}}) {}
};
NS_DEFINE_CLASS(TallView)

TEST(PrintOperation, AViewsOwnPagesGoIntoAPDFFile) {
    auto view = ns::make<TwoPageView>();
    auto info = ns::PrintInfo::withDefaults();
    info->setPaperName("A4");
    std::string path = temporaryPath("two-pages.pdf");
    auto operation = ns::PrintOperation::PDFOperationWithViewToPath(view.get(), view->bounds(), path, info.get());
    ASSERT_TRUE(operation->runOperation()) << operation->lastError();
    // The operation is current only while it runs; one left behind would make later drawing look
    // like printing.
    EXPECT_EQ(ns::PrintOperation::currentOperation(), nullptr);
    // The document is begun once before the first page and ended once after the last, and each
    // page's rectangle is announced before that page is drawn.
    EXPECT_EQ(view->events, (std::vector<std::string>{"begin", "page {{0, 0}, {200, 300}}", "draw page 1",
                                                      "page {{0, 300}, {200, 300}}", "draw page 2", "end"}));
    PDFFacts facts = pdfInfo(path);
    EXPECT_EQ(facts.pages, 2);
    // A4 is 210 x 297 mm, which is 595 x 842 in whole points.
    EXPECT_EQ(facts.pageSize, "595 x 842");
    std::filesystem::remove(path);
}

// Three pages on paper of their own widths, set as each page's rectangle is
// given; drawing page `cancelAt` cancels the job.
class OwnPaperView : public ns::View {
    NS_OBJECT(OwnPaperView, ns::View)

public:
    std::optional<ns::Range> knowsPageRange() override { return ns::Range{1, 3}; }
    // Changes the running job's print info as a side effect, so it can only be called while an
    // operation is current. Page 2, for example, sets paper of 200 x 200 and returns a rectangle
    // of the same size.
    ns::Rect rectForPage(int page) override {
        ns::Size paper{100.0f * static_cast<float>(page), 200};
        ns::PrintOperation::currentOperation()->printInfo()->setPaperSize(paper);
        return ns::Rect{{0, 0}, paper};
    }
    void endDocument() override { ended = true; }
    void drawRect(ns::Rect rect) override {
        ns::Color::redColor()->set();
        ns::RectFill(rect);
        auto* operation = ns::PrintOperation::currentOperation();
        // Cancels from inside the drawing of a page, so the job has to notice it after the page
        // has already been started.
        if (operation->currentPage() == cancelAt) operation->cancel();
    }
    // Pages count from 1, so 0 cancels nothing.
    int cancelAt = 0;
    bool ended = false;

protected:
    OwnPaperView() : ns::View(ns::Rect{{0, 0}, {300, 200}}) {}
};
NS_DEFINE_CLASS(OwnPaperView)

TEST(PrintOperation, EachPageGetsThePaperSetForItAndACancelledJobWritesNothing) {
    auto view = ns::make<OwnPaperView>();
    auto info = ns::PrintInfo::withDefaults();
    // The four setters share one signature and can be called through a list of member pointers.
    // Without margins, a page rectangle as large as its paper fits on it exactly.
    for (auto margin : {&ns::PrintInfo::setTopMargin, &ns::PrintInfo::setBottomMargin, &ns::PrintInfo::setLeftMargin,
                        &ns::PrintInfo::setRightMargin})
        (info.get()->*margin)(0);
    std::string path = temporaryPath("own-paper.pdf");
    auto operation = ns::PrintOperation::PDFOperationWithViewToPath(view.get(), view->bounds(), path, info.get());
    ASSERT_TRUE(operation->runOperation()) << operation->lastError();
    std::string sizes;
    // Each page is asked for on its own, since pdfinfo without -f and -l gives the size of the
    // first page only.
    for (int page = 1; page <= 3; ++page) {
        std::string command = "pdfinfo -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + path + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        char line[512];
        // With a page range the line reads like "Page    1 size: 100 x 200 pts", with the number
        // between the words, so the prefix and " size:" are tested separately. The text after the
        // colon is kept with its line break, which is why the expected string has one after each
        // size.
        while (pipe && fgets(line, sizeof line, pipe.get()))
            if (std::string text = line; text.find(" size:") != std::string::npos && text.rfind("Page", 0) == 0)
                sizes += text.substr(text.find_first_not_of(' ', text.find(':') + 1));
    }
    EXPECT_EQ(sizes, "100 x 200 pts\n200 x 200 pts\n300 x 200 pts\n");

    // The same operation is run a second time, and the path still holds the PDF of the first run.
    // The check that no file exists therefore also covers that older file.
    view->cancelAt = 2;
    EXPECT_FALSE(operation->runOperation());
    EXPECT_TRUE(operation->isCancelled());
    // The page that cancelled while being drawn is counted; page 3 is never reached.
    EXPECT_EQ(operation->pagesPrinted(), 2);
    EXPECT_TRUE(view->ended) << "the view still ends its document";
    EXPECT_FALSE(std::filesystem::exists(path)) << "a cancelled job leaves no file";
    EXPECT_EQ(ns::PrintOperation::currentOperation(), nullptr);
}

// The view is 1500 points high. In portrait 1500 / 612 gives 2.45, so 3 pages; in landscape 1500 /
// 432 gives 3.47, so 4. At half size 750 / 612 gives 1.2, so 2 pages. Clipping keeps just what
// fits on one page, and fitting shrinks the view onto one.
TEST(PrintOperation, ThePrintInfoCutsAPlainViewIntoPages) {
    struct Case {
        const char* name;
        ns::PrintingOrientation orientation;
        ns::PrintingPaginationMode vertical;
        double scale;
        int pages;
        const char* pageSize;
    };
    // Letter less the default margins leaves 468 x 612 points (portrait) or 648 x 432 (landscape).
    const Case cases[] = {
        {"auto", ns::PortraitOrientation, ns::AutoPagination, 1, 3, "612 x 792"},
        {"landscape", ns::LandscapeOrientation, ns::AutoPagination, 1, 4, "792 x 612"},
        {"half size", ns::PortraitOrientation, ns::AutoPagination, 0.5, 2, "612 x 792"},
        {"clipped", ns::PortraitOrientation, ns::ClipPagination, 1, 1, "612 x 792"},
        {"fitted", ns::PortraitOrientation, ns::FitPagination, 1, 1, "612 x 792"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // View and print info are made anew for each case, so no setting carries over from the one
        // before.
        auto view = ns::make<TallView>();
        auto info = ns::PrintInfo::withDefaults();
        info->setOrientation(c.orientation);
        info->setVerticalPagination(c.vertical);
        info->setScalingFactor(c.scale);
        // A name such as "half size" puts a blank into the path, which the quotes in pdfInfo's
        // command allow for.
        std::string path = temporaryPath(std::string(c.name) + ".pdf");
        auto operation = ns::PrintOperation::PDFOperationWithViewToPath(view.get(), view->bounds(), path, info.get());
        ASSERT_TRUE(operation->runOperation()) << operation->lastError();
        EXPECT_EQ(operation->pagesPrinted(), c.pages);
        PDFFacts facts = pdfInfo(path);
        EXPECT_EQ(facts.pages, c.pages);
        EXPECT_EQ(facts.pageSize, c.pageSize);
        std::filesystem::remove(path);
    }
}

// The steps build on each other through the spooler and the shared print info, so their order
// matters: the job without a printer has to run before a spooler is set, and each later step
// starts from the entries the earlier ones left.
TEST(PrintOperation, PrintingSavesSpoolsOrFailsClearly) {
    AppHarness harness;
    auto window = harness.showWindow({{100, 100}, {400, 400}});
    window->setTitle("Report");
    auto view = ns::make<TwoPageView>();
    window->contentView()->addSubview(view.get());

    // Without a printer the job fails and says why.
    auto operation = ns::PrintOperation::printOperationWithView(view.get());
    EXPECT_FALSE(operation->runOperation());
    EXPECT_EQ(operation->lastError(), "no printer is set up");

    // Spooled jobs carry the window's title and one page range of the print info.
    std::vector<std::string> jobs;
    // Stands in for a printer and returns true to say the job was taken. The comparison is turned
    // into a number, so a PDF with content is noted as "Report 1".
    ns::PrintOperation::setSpooler([&](const ns::Data* pdf, const std::string& title, ns::PrintInfo*) {
        jobs.push_back(title + " " + std::to_string(pdf->length() > 0));
        return true;
    });
    auto* shared = ns::PrintInfo::sharedPrintInfo();
    // The first and last page count only when printing all pages is off. With both set to 2, just
    // the view's second page is printed.
    shared->dictionary()->setObjectForKey(ns::Number::withBool(false).get(), ns::NSPrintAllPages);
    shared->dictionary()->setObjectForKey(ns::Number::withInt(2).get(), ns::NSPrintFirstPage);
    shared->dictionary()->setObjectForKey(ns::Number::withInt(2).get(), ns::NSPrintLastPage);
    operation = ns::PrintOperation::printOperationWithView(view.get());
    ASSERT_TRUE(operation->runOperation());
    EXPECT_EQ(operation->pagesPrinted(), 1);
    EXPECT_EQ(jobs, (std::vector<std::string>{"Report 1"}));

    // print: saves to the print info's path when the job is a save job.
    std::string path = temporaryPath("saved.pdf");
    // Turned on again because the range 2 to 2 is still in the dictionary and would leave one page
    // in the saved file instead of two.
    shared->dictionary()->setObjectForKey(ns::Number::withBool(true).get(), ns::NSPrintAllPages);
    shared->setJobDisposition(ns::NSPrintSaveJob);
    shared->dictionary()->setObjectForKey(ns::String::with(path).get(), ns::NSPrintSavePath);
    // Drops what the earlier jobs and any window drawing noted, so that the count below covers
    // this print alone.
    view->events.clear();
    view->print(nullptr);
    EXPECT_EQ(pdfInfo(path).pages, 2);
    EXPECT_EQ(std::count(view->events.begin(), view->events.end(), "on screen"), 0);
    std::filesystem::remove(path);

    // A folder that cannot take the file: a clear failure, nothing written.
    auto bad = ns::PrintOperation::PDFOperationWithViewToPath(view.get(), view->bounds(), "/nonexistent/out.pdf");
    EXPECT_FALSE(bad->runOperation());
    // The message has to name the path, so that the user can tell which file could not be written.
    EXPECT_NE(bad->lastError().find("/nonexistent/out.pdf"), std::string::npos);

    // To data: the bytes of a PDF.
    auto data = ns::make<ns::MutableData>();
    ASSERT_TRUE(ns::PrintOperation::PDFOperationWithViewToData(view.get(), view->bounds(), data.get())->runOperation());
    // Stops the test before the next check reads four bytes from a buffer that might be shorter.
    ASSERT_GT(data->length(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->bytes()), 4), "%PDF");
}

// Notes how the page-layout sheet ended.
class LayoutDelegate : public ns::Object {
    NS_OBJECT(LayoutDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<LayoutDelegate>& b) {
        // Makes the method reachable by name. The string must match the selector given to
        // beginSheetWithPrintInfo, colons included.
        b.method("pageLayoutDidEnd:returnCode:contextInfo:", &LayoutDelegate::didEnd);
    }

public:
    void didEnd(ns::PageLayout* layout, int code, ns::Object*) {
        codes.push_back(code);
        // Holds a reference to the print info the layout has at the moment of the call, so the
        // test can compare the object itself afterwards.
        ended = ns::Ref<ns::PrintInfo>(layout->printInfo());
    }
    std::vector<int> codes;
    ns::Ref<ns::PrintInfo> ended;
};
NS_DEFINE_CLASS(LayoutDelegate)

TEST(PageLayout, WritesBackOnlyOnOK) {
    AppHarness harness;
    auto info = ns::PrintInfo::withDefaults();

    // Modal: the user turns the page and cancels, then turns it and confirms.
    auto layout = ns::PageLayout::pageLayout();
    // The modal run does not return until the panel is ended, so the user's actions are queued
    // before it starts.
    harness.thenUser([&](ns::Window*) {
        layout->printInfo()->setOrientation(ns::LandscapeOrientation);
        layout->cancel(nullptr);
    });
    EXPECT_EQ(layout->runModalWithPrintInfo(info.get()), ns::PageLayoutCancelButton);
    // The orientation was changed through the layout's print info, yet after Cancel the caller's
    // object is still portrait.
    EXPECT_EQ(info->orientation(), ns::PortraitOrientation);
    harness.thenUser([&](ns::Window* modal) {
        EXPECT_EQ(modal, static_cast<ns::Window*>(layout->panel()));
        layout->printInfo()->setOrientation(ns::LandscapeOrientation);
        layout->ok(nullptr);
    });
    EXPECT_EQ(layout->runModalWithPrintInfo(info.get()), ns::PageLayoutOKButton);
    // Confirming landscape also swaps the sides of the default paper, from 612 x 792 to 792 x 612.
    EXPECT_EQ(info->paperSize(), (ns::Size{792, 612}));

    // Sheet: the delegate hears the end with the page layout.
    auto window = harness.showWindow({{100, 100}, {400, 400}});
    auto delegate = ns::make<LayoutDelegate>();
    auto sheetLayout = ns::PageLayout::pageLayout();
    // Unlike the modal run this returns while the sheet is still open, so the test can act on it
    // directly without a scripted user.
    sheetLayout->beginSheetWithPrintInfo(info.get(), window.get(), delegate.get(),
                                         ns::SEL("pageLayoutDidEnd:returnCode:contextInfo:"), nullptr);
    EXPECT_EQ(window->attachedSheet(), static_cast<ns::Window*>(sheetLayout->panel()));
    sheetLayout->printInfo()->setPaperName("A4");
    sheetLayout->ok(nullptr);
    EXPECT_EQ(delegate->codes, (std::vector<int>{ns::PageLayoutOKButton}));
    // By the time the delegate is called, the layout's print info is the caller's own object and
    // not a working copy.
    EXPECT_EQ(delegate->ended.get(), info.get());
    EXPECT_EQ(info->paperName(), "A4");
    EXPECT_EQ(window->attachedSheet(), nullptr);
}

} // namespace
