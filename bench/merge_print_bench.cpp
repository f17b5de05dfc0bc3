// Print merge of a one-page layout (three text fields bound per record, a
// table, an image, a filled box) into a PDF file, against the same page
// drawn with bare cairo and pango calls into a cairo PDF surface. Each run
// is a child process, so its peak memory is its own. Each printing is
// measured in wall time, processor time and instructions executed in user
// space (the last two are what to compare on a loaded machine; the
// instructions read "-" where the kernel does not count them).
//   merge_print_bench [records...]   (default: 1000 10000)
// With MERGE_PRINT_BENCH_KEEP set to a folder, the PDF files are kept there
// (engine-N.pdf, cairo-N.pdf), so that their text can be compared.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRMergePrinter.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Dictionary.h"

#include <cairo-pdf.h>
#include <linux/perf_event.h>
#include <pango/pangocairo.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ns;

namespace {

constexpr double pageWidth = 612, pageHeight = 792;

std::string nameOf(std::size_t record) { return "Customer number " + std::to_string(record + 1); }
std::string addressOf(std::size_t record) { return std::to_string(100 + record % 900) + " Harbour Road, Springfield"; }
std::string amountOf(std::size_t record) { return "Balance due: " + std::to_string(record * 37 % 10000) + ".00"; }

Ref<Dictionary> textAttributes() {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(Font::fontWithNameSize("DejaVu Sans", 12).get(), NSFontAttributeName);
    attributes->setObjectForKey(Color::blackColor().get(), NSForegroundColorAttributeName);
    return attributes;
}

// The per-record binding: the three fields' text replaced by the record's
// values (plain substitution standing in for merge tokens).
struct FieldSource : ZNRMergeRecordSource {
    std::size_t records = 0;
    ZNRParagraphText* fields[3] = {};
    Ref<Dictionary> attributes = textAttributes();
    std::size_t numberOfRecords() const override { return records; }
    bool bindRecord(std::size_t index, ZNRDocument*, std::string&) override {
        std::string values[3] = {nameOf(index), addressOf(index), amountOf(index)};
        for (int i = 0; i < 3; ++i)
            fields[i]->setAttributedString(AttributedString::with(values[i], attributes.get()).get());
        return true;
    }
};

Ref<Data> logoPNG() {
    auto context = GraphicsContext::contextWithPixelSize(64, 64);
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    Color::colorWithCalibratedRed(0.1, 0.3, 0.7, 1)->setFill();
    BezierPath::fillRect({{0, 0}, {64, 64}});
    Color::whiteColor()->setFill();
    BezierPath::bezierPathWithOvalInRect({{12, 12}, {40, 40}})->fill();
    GraphicsContext::restoreGraphicsState();
    return context->bitmapImageRep()->representationUsingType(PNGFileType);
}

// What one printing spent: wall and processor seconds, and the
// instructions it executed in user space (-1 where they cannot be counted).
struct Spent {
    double seconds = 0;
    double processorSeconds = 0;
    double instructions = -1;
};

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Measures from its making to `spent()`.
class Stopwatch {
public:
    Stopwatch() {
        perf_event_attr attributes{};
        attributes.size = sizeof attributes;
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        attributes.inherit = 1;
        counter_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
        if (counter_ >= 0) ioctl(counter_, PERF_EVENT_IOC_RESET, 0);
        processorStart_ = processorSeconds();
        start_ = std::chrono::steady_clock::now();
    }
    ~Stopwatch() {
        if (counter_ >= 0) close(counter_);
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;
    Spent spent() const {
        Spent spent;
        spent.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        spent.processorSeconds = processorSeconds() - processorStart_;
        long long count = 0;
        if (counter_ >= 0 && read(counter_, &count, sizeof count) == sizeof count)
            spent.instructions = static_cast<double>(count);
        return spent;
    }

private:
    int counter_ = -1;
    double processorStart_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// The engine: the layout as a document, printed once per record.
Spent engineRun(std::size_t records, const std::string& path) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    document->undoManager()->disableUndoRegistration();
    ZNRPage* page = document->selectedPage();
    page->setSize({float(pageWidth), float(pageHeight)});
    auto box = make<ZNRRectangle>();
    box->setBounds({{60, 600}, {492, 130}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedWhite(0.93, 1).get()),
                    ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 1, nullptr)});
    page->addGraphic(box.get());
    FieldSource source;
    source.records = records;
    for (int i = 0; i < 3; ++i) {
        auto field = make<ZNRParagraphText>();
        // Fixed boxes, as merge fields usually are: no refit per record.
        field->setAutosizeToText(false);
        field->setBounds({{72, float(700 - 24 * i)}, {400, 20}});
        page->addGraphic(field.get());
        source.fields[i] = field.get();
    }
    auto table = ZNRTable::tableWithColumns(3);
    table->setBounds({{60, 300}, {492, 240}});
    table->setStyles({ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 1, nullptr)});
    page->addGraphic(table.get());
    auto logo = ZNRImageGraphic::graphicWithImageResource(ZNRImageResource::imageResourceWithData("logo", logoPNG().get()).get());
    logo->setBounds({{480, 650}, {64, 64}});
    page->addGraphic(logo.get());

    ZNRMergePrinter printer(document.get(), &source);
    Stopwatch stopwatch;
    if (printer.printToPDFFile(path) != ZNRMergePrinter::Result::printed) {
        std::fprintf(stderr, "merge failed: %s\n", printer.lastError().c_str());
        std::exit(1);
    }
    return stopwatch.spent();
}

void showText(cairo_t* cr, PangoLayout* layout, const std::string& text, double x, double top) {
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_move_to(cr, x, top);
    pango_cairo_show_layout(cr, layout);
}

// Bare cairo and pango: the same page drawn directly, page after page.
Spent cairoRun(std::size_t records, const std::string& path) {
    cairo_surface_t* logo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    {
        cairo_t* cr = cairo_create(logo);
        cairo_set_source_rgb(cr, 0.1, 0.3, 0.7);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_arc(cr, 32, 32, 20, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    Stopwatch stopwatch;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, 400 * PANGO_SCALE);
    for (std::size_t record = 0; record < records; ++record) {
        // Page coordinates y up, as the engine's pages.
        cairo_save(cr);
        cairo_translate(cr, 0, pageHeight);
        cairo_scale(cr, 1, -1);
        cairo_rectangle(cr, 60, 600, 492, 130);
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 60, 300, 492, 240);
        for (int column = 1; column < 3; ++column) {
            cairo_move_to(cr, 60 + 164 * column, 300);
            cairo_line_to(cr, 60 + 164 * column, 540);
        }
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 480, 650 + 64);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, logo, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_restore(cr);
        std::string values[3] = {nameOf(record), addressOf(record), amountOf(record)};
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < 3; ++i) showText(cr, layout, values[i], 72, pageHeight - (700 - 24 * i) - 20);
        // The table's cells: a header and three data rows in each column.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 4; ++row)
                showText(cr, layout, row == 0 ? "Header" : "Data", 64 + 164 * column, pageHeight - 540 + 20 * row);
        cairo_show_page(cr);
    }
    g_object_unref(layout);
    pango_font_description_free(font);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(logo);
    return stopwatch.spent();
}

struct Result {
    Spent spent;
    long peakKilobytes = 0;
};

// Runs one measurement in a child process and reads back its time and peak memory.
Result inChild(Spent (*run)(std::size_t, const std::string&), std::size_t records, const char* tag) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const char* keep = std::getenv("MERGE_PRINT_BENCH_KEEP");
    std::string path = keep ? std::string(keep) + "/" + tag + "-" + std::to_string(records) + ".pdf"
                            : "/tmp/merge_print_bench_" + std::to_string(getpid()) + "_" + tag + ".pdf";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Spent spent = run(records, path);
        if (write(fds[1], &spent, sizeof spent) != sizeof spent) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Result result;
    if (read(fds[0], &result.spent, sizeof result.spent) != sizeof result.spent) {
        std::fprintf(stderr, "%s run failed\n", tag);
        std::exit(1);
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.peakKilobytes = usage.ru_maxrss;
    if (!keep) std::remove(path.c_str());
    return result;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {1000, 10000};
    std::vector<Result> engine;
    std::printf("%10s %12s %12s %7s %12s %12s %7s %12s %12s %7s %10s %10s\n", "records", "engine pg/s", "cairo pg/s",
                "ratio", "engine cpu s", "cairo cpu s", "ratio", "engine M/pg", "cairo M/pg", "ratio", "engine MB",
                "cairo MB");
    auto perPage = [](const Result& result, std::size_t records) {
        char text[32] = "-";
        if (result.spent.instructions >= 0)
            std::snprintf(text, sizeof text, "%.3f", result.spent.instructions / 1e6 / double(records));
        return std::string(text);
    };
    for (std::size_t records : sizes) {
        Result e = inChild(engineRun, records, "engine");
        Result c = inChild(cairoRun, records, "cairo");
        engine.push_back(e);
        // Ratios are the engine's cost over bare cairo's: below 1 is faster.
        double instructions = e.spent.instructions >= 0 && c.spent.instructions > 0
                                  ? e.spent.instructions / c.spent.instructions
                                  : std::nan("");
        std::printf("%10zu %12.0f %12.0f %7.2f %12.2f %12.2f %7.2f %12.12s %12.12s %7.2f %10.1f %10.1f\n", records,
                    records / e.spent.seconds, records / c.spent.seconds, e.spent.seconds / c.spent.seconds,
                    e.spent.processorSeconds, c.spent.processorSeconds,
                    e.spent.processorSeconds / c.spent.processorSeconds, perPage(e, records).c_str(),
                    perPage(c, records).c_str(), instructions,
                    e.peakKilobytes / 1024.0, c.peakKilobytes / 1024.0);
    }
    if (sizes.size() >= 2)
        std::printf("engine time %zu vs %zu records: %.2fx (records %.0fx)\n", sizes.back(), sizes.front(),
                    engine.back().spent.seconds / engine.front().spent.seconds,
                    double(sizes.back()) / double(sizes.front()));
    return 0;
}
