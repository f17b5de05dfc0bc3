// The data-source samples in the real program on a private X server: the
// product list over a database model kept in the document and the photo list
// over a small photo library each open in their window, and File > Merge
// Print..., chosen from the menu bar as a person does, writes a PDF whose
// table lists every record.
#include "ProgramOnDisplay.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;
using Frame = xvfb::Client::Frame;

constexpr int samplesScreenWidth = 1280, samplesScreenHeight = 800, samplesMenuBarHeight = 22;

bool samplesPixelIsDark(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

std::vector<std::pair<int, int>> samplesMenuTitles(xvfb::Client& client) {
    std::vector<std::pair<int, int>> titles;
    int gap = 1000;
    for (int x = 0; x < samplesScreenWidth; ++x) {
        bool inked = false;
        for (int y = 3; y < samplesMenuBarHeight - 2 && !inked; ++y)
            inked = samplesPixelIsDark(client.pixel(x, y));
        if (!inked) {
            ++gap;
            continue;
        }
        if (gap > 12 || titles.empty())
            titles.emplace_back(x, x);
        else
            titles.back().second = x;
        gap = 0;
    }
    return titles;
}

std::vector<fs::path> samplesPdfsUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".pdf") found.push_back(it->path());
    return found;
}

fs::path sampleFolder() {
    return fs::path(QUIVERA_PROGRAM).parent_path().parent_path() / "Resources" / "SampleDocuments";
}

class DataSourceSampleOnTheDisplay : public testing::Test {
protected:
    // Opens the sample copied into a fresh home; answers the document window.
    std::optional<Frame> open(const std::string& sample, const std::function<void(const fs::path&)>& prepare = {}) {
        std::string error;
        if (!server_.start(samplesScreenWidth, samplesScreenHeight, &error)) {
            ADD_FAILURE() << error;
            return std::nullopt;
        }
        client_ = std::make_unique<xvfb::Client>(server_.name());
        home_ = freshHome("quivera-data-sample-" + fs::path(sample).stem().string() + "-");
        fs::remove_all(home_ / sample);
        fs::copy(sampleFolder() / sample, home_ / sample, fs::copy_options::recursive);
        if (prepare) prepare(home_ / sample);
        if (!program_.start(server_.name(), home_, quietStart({(home_ / sample).string()}))) return std::nullopt;
        std::optional<Frame> window;
        auto found = [&] {
            window.reset();
            for (const Frame& f : client_->viewableWindows())
                if (f.width >= 400 && f.height >= 400 &&
                    (!window || f.width * f.height > window->width * window->height))
                    window = f;
            return window.has_value() && samplesMenuTitles(*client_).size() >= 4;
        };
        if (!waitFor(found, 60)) return std::nullopt;
        return window;
    }
    // File > Merge Print... (the eleventh item of the second menu), then the
    // save sheet takes the name typed and Return.
    void mergePrint(const char* name) {
        auto titles = samplesMenuTitles(*client_);
        ASSERT_GE(titles.size(), 2u);
        client_->moveTo((titles[1].first + titles[1].second) / 2, samplesMenuBarHeight / 2);
        client_->click();
        ASSERT_TRUE(waitFor(
            [&] {
                for (const Frame& f : client_->viewableWindows())
                    if (f.y == samplesMenuBarHeight && f.x <= titles[1].first && f.x + f.width > titles[1].first)
                        return true;
                return false;
            },
            10))
            << "the File menu did not open";
        for (int i = 0; i < 11; ++i)
            client_->tap("Down");
        client_->tap("Return");
        xvfb::waitFor([] { return false; }, 2);
        for (const char* p = name; *p; ++p)
            client_->tap(std::string(1, *p));
        client_->tap("Return");
    }
    // Waits for the PDF to hold every one of `expected` (a file being
    // written reads as no PDF or as fewer lines); answers its lines.
    std::vector<std::string> printedLines(const std::vector<std::string>& expected) {
        std::vector<std::string> lines;
        auto holdsAll = [&] {
            lines.clear();
            auto found = samplesPdfsUnder(home_);
            if (found.empty()) return false;
            for (int page = 1; page <= testsupport::pdfPageCount(found.front().string()); ++page)
                for (auto& line : testsupport::pdfPageLines(found.front().string(), page)) lines.push_back(line);
            return std::all_of(expected.begin(), expected.end(), [&](const std::string& want) {
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(want) != std::string::npos; });
            });
        };
        EXPECT_TRUE(waitFor(holdsAll, 60)) << "Merge Print wrote no PDF listing every record: "
                                           << testing::PrintToString(lines);
        return lines;
    }

    xvfb::Server server_;
    std::unique_ptr<xvfb::Client> client_;
    fs::path home_;
    Program program_;
};

} // namespace

TEST_F(DataSourceSampleOnTheDisplay, TheProductSampleMergePrintsItsModelsRows) {
    ASSERT_TRUE(fs::exists(sampleFolder() / "Products.qvdoc" / "Resources" / "Shop.eomodeld" / "index.eomodeld"))
        << "the model travels inside the sample";
    std::optional<Frame> window = open("Products.qvdoc");
    ASSERT_TRUE(window) << "no document window appeared";
    mergePrint("products");
    printedLines({"Atlas", "Fountain pen", "Ink, blue", "Sketch pad", "Wall map"});
    EXPECT_TRUE(program_.quitWithoutSaving(*client_).has_value());
}

TEST_F(DataSourceSampleOnTheDisplay, ThePhotoSampleShowsItsTableAndMergePrintsEachPhoto) {
    std::optional<Frame> window = open("Photos.qvdoc");
    ASSERT_TRUE(window) << "no document window appeared";
    std::string error;
    std::string shot = std::getenv("QUIVERA_PHOTO_SAMPLE_SHOT") ? std::getenv("QUIVERA_PHOTO_SAMPLE_SHOT")
                                                                : (home_ / "photo-sample.png").string();
    xvfb::waitFor([] { return false; }, 2);
    EXPECT_TRUE(client_->saveScreenshot(shot, 0, 0, samplesScreenWidth, samplesScreenHeight, &error)) << error;
    mergePrint("photos");
    printedLines({"Photo 1", "Photo 2", "Photo 3", "Photo 4"});
    EXPECT_TRUE(program_.quitWithoutSaving(*client_).has_value());
}
