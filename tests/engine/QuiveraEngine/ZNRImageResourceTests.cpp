/*
 * Checks image and PDF resources end to end: loading by reference or from held bytes, archiving,
 * undo, pasteboard, ordering, path changes and printing. The fixture paints a tiny PNG into a
 * folder named after the running test and removes it afterwards, so tests may rename, delete or
 * overwrite the file. PDF input is built in memory, including pages whose drawing would take far
 * too long. Tests that lower the PDF time limit change a setting of the class, not of one picture,
 * and put it back through a guard object on leaving.
 */
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/printing/ZNRDocumentPrinting.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/resources/ZNRPDFPicture.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <zlib.h>

namespace {

// A folder of image files for one test: a 4 x 3 red PNG, a damaged one.
class ImageFiles : public ::testing::Test {
protected:
    // The folder carries the test's name, so two tests of this fixture do not share files. The PNG
    // is really drawn and encoded rather than stored, which is why later checks can expect a size
    // of exactly 4 x 3.
    void SetUp() override {
        folder_ = ns::temporaryDirectory() + "/image-resources-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_);
        auto context = ns::GraphicsContext::contextWithPixelSize(4, 3);
        // The fill calls take no context argument and draw into the current one, so the context is
        // made current before the colour is set.
        ns::GraphicsContext::setCurrentContext(context.get());
        ns::Color::redColor()->setFill();
        ns::RectFill(ns::MakeRect(0, 0, 4, 3));
        write(png(), context->bitmapImageRep()->representationUsingType(ns::PNGFileType)->view());
        // The bytes start with a correct PNG signature and go wrong only after it, so a reader
        // that looks at the signature alone would accept them.
        write(damaged(), "\x89PNG\r\n\x1a\nthis is not the rest of a PNG");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    static void write(const std::string& path, std::string_view bytes) {
        // The stream is a temporary and is closed at the end of this statement, so the bytes are
        // on disk before the caller opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string png() const { return folder_ + "/red.png"; }
    std::string damaged() const { return folder_ + "/damaged.png"; }
    // SetUp creates no file under this name. It also serves as the place to move red.png to when a
    // test needs it gone for a while.
    std::string missing() const { return folder_ + "/missing.png"; }

    std::string folder_;
};

// What a resource asks of its document: the undo manager, by name.
class UndoingDocument : public ns::Object {
    // The method is registered with the runtime as well as declared, because a resource looks it
    // up by name and has no knowledge of this C++ type.
    NS_OBJECT(UndoingDocument, ns::Object)
    static void describeClass(ns::ClassBuilder<UndoingDocument>& b) { NS_METHODS(b, undoManager); }
    ns::UndoManager* undoManager() const { return undo_.get(); }

private:
    ns::Ref<ns::UndoManager> undo_ = ns::make<ns::UndoManager>();
};

// The cast makes the result null for anything but an image resource, so a plain ZNRResource cannot
// go through this helper; the path test spells out its own round trip for that reason.
ns::Ref<ZNRImageResource> keyedRoundTrip(ZNRImageResource* resource) {
    return ns::dynamicCast<ZNRImageResource>(
        ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(resource).get()));
}

// A one-page PDF document of 200 x 200 points: its page's content (with the
// entries its stream dictionary adds, such as a filter), and form objects
// (numbered from 5) that the content and each other may draw.
std::string pdfDocument(const std::string& content, const std::vector<std::string>& forms = {},
                        const std::string& contentDictionary = "") {
    // An object's number is its position in this list plus one: 1 the catalog, 2 the page tree, 3
    // the page, 4 its content, 5 onward the forms. References written out as text, such as 4 0 R,
    // depend on this order. Without forms, /F names an object that is not there, so the content
    // must not draw it.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
                                        " /Resources << /XObject << /F 5 0 R >> >> >>"};
    auto stream = [](const std::string& dictionary, const std::string& data) {
        // Length counts the data alone; the newline before endstream is not part of it. For
        // deflated content it is therefore the compressed size.
        return "<< /Length " + std::to_string(data.size()) + " " + dictionary + " >>\nstream\n" + data +
               "\nendstream";
    };
    objects.push_back(stream(contentDictionary, content));
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // Form i is object i + 5, so the next one is i + 6: forms[0] is object 5 and its /F means
        // object 6. Each form has its own resources, which lets the same name /F lead one level
        // deeper every time. The last form gets none and has to draw something itself.
        std::string next = i + 1 < forms.size()
                               ? "/Resources << /XObject << /F " + std::to_string(i + 6) + " 0 R >> >>"
                               : "";
        objects.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] " + next, forms[i]));
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, since the cross-reference table must
        // point at the first byte of "N 0 obj".
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = pdf.size();
    // The count is one more than the objects because entry 0, the head of the free list, is part
    // of the table. Five objects give "0 6", and the trailer's Size follows the same rule.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space,
        // the letter, a space and the newline. Readers find entry n by multiplication, so the
        // space before the newline must stay.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// `copies` of `text`, deflated as a PDF stream's FlateDecode filter reads it.
std::string deflated(const std::string& text, std::size_t copies) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return {};
    std::string block;
    while (block.size() < (1u << 20))
        block += text;
    std::string out;
    char buffer[1 << 16];
    for (std::size_t done = 0; done < copies; done += block.size() / text.size()) {
        // Z_FINISH may go only with the final block, because it closes the stream. With 58255
        // copies a block, the hundredth starts at 5767245 and reaches 5825500, the first total not
        // below the 5825422 asked for.
        bool last = done + block.size() / text.size() >= copies;
        // zlib advances next_in as it reads, so the pointer and the count are set anew for each
        // pass over the same block.
        stream.next_in = reinterpret_cast<Bytef*>(block.data());
        stream.avail_in = static_cast<uInt>(block.size());
        // A completely filled buffer means that zlib may hold more output, so deflate is called
        // again until it leaves room. Stopping after one call could lose data or, on the last
        // block, the end of the stream.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

NS_DEFINE_CLASS(UndoingDocument)

// Drawing a PDF page costs what its file decides: forms that each draw the
// next four times, or a stream that inflates several hundredfold, make a few
// kilobytes that never finish. The first drawing is bounded; a page beyond
// the bound is refused with the reason.
TEST(ZNRPDFPicture, APageThatCannotBeDrawnWithinTheBoundIsRefused) {
    ZNRPDFPicture::setRenderingTimeLimit(1);
    // A failed ASSERT returns from the test at once. The destructor runs on that path too, so
    // later tests do not inherit the limit of one second.
    struct Restore {
        ~Restore() { ZNRPDFPicture::setRenderingTimeLimit(10); }
    } restore;
    std::string error;
    // An ordinary page comes first, to show that the short limit does not refuse everything. The
    // string and the data object are temporaries that last until the whole call has returned.
    auto red = ZNRPDFPicture::pictureWithData(
        ns::Data::with(std::string_view(pdfDocument("1 0 0 rg 0 0 200 200 re f"))).get(), &error);
    ASSERT_TRUE(red) << error;
    const ns::BitmapImageRep* rep = red->bitmapImage()->bestRepresentation();
    ASSERT_TRUE(rep);
    std::uint8_t pixel[4];
    // The content fills the whole page, so a point well inside it must be opaque red. This proves
    // that the page was painted, not merely parsed.
    rep->getRGBA(100, 100, pixel);
    EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));

    // Forms that each draw the next four times, thirty deep (a few
    // kilobytes); strokes that inflate to 100 MB.
    std::vector<std::string> forms(30, "/F Do /F Do /F Do /F Do");
    forms.back() = "0 0 10 10 re f";
    const std::string stroke = "0 0 m 200 200 l S\n";
    struct Bomb {
        const char* name;
        std::string pdf;
    };
    const Bomb bombs[] = {
        {"forms.pdf", pdfDocument("/F Do", forms)},
        {"strokes.pdf", pdfDocument(deflated(stroke, (100u << 20) / stroke.size()), {}, "/Filter /FlateDecode")},
    };
    for (const Bomb& bomb : bombs) {
        auto started = std::chrono::steady_clock::now();
        ns::Ref<ns::Data> data = ns::Data::with(std::string_view(bomb.pdf));
        EXPECT_FALSE(ZNRPDFPicture::pictureWithData(data.get(), &error)) << bomb.name;
        // The figure in the message is the limit set at the top of this test; changing one means
        // changing the other.
        EXPECT_NE(error.find("took more than 1 seconds"), std::string::npos) << error;
        // The margin is far above the limit of one second so that a slow machine does not fail the
        // test, while a drawing that never stops still would.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << bomb.name;
        // The same bytes go through the resource class as well, whose error must add the
        // resource's name; the picture itself is given only data and has no name to report.
        EXPECT_FALSE(ZNRImageResource::imageResourceWithData(bomb.name, data.get(), &error));
        EXPECT_NE(error.find(bomb.name), std::string::npos) << error;
    }
}

TEST_F(ImageFiles, AReferencedImageLoadsFromItsFileOnDemand) {
    std::string error;
    // Creating a reference reports an unusable file at once, as the test for missing and damaged
    // files shows, yet the resource still counts as not loaded.
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false, &error);
    ASSERT_TRUE(resource) << error;
    EXPECT_EQ(resource->resourceName(), "red.png");
    EXPECT_EQ(resource->resourcePath(), png());
    EXPECT_FALSE(resource->isLocal());
    EXPECT_FALSE(resource->localData());
    EXPECT_FALSE(resource->isLoaded());
    // Asking for the size does not load the image: it is zero here and becomes 4 x 3 only after
    // image() has been called.
    EXPECT_EQ(resource->originalImageSize(), (ns::Size{}));
    ASSERT_TRUE(resource->image());
    EXPECT_TRUE(resource->isLoaded());
    EXPECT_EQ(resource->originalImageSize(), (ns::Size{4, 3}));
    EXPECT_EQ(resource->imageThumbnail()->size(), (ns::Size{4, 3}));

    // The file goes away: the loaded image stays until reloaded, then the
    // failure names the file; the file's return brings it back.
    std::filesystem::rename(png(), missing());
    // After a failed reload the old image is gone too, so image() gives null rather than a stale
    // picture.
    EXPECT_FALSE(resource->reload());
    EXPECT_TRUE(resource->loadAttemptFailed());
    EXPECT_NE(resource->loadError().find("red.png"), std::string::npos);
    EXPECT_FALSE(resource->image());
    std::filesystem::rename(missing(), png());
    EXPECT_FALSE(resource->load()); // a failed attempt waits for reload
    EXPECT_TRUE(resource->reload());
    // A successful reload also clears the earlier error text.
    EXPECT_EQ(resource->loadError(), "");
}

TEST_F(ImageFiles, ALocalImageKeepsItsBytesThroughArchivesWithoutTheFile) {
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), true);
    ASSERT_TRUE(resource);
    EXPECT_TRUE(resource->isLocal());
    EXPECT_EQ(resource->resourcePath(), "");
    // A local resource has no path of its own but remembers where it came from; makeReferenced
    // depends on that remembered path.
    EXPECT_EQ(resource->lastResourcePath(), png());
    // With the file gone before archiving, the copies can only get their image from bytes carried
    // in the archive.
    std::filesystem::remove(png());

    auto keyed = keyedRoundTrip(resource.get());
    // The keyed and the sequential archive are separate formats, so a field added to one must be
    // added to the other for both copies to pass.
    auto sequential = ns::dynamicCast<ZNRImageResource>(
        ns::Unarchiver::unarchiveObjectWithData(ns::Archiver::archivedDataWithRootObject(resource.get()).get()));
    for (ZNRImageResource* copy : {keyed.get(), sequential.get()}) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->resourceName(), "red.png");
        EXPECT_TRUE(copy->isLocal());
        EXPECT_EQ(copy->lastResourcePath(), png());
        ASSERT_TRUE(copy->image());
        EXPECT_EQ(copy->originalImageSize(), (ns::Size{4, 3}));
    }
    // Referencing again needs the original file.
    std::string error;
    EXPECT_FALSE(resource->makeReferenced(&error));
    // The failed switch leaves the resource local, so its only remaining bytes are not given up.
    EXPECT_TRUE(resource->isLocal());
    EXPECT_NE(error.find("could not be read"), std::string::npos);
}

TEST_F(ImageFiles, MissingAndDamagedFilesGiveAClearErrorAndNoResource) {
    struct Case {
        std::string path;
        const char* says;
    };
    // The folder exists but cannot be read as a file, and the empty path names nothing; both must
    // give the same message as a file that is absent.
    const Case cases[] = {{missing(), "could not be read"}, {damaged(), "damaged"}, {folder_, "could not be read"}, {"", "could not be read"}};
    for (const Case& c : cases) {
        // Both ways of creating a resource must refuse these paths with the same wording, though
        // only a local one keeps the bytes.
        for (bool local : {false, true}) {
            std::string error;
            EXPECT_FALSE(ZNRImageResource::imageResourceWithFilename(c.path, local, &error)) << c.path;
            EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        }
    }
    // Pasted bytes that are no image.
    EXPECT_FALSE(ZNRImageResource::imageResourceWithData("paste.png", nullptr));
    std::string error;
    // These bytes begin like a GIF and stop right after the signature. There is no path to blame,
    // so the error has to use the name passed in.
    EXPECT_FALSE(ZNRImageResource::imageResourceWithData("paste.png", ns::Data::with(std::string_view("GIF89a?")).get(), &error));
    EXPECT_NE(error.find("paste.png"), std::string::npos);
}

TEST_F(ImageFiles, LocalityCanBeSwitchedAndTheClassSideAnswersByName) {
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false);
    ASSERT_TRUE(resource->makeLocal());
    EXPECT_TRUE(resource->isLocal());
    EXPECT_TRUE(resource->localData());
    // Going back to a reference restores the path and drops the held bytes, so a resource does not
    // keep both.
    ASSERT_TRUE(resource->makeReferenced());
    EXPECT_EQ(resource->resourcePath(), png());
    EXPECT_FALSE(resource->localData());

    // The class object is asked by selector, the way code that only holds a class from
    // resourceClasses() can ask it.
    auto key = ZNRImageResource::classObject()->performSelector(ns::SEL("resourceTypeKey"));
    EXPECT_EQ(key->description(), "ZNRImageResource");
    auto classes = ZNRResource::resourceClasses();
    EXPECT_NE(std::find(classes.begin(), classes.end(), ZNRImageResource::classObject()), classes.end());
    auto* meta = ns::metaclassCast<ZNRResource>(ZNRImageResource::classObject());
    EXPECT_TRUE(meta->allowsMultiple());
    EXPECT_EQ(meta->resourceFileTypes().front(), "png");
    EXPECT_FALSE(ZNRImageResource::classObject()->performSelector(ns::SEL("resourceEditorClassName")));

    auto other = ZNRImageResource::imageResourceWithFilename(png(), false);
    other->setName("Blue.png");
    // The comparison uses the name just set, not the file name, which is red.png for both
    // resources.
    EXPECT_EQ(other->compare(resource.get()), -1); // "Blue" before "red", ignoring case
    EXPECT_EQ(resource->compare(other.get()), 1);

    ns::Pasteboard* board = ns::Pasteboard::pasteboardWithUniqueName();
    board->declareTypes({}, nullptr);
    ASSERT_TRUE(ZNRWriteImageResourceToPasteboard(resource.get(), board));
    auto pasted = ZNRImageResourceFromPasteboard(board);
    ASSERT_TRUE(pasted);
    // The resource was a reference when it was written, and the pasted one points to the same
    // file.
    EXPECT_EQ(pasted->resourcePath(), png());
    board->releaseGlobally();
}

TEST_F(ImageFiles, LocalityAndPathChangesAreUndoableThroughTheDocument) {
    auto document = ns::make<UndoingDocument>();
    ns::UndoManager* undo = document->undoManager();
    // Groups are opened and closed by hand here, so each undo() below reverses exactly the change
    // enclosed in one group.
    undo->setGroupsByEvent(false);
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false);
    // Without a document the resource has no undo manager to register its changes with, so this
    // must come before the first change.
    resource->setDocument(document.get());

    undo->beginUndoGrouping();
    ASSERT_TRUE(resource->makeLocal());
    undo->endUndoGrouping();
    EXPECT_TRUE(resource->isLocal());
    EXPECT_EQ(resource->lastResourcePath(), png());
    // A local resource resolves to this directory plus its file name. Only the path is computed:
    // the directory does not exist on disk.
    resource->setResourceDocumentDirectory("/package/Resources");
    EXPECT_EQ(resource->resolvedResourcePath(), "/package/Resources/red.png");

    undo->undo();
    EXPECT_FALSE(resource->isLocal());
    EXPECT_FALSE(resource->localData());
    EXPECT_EQ(resource->resourcePath(), png());
    undo->redo();
    EXPECT_TRUE(resource->isLocal());
    // Redo has to bring the bytes back as well as the flag, since undo dropped them.
    EXPECT_TRUE(resource->localData());

    undo->beginUndoGrouping();
    resource->forgetOriginalPath();
    undo->endUndoGrouping();
    EXPECT_EQ(resource->lastResourcePath(), "");
    std::string error;
    // With the original path forgotten there is nothing to refer to. This failed call stands
    // between the change and its undo, and undo still restores the path.
    EXPECT_FALSE(resource->makeReferenced(&error));
    EXPECT_FALSE(error.empty());
    undo->undo();
    EXPECT_EQ(resource->lastResourcePath(), png());
}

TEST(ZNRResource, PathsRelativeToTheHomeFolderAndBack) {
    const char* home = std::getenv("QUIVERA_HOME");
    // The test needs QUIVERA_HOME to be set and not empty, because the expected paths are built
    // from it.
    ASSERT_TRUE(home && *home);
    auto resource = ns::dynamicCast<ZNRResource>(ZNRResource::classObject()->createInstance());
    resource->initWithResourceNamePathIsLocal("model", std::string(home) + "/Models/a.eomodeld", false);
    EXPECT_TRUE(resource->resourcePathIsAbsolute());
    ASSERT_TRUE(resource->canMakeResourcePathRelativeToHomeDirectory());
    resource->makeResourcePathRelativeToHomeDirectory();
    // The stored path holds the tilde, while resolvedResourcePath() expands it again. No such file
    // has to exist, as these calls work on the path text.
    EXPECT_EQ(resource->resourcePath(), "~/Models/a.eomodeld");
    EXPECT_EQ(resource->resolvedResourcePath(), std::string(home) + "/Models/a.eomodeld");
    // A path already in the short form cannot be shortened again, so the two questions give
    // opposite answers.
    EXPECT_FALSE(resource->canMakeResourcePathRelativeToHomeDirectory());
    ASSERT_TRUE(resource->canMakeResourcePathAbsolute());
    resource->makeResourcePathAbsolute();
    EXPECT_EQ(resource->resourcePath(), std::string(home) + "/Models/a.eomodeld");

    resource->setResourcePath("/elsewhere/a.eomodeld");
    EXPECT_FALSE(resource->canMakeResourcePathRelativeToHomeDirectory());
    resource->makeResourcePathRelativeToHomeDirectory(); // does nothing
    EXPECT_EQ(resource->resourcePath(), "/elsewhere/a.eomodeld");

    auto copy = ns::dynamicCast<ZNRResource>(
        ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(resource.get()).get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->resourceName(), "model");
    EXPECT_EQ(copy->resourcePath(), "/elsewhere/a.eomodeld");
}

// Editors list resources in this order: letters without their case, then
// the bytes, so that two names in different cases still have an order.
TEST(ZNRResource, NamesCompareWithoutCaseThenByTheirBytes) {
    // Each resource gets a path as well as a name, but the files need not exist for names to be
    // compared.
    auto named = [](const std::string& name) {
        auto resource = ns::dynamicCast<ZNRResource>(ZNRResource::classObject()->createInstance());
        resource->initWithResourceNamePathIsLocal(name, "/nowhere/" + name, false);
        return resource;
    };
    // The order is exact: -1, 0 or 1. "picture number A1" comes before "Picture Number a2" because
    // a1 is below a2 once folded; raw bytes would reverse them, as 'P' is below 'p'. In the
    // accented case the first byte is 0xC3, which is above 'e' (0x65) only when bytes are compared
    // as unsigned.
    const struct {
        const char *left, *right;
        int order;
    } cases[] = {
        {"Blue.png", "red.png", -1},
        {"abc", "ABD", -1},
        {"ab", "abc", -1},
        {"same", "same", 0},
        {"ABC", "abc", -1}, // equal but for case: the bytes decide
        {"_x", "Ax", -1},   // letters fold to lower case, which sorts after '_'
        {"picture number A1", "Picture Number a2", -1}, // past the first eight bytes
        {"picture number 10", "picture number 10.png", -1},
        {"\xC3\xA9t\xC3\xA9", "ete", 1}, // bytes beyond ASCII compare as they are
    };
    for (const auto& c : cases) {
        auto left = named(c.left), right = named(c.right);
        EXPECT_EQ(left->compare(right.get()), c.order) << c.left << " / " << c.right;
        // Swapping the sides must flip the sign, otherwise a sort using this comparison would have
        // no consistent order.
        EXPECT_EQ(right->compare(left.get()), -c.order) << c.right << " / " << c.left;
    }
    // A missing resource sorts before any named one.
    EXPECT_EQ(named("a")->compare(nullptr), 1);
}

// An image whose file became one beyond the bound (a referenced file
// replaced after it was placed) costs the bound once, not once per page or
// record: the document prints without it and the refusal names the image.
TEST_F(ImageFiles, PrintingGoesOnWithoutAnImageBeyondItsBoundAndNamesIt) {
    ZNRPDFPicture::setRenderingTimeLimit(1);
    struct Restore {
        ~Restore() { ZNRPDFPicture::setRenderingTimeLimit(10); }
    } restore;
    auto document = ns::make<ZNRDocument>();
    std::string error;
    // The resource is created while the file is still a good PNG, since a file beyond the bound
    // would be refused here.
    auto resource = ZNRImageResource::imageResourceWithFilename(png(), false, &error);
    ASSERT_TRUE(resource) << error;
    ASSERT_TRUE(document->addResource(resource.get()));
    document->addPage();
    // A new document already has one page, so addPage() makes two, and both show the same
    // resource.
    for (std::size_t page = 0; page < 2; ++page)
        document->pageAtIndex(page)->addGraphic(
            ZNRImageGraphic::graphicWithImageResource(resource.get()).get());
    std::vector<std::string> forms(30, "/F Do /F Do /F Do /F Do");
    forms.back() = "0 0 10 10 re f";
    // The file keeps its .png name but now holds a PDF. The time-limit message expected below
    // shows that the bytes decide how it is read.
    write(png(), pdfDocument("/F Do", forms));
    resource->unload(); // as in a document just opened

    std::vector<std::string> messages;
    auto observer = ns::make<ns::Object>();
    // The observer is tied to this document, so messages from others are not counted. The block
    // captures the local list by reference and must be removed before that list goes away.
    ns::NotificationCenter::defaultCenter()->addObserver(
        observer.get(), ZNRDocumentMessageNotification, document.get(), [&](ns::Notification* notification) {
            messages.push_back(notification->userInfo()->objectForKey(ZNRDocumentMessageKey)->description());
        });
    std::string pdf = folder_ + "/printed.pdf";
    auto started = std::chrono::steady_clock::now();
    // An image that cannot be drawn does not count as a printing failure: the result is still
    // printed.
    EXPECT_EQ(ZNRPrintDocumentToPDFFile(document.get(), pdf, &error), ZNRMergePrinter::Result::printed)
        << error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    ns::NotificationCenter::defaultCenter()->removeObserver(observer.get());
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Two pages use the image, yet one message is expected. A failed load is remembered until
    // reload(), as the on-demand test shows, so the second page has no need to try again.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("red.png"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("took more than 1 seconds"), std::string::npos) << messages[0];
}

} // namespace
