// The data-source samples in the real program on a private X server: the
// product list over a database model kept in the document and the photo list
// over a small photo library each open in their window, and File > Merge
// Print..., chosen from the menu bar as a person does, writes a PDF whose
// table lists every record.
#include "SampleDocumentOnDisplay.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

std::vector<fs::path> samplesPdfsUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".pdf") found.push_back(it->path());
    return found;
}

class DataSourceSampleOnTheDisplay : public testing::Test {
protected:
    // Opens the sample copied into a fresh home; answers the document window.
    std::optional<Frame> open(const std::string& sample, const std::function<void(const fs::path&)>& prepare = {}) {
        std::string error;
        if (!server_.start(screenWidth, screenHeight, &error)) {
            ADD_FAILURE() << error;
            return std::nullopt;
        }
        client_ = std::make_unique<xvfb::Client>(server_.name());
        // Named after the process: an earlier test of this run may have left
        // its PDF there, which would read as this test's.
        home_ = freshHome("quivera-data-sample-" + fs::path(sample).stem().string() + "-");
        fs::remove_all(home_);
        if (!startOnSample(program_, server_.name(), home_, sample, prepare)) return std::nullopt;
        return waitForSampleWindow(*client_);
    }
    void mergePrint(const char* name) {
        ASSERT_TRUE(chooseMergePrint(*client_, program_.views(), name)) << "File > Merge Print... showed no save sheet";
    }
    // Whether the window titled `title` has the keyboard within `seconds`.
    bool keyWindowIs(const std::string& title, double seconds = 20) {
        return program_.views().waitForKeyWindow(title, seconds).has_value();
    }
    // Whether a window other than the document `title` has the keyboard within `seconds`.
    bool keyWindowIsNot(const std::string& title, double seconds = 20) {
        return program_.views().waitUntil(
            [&](const std::vector<published_views::Window>& windows) {
                return std::any_of(windows.begin(), windows.end(),
                                   [&](const published_views::Window& w) { return w.key && w.title != title; });
            },
            seconds);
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

    // The alert a failed print shows: a window of its own, wider and taller
    // than the progress panel and smaller than the document window.
    std::optional<Frame> failureAlert() {
        for (const Frame& f : client_->viewableWindows())
            if (f.width >= 360 && f.width < 700 && f.height >= 120 && f.height < 400) return f;
        return std::nullopt;
    }

    xvfb::Server server_;
    std::unique_ptr<xvfb::Client> client_;
    fs::path home_;
    Program program_;
};

TEST_F(DataSourceSampleOnTheDisplay, TheProductSampleMergePrintsItsModelsRows) {
    ASSERT_TRUE(fs::exists(sampleDocumentsFolder() / "Products.qvdoc" / "Resources" / "Shop.eomodeld" / "index.eomodeld"))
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
    EXPECT_TRUE(program_.views().waitForControl("Photos.qvdoc", "ZNRPageEditorView")) << "no page shows";
    EXPECT_TRUE(client_->saveScreenshot(shot, 0, 0, screenWidth, screenHeight, &error)) << error;
    mergePrint("photos");
    printedLines({"Photo 1", "Photo 2", "Photo 3", "Photo 4"});
    EXPECT_TRUE(program_.quitWithoutSaving(*client_).has_value());
}

// The sample names its library by the full path of the folder inside the
// sample the program was built with; the copy's archive is pointed at a
// folder in the home instead, a path of the same length written over it.
// Answers that folder, which does not exist yet.
fs::path samplesRebindLibraryIntoHome(const fs::path& document, const fs::path& home) {
    const std::string present = (sampleDocumentsFolder() / "Photos.qvdoc" / "Resources" / "Photo Library").string();
    const std::string moved = "~/" + std::string(present.size() - 2, 'L');
    const fs::path archive = document / "Contents.archive";
    std::string bytes;
    {
        std::ifstream in(archive, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t replaced = 0;
    for (std::size_t at = bytes.find(present); at != std::string::npos; at = bytes.find(present, at + 1), ++replaced)
        bytes.replace(at, present.size(), moved);
    EXPECT_GT(replaced, 0u) << "the sample does not name its library by " << present;
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    return home / moved.substr(2);
}

// A merge print over a photo library that is gone, or whose folder holds no
// readable library, ends in an alert saying so, which Return and then
// Escape close; no PDF is left and the next merge is answered the same way.
class MergeOfAnUnreadableLibrary : public DataSourceSampleOnTheDisplay {
protected:
    void mergeEndsInAnAlert(const char* library, bool folderPresent) {
        std::optional<Frame> window = open("Photos.qvdoc", [&](const fs::path& document) {
            fs::path folder = samplesRebindLibraryIntoHome(document, home_);
            if (!folderPresent) return;
            fs::create_directories(folder);
            std::ofstream(folder / "AlbumData.xml") << "<plist><dict><key>Ma";
        });
        ASSERT_TRUE(window) << "no document window appeared";
        for (const char* dismiss : {"Return", "Escape"}) {
            SCOPED_TRACE(dismiss);
            ASSERT_TRUE(keyWindowIs("Photos.qvdoc")) << "the document does not have the keyboard";
            mergePrint("photos");
            std::optional<Frame> alert;
            ASSERT_TRUE(waitFor([&] { return (alert = failureAlert()).has_value(); }, 30))
                << "the failed merge showed no alert";
            // The alert takes the keys once the program has made it the key window.
            ASSERT_TRUE(keyWindowIsNot("Photos.qvdoc")) << "the alert did not take the keyboard";
            if (const char* shots = std::getenv("QUIVERA_MERGE_FAILURE_SHOTS")) {
                std::string error;
                alert = failureAlert();
                ASSERT_TRUE(alert);
                EXPECT_TRUE(client_->saveScreenshot(
                    (fs::path(shots) / (std::string(library) + "-" + dismiss + ".png")).string(), alert->x, alert->y,
                    alert->width, alert->height, &error))
                    << error;
            }
            EXPECT_TRUE(samplesPdfsUnder(home_).empty()) << "the failed merge left a PDF behind";
            client_->tap(dismiss);
            EXPECT_TRUE(waitFor([&] { return !failureAlert().has_value(); }, 10)) << dismiss << " left the alert up";
        }
        EXPECT_TRUE(program_.quitWithoutSaving(*client_).has_value()) << "the program did not quit";
    }
};

TEST_F(MergeOfAnUnreadableLibrary, ADeletedLibraryEndsTheMergeInAnAlert) { mergeEndsInAnAlert("deleted", false); }

TEST_F(MergeOfAnUnreadableLibrary, ADamagedLibraryEndsTheMergeInAnAlert) { mergeEndsInAnAlert("damaged", true); }

} // namespace
