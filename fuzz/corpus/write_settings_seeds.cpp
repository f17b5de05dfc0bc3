// Writes the seeds that need the program's own writers: a print info's
// keyed archive, the appearance palette's two files, and small PDF pages.
// Built by hand against a tests build and run from the source folder by
// fuzz/corpus/make_corpus.sh.
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "appkit/Color.h"
#include "appkit/PrintInfo.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/values/Array.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The bytes may hold zeros: a string_view is written by its length, not up to the first zero, so
// binary archives go out whole.
void write(const std::string& target, const std::string& name, std::string_view bytes) {
    const std::string folder = "fuzz/corpus/" + target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// One page of `content`, its xref exact; forms named /F1, /F2... by the page.
std::string pdfPage(const std::string& content, const std::vector<std::string>& forms = {}) {
    std::string xobjects;
    // Objects 1 to 4 are fixed, so form i becomes object i + 5. Two forms give "/F1 5 0 R /F2 6 0
    // R ".
    for (std::size_t i = 0; i < forms.size(); ++i)
        xobjects += "/F" + std::to_string(i + 1) + " " + std::to_string(i + 5) + " 0 R ";
    // An object's number is its place in this list plus one. The references written inside the
    // strings (2 0 R, 3 0 R, 4 0 R) rely on that, so inserting or reordering entries means
    // renumbering them.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 120 90] /Contents 4 0 R"
                                        " /Resources << /XObject << " + xobjects + ">> >> >>"};
    // Length counts the data alone, without the line break before endstream: "/F1 Do /F2 Do" gives
    // 13.
    auto stream = [](const std::string& dictionary, const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " " + dictionary + " >>\nstream\n" + data + "\nendstream";
    };
    // The content must be pushed before the forms, since the page names it as object 4.
    objects.push_back(stream("", content));
    for (const std::string& form : forms)
        objects.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 120 90]", form));
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at the first digit of its
        // number. The first one is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count is one more than the objects because entry 0 heads the free list: four objects
    // give "0 5".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes, as readers may find entry n by multiplying. Ten
        // digits, five digits, the letter, three spaces and the line break add up to that, so the
        // space before the line break has to stay.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

} // namespace

int main() {
    auto info = ns::PrintInfo::withDefaults();
    info->setPaperName("A4");
    info->setOrientation(ns::LandscapeOrientation);
    info->setLeftMargin(18);
    info->setScalingFactor(0.75);
    write("fuzz_print_info", "a4-landscape-keyed", ns::KeyedArchiver::archivedDataWithRootObject(info.get())->view());

    auto fill = ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get());
    auto line = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::redColor().get(), 2, nullptr);
    // One appearance has a fill only and no shadow, the other a fill, a line and a shadow. Both
    // hold the same fill object, so the archives also contain a shared reference.
    auto appearances = ns::make<ns::MutableArray>();
    appearances->addObject(ZNRMakeAppearance({fill}, nullptr).get());
    appearances->addObject(ZNRMakeAppearance({fill, line}, ZNRSimpleShadow::shadow().get()).get());
    auto keyed = ns::make<ns::KeyedArchiver>();
    // The order of these calls matters: the format is chosen before anything is encoded, and
    // finishEncoding completes the archive before its data is taken.
    keyed->setOutputFormat(ns::PropertyListFormat::Binary);
    keyed->encodeRootObject(appearances.get());
    keyed->finishEncoding();
    write("fuzz_appearance_palette", "two-keyed", keyed->encodedData()->view());
    write("fuzz_appearance_palette", "two-typedstream", ns::Archiver::archivedDataWithRootObject(appearances.get())->view());

    write("fuzz_pdf_picture", "filled", pdfPage("0.2 0.4 0.8 rg 10 10 100 70 re f"));
    write("fuzz_pdf_picture", "stroked-text",
          pdfPage("1 0 0 RG 4 w 0 0 m 120 90 l S BT /F0 12 Tf 10 40 Td (Quivera) Tj ET"));
    // The second form draws the first, so the blue rectangle is reached from the page and again
    // through /F2. The forms have no resources of their own, which leaves the page's list as the
    // only place where /F1 is defined.
    write("fuzz_pdf_picture", "forms", pdfPage("/F1 Do /F2 Do", {"0 0 1 rg 0 0 60 45 re f", "/F1 Do"}));
    return 0;
}
