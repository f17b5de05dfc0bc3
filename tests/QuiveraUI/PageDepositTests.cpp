// What the image and text-file drops do on a page once accepted: new
// picture and text rectangles at the drop point, dropped content put into
// graphics with the undo step named, and dropped files that are damaged,
// missing or not files at all changing nothing.
#include "PageEditorFixture.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+ImageDragging.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView+TextFileDragging.h"

#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "appkit/BitmapImageRep.h"
#include "support/ScratchFolder.h"

#include <sys/stat.h>

using namespace ns;

namespace {

// Writes the dropped files into a scratch folder that lasts as long as the test, and reads back
// the graphics of the first page. The grid is off throughout, and the exact positions expected
// below are for that setting.
struct DepositFixture : PageEditorFixture {
    ScratchFolder folder;

    DepositFixture() { document->setGridEnabled(false); }

    // A PNG of the size in pixels (points at 72 dpi).
    std::string png(const std::string& name, int wide, int high) {
        // Four samples of 8 bits make 32 bits a pixel, and the row length is given as wide * 4
        // bytes, so the rows follow each other without padding. The fill below counts on that:
        // 1200 by 600 pixels are 4800 bytes a row and 2,880,000 in all.
        auto bitmap = make<BitmapImageRep>(wide, high, 8, 4, true, false, NSCalibratedRGBColorSpace, wide * 4, 32);
        std::uint8_t* pixels = bitmap->bitmapData();
        // Sets every sample to 200, the alpha too, so the picture is one even, slightly
        // transparent grey.
        std::fill(pixels, pixels + wide * high * 4, std::uint8_t(200));
        Ref<Data> data = bitmap->representationUsingType(PNGFileType);
        return folder.write(name, std::string(reinterpret_cast<const char*>(data->bytes()), data->length()));
    }
    // Returned by value, so a list kept from before a drop stays as it was and can be compared
    // with the page afterwards.
    ZNRGraphicList pageGraphics() const { return page(0)->selectedLayer()->graphics(); }
};

Size sizeOf(const Ref<ZNRGraphic>& graphic) {
    return graphic->bounds().size;
}

TEST_F(DepositFixture, ImagesDroppedOnNothingBecomePicturesFittedToThePageAndCascaded) {
    // One image too wide for the page, one that fits and one too tall, so each way of fitting is
    // met once.
    std::vector<std::string> files{png("wide.png", 1200, 600), png("small.png", 100, 50), png("tall.png", 200, 1600)};
    const Point drop{100, 500};
    ZNRPageEditorViewDepositDraggedImageFilenames(view(0), files, drop);

    // The drop selects what it placed, in the order of the files, which is why placed[i] can be
    // checked against files[i].
    ZNRGraphicList placed = view(0)->selectedGraphics();
    ASSERT_EQ(placed.size(), 3u);
    // The page held nothing before, so its graphics are exactly the new ones, in the same order.
    EXPECT_EQ(pageGraphics(), placed);
    // Held to the page less 36 points (612 x 792 here), in proportion.
    EXPECT_EQ(sizeOf(placed[0]), (Size{576, 288}));
    // An image smaller than the page keeps its size and is not enlarged.
    EXPECT_EQ(sizeOf(placed[1]), (Size{100, 50}));
    // The room is 576 by 756 points. For the tall image the height decides: 756 / 1600 is 0.4725,
    // and 200 times that is 94.5. For the wide one above the width does: 576 / 1200 is 0.48, which
    // makes 600 into 288.
    EXPECT_EQ(sizeOf(placed[2]), (Size{94.5f, 756}));
    // The cascade uses the view's own paste increment, so the test reads it instead of fixing a
    // number.
    Size step = view(0)->graphicPasteIncrement();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        auto* picture = dynamicCast<ZNRImageGraphic>(placed[i].get());
        ASSERT_NE(picture, nullptr);
        // The resource is named after the last part of the path, "wide.png" without its folder.
        EXPECT_EQ(picture->imageResource()->name(), files[i].substr(files[i].rfind('/') + 1));
        // Each hangs from its point by its top-left corner, down the page.
        const Rect box = picture->bounds();
        // The y axis points up, so the top edge is MaxY. The first picture has its corner at the
        // drop point itself, the second one increment on and the third two.
        EXPECT_EQ((Point{MinX(box), MaxY(box)}), (Point{drop.x + step.width * i, drop.y + step.height * i}));
    }
    // The paste location is the drop point, not the corner of the last picture in the cascade.
    EXPECT_EQ(view(0)->pasteLocation(), drop);
}

// Drops the same foreign resource twice. The first drop has to make a copy in this document and
// the second has to find and share it, while the other document keeps its single resource.
TEST_F(DepositFixture, AnImageOfAnotherDocumentIsCopiedInOnce) {
    Ref<ZNRDocument> other = make<ZNRDocument>();
    Ref<ZNRImageResource> theirs(other->newImageResourceWithFilename(png("logo.png", 30, 20)));
    ASSERT_NE(theirs, nullptr);
    ZNRPageEditorViewDepositDraggedImageResource(view(0), theirs.get(), {100, 100});
    ZNRPageEditorViewDepositDraggedImageResource(view(0), theirs.get(), {200, 200});
    auto ours = document->imageResources();
    ASSERT_EQ(ours.size(), 1u);
    // The pictures must not point into the other document, so the resource found here has to be a
    // different object.
    EXPECT_NE(ours.front().get(), theirs.get());
    ASSERT_EQ(pageGraphics().size(), 2u);
    for (const auto& graphic : pageGraphics())
        EXPECT_EQ(dynamicCast<ZNRImageGraphic>(graphic.get())->imageResource(), ours.front().get());
    EXPECT_EQ(other->imageResources().size(), 1u);
}

TEST_F(DepositFixture, TextFilesDroppedOnNothingTakeTheirViewSizeAndHTMLIsPassedOver) {
    // The view size in the RTF is in twips, 20 to a point, so 6000 by 4000 means 300 by 200
    // points. The HTML file stands in the middle to show that a file passed over uses up no place
    // in the cascade.
    std::vector<std::string> files{
        folder.write("sized.rtf", "{\\rtf1\\ansi\\paperw12240\\paperh15840\\vieww6000\\viewh4000 Sized text}"),
        folder.write("page.html", "<html><body><p>Web text</p></body></html>"),
        folder.write("plain.txt", "Plain text"),
    };
    const Point drop{100, 300};
    ZNRPageEditorViewDepositDraggedTextFilenames(view(0), files, drop);

    ZNRGraphicList placed = view(0)->selectedGraphics();
    // Three files give two graphics; the list is indexed below, so a wrong count must stop the
    // test here.
    ASSERT_EQ(placed.size(), 2u);
    for (const auto& graphic : placed) EXPECT_TRUE(isa<ZNRPlainRectangle>(graphic.get()));
    // Bounds start at the lower left, so hanging from y 300 with a height of 200 puts the origin
    // at y 100.
    EXPECT_EQ(placed[0]->bounds(), (Rect{{drop.x, drop.y - 200}, {300, 200}})) << "hangs from the drop point";
    EXPECT_EQ(dynamicCast<ZNRShape>(placed[0].get())->attributedString()->string(), "Sized text");
    // No size of its own: the page's (there is no key graphic), held to the page less 36 points;
    // one grid cell on.
    EXPECT_EQ(sizeOf(placed[1]).width, 576);
    // The page's proportions are kept: 792 * 576 / 612 is about 745.41. The division does not come
    // out even, hence the tolerance.
    EXPECT_NEAR(sizeOf(placed[1]).height, 792.0 * 576 / 612, 0.01);
    // The plain text was the third file but is the second graphic, so it stands one cell of 12
    // points on, at x 112 with its top at y 288.
    EXPECT_EQ(MinX(placed[1]->bounds()), drop.x + 12);
    EXPECT_FLOAT_EQ(MaxY(placed[1]->bounds()), drop.y - 12) << "one cell right and down";
    EXPECT_EQ(dynamicCast<ZNRShape>(placed[1].get())->attributedString()->string(), "Plain text");
}

// Runs each way of dropping inside an undo step of its own and compares the step's name, then
// looks at what the target graphics hold. An empty name means that the drop did nothing.
TEST_F(DepositFixture, DropsOnGraphicsNameTheStepAfterTheOneGraphicOrTheirNumber) {
    std::string image = png("photo.png", 40, 30);
    std::string text = folder.write("letter.rtf", "{\\rtf1\\ansi Dear reader}");
    std::string html = folder.write("page.htm", "<p>Web</p>");
    // Makes pictures without an image on the first page, 100 points apart, so that an image found
    // in one later must come from the drop.
    auto pictures = [&](int count) {
        ZNRGraphicList graphics;
        for (int i = 0; i < count; ++i) {
            Ref<ZNRImageGraphic> picture = make<ZNRImageGraphic>();
            picture->setBounds({{100.f + 100 * i, 100}, {50, 50}});
            page(0)->addGraphic(picture.get());
            graphics.emplace_back(picture.get());
        }
        return graphics;
    };
    // Text targets stand in a row at y 300, clear of the row of pictures at y 100.
    auto boxes = [&](int count) {
        ZNRGraphicList graphics;
        for (int i = 0; i < count; ++i) graphics.push_back(add(0, {{100.f + 100 * i, 300}, {50, 50}}));
        return graphics;
    };
    Ref<ZNRDocument> other = make<ZNRDocument>();
    Ref<ZNRImageResource> theirs(other->newImageResourceWithFilename(image));
    ASSERT_NE(theirs, nullptr);
    struct Case {
        const char* name;
        // The targets are made by a function, so each case gets fresh graphics and none carries
        // over what an earlier drop put in.
        std::function<ZNRGraphicList()> targets;
        std::function<void(const ZNRGraphicList&)> drop;
        std::string undoName; // "%@" stands for the one graphic's name
    } cases[] = {
        {"HTML on one", [&] { return boxes(1); },
         [&](const ZNRGraphicList& g) { ZNRPageEditorViewSetDraggedTextFilenames(view(0), {html}, g); }, ""},
        {"image on one", [&] { return pictures(1); },
         [&](const ZNRGraphicList& g) { ZNRPageEditorViewSetDraggedImageFilenames(view(0), {image}, g); },
         "drop image on %@"},
        {"image on two", [&] { return pictures(2); },
         [&](const ZNRGraphicList& g) { ZNRPageEditorViewSetDraggedImageFilenames(view(0), {image}, g); },
         "drop image on graphics"},
        {"image of another document on one", [&] { return pictures(1); },
         [&](const ZNRGraphicList& g) { ZNRPageEditorViewSetDraggedImageResource(view(0), theirs.get(), g); },
         "drop image on %@"},
        {"one image on nothing", [] { return ZNRGraphicList{}; },
         [&](const ZNRGraphicList&) { ZNRPageEditorViewDepositDraggedImageFilenames(view(0), {image}, {100, 500}); },
         "drop image"},
        {"two images on nothing", [] { return ZNRGraphicList{}; },
         [&](const ZNRGraphicList&) { ZNRPageEditorViewDepositDraggedImageFilenames(view(0), {image, image}, {100, 500}); },
         "drop images"},
        {"text on one", [&] { return boxes(1); },
         [&](const ZNRGraphicList& g) { ZNRPageEditorViewSetDraggedTextFilenames(view(0), {text}, g); },
         "drop text file on %@"},
        {"text on two", [&] { return boxes(2); },
         [&](const ZNRGraphicList& g) { ZNRPageEditorViewSetDraggedTextFilenames(view(0), {text}, g); },
         "drop text file on graphics"},
    };
    for (const Case& c : cases) {
        // The targets have to be on the page before the step is opened, or adding them would
        // belong to the step whose name is checked.
        ZNRGraphicList targets = c.targets();
        openStep();
        c.drop(targets);
        std::string expected = c.undoName;
        // Only names with the placeholder look at the first target. The cases that drop on nothing
        // have an empty list, where front() would not be allowed.
        if (auto at = expected.find("%@"); at != std::string::npos)
            expected.replace(at, 2, targets.front()->localizedNameForUndo());
        EXPECT_EQ(closeStep(), expected) << c.name;
        // For drops on nothing the list is empty and this loop has no turns, so there the step's
        // name is the whole check.
        for (const auto& graphic : targets) {
            if (auto* picture = dynamicCast<ZNRImageGraphic>(graphic.get())) {
                ASSERT_NE(picture->imageResource(), nullptr) << c.name;
                // Searching backwards from position 0 can match only at the start, so this asks
                // for a prefix; a name with something added after "photo.png" passes too.
                EXPECT_EQ(picture->imageResource()->name().rfind("photo.png", 0), 0u) << c.name;
            } else {
                // This text hides the path of the same name outside the loop. A shape without text
                // gives null, which counts as the empty string.
                AttributedString* text = dynamicCast<ZNRShape>(graphic.get())->attributedString();
                // The HTML case expects no name, and by the same sign no text in its box.
                EXPECT_EQ(text ? text->string() : "", expected.empty() ? "" : "Dear reader") << c.name;
            }
        }
    }
}

TEST_F(DepositFixture, DamagedOrStrangeDroppedFilesChangeNothing) {
    std::string good = png("good.png", 64, 64);
    std::string goodBytes;
    {
        // Keeps the bytes of a sound PNG, from which the damaged ones are cut.
        std::ifstream in(good, std::ios::binary);
        goodBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string pipe = folder.path() + "/pipe.rtf";
    // Opening a named pipe for reading normally waits until somebody writes to it. Nobody does
    // here, so a drop that simply opened the file would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string imagePipe = folder.path() + "/pipe.png";
    ASSERT_EQ(mkfifo(imagePipe.c_str(), 0600), 0);
    std::string hugeText = folder.write("huge.rtf", "{\\rtf1 ");
    // Growing the file adds zero bytes, here up to 300 MiB after a proper RTF opening, so the drop
    // has its size to contend with.
    std::filesystem::resize_file(hugeText, std::uintmax_t(300) << 20);
    std::string hugeImage = folder.write("huge.png", goodBytes);
    // The file begins with a complete PNG and is then stretched to 1100 MiB, so its first bytes
    // alone give no reason to turn it down.
    std::filesystem::resize_file(hugeImage, std::uintmax_t(1100) << 20);
    // Directories with the right extensions, which a look at the name alone would take for files.
    std::filesystem::create_directories(folder.path() + "/folder.png");
    std::filesystem::create_directories(folder.path() + "/folder.rtf");
    // The order matters: the last drop of the test picks the folder and the noise by their
    // positions, 1 and 5. The 33 bytes of the header-only file are the PNG signature of 8 and the
    // first chunk of 25, so it states a size but has no pixels.
    const std::vector<std::string> images{
        folder.path() + "/missing.png",
        folder.path() + "/folder.png",
        imagePipe,
        hugeImage,
        folder.write("empty.png", ""),
        folder.write("noise.png", std::string(4096, '\x9c')),
        folder.write("truncated.png", goodBytes.substr(0, goodBytes.size() / 2)),
        folder.write("header-only.png", goodBytes.substr(0, 33)),
    };
    // The literal is split after \x7f because the E that follows is a hex digit and would be read
    // into the escape. The length of 8 is given because the string would otherwise end at its
    // first zero byte.
    const std::vector<std::string> texts{
        folder.path() + "/missing.rtf",
        folder.path() + "/folder.rtf",
        pipe,
        hugeText,
        folder.write("binary.txt", std::string("\x7f" "ELF\0\0\0\x02", 8) + std::string(64, '\0')),
    };
    Ref<ZNRGraphic> box = add(0, {{100, 100}, {50, 50}});
    Ref<ZNRImageGraphic> picture = make<ZNRImageGraphic>();
    picture->setBounds({{300, 100}, {50, 50}});
    page(0)->addGraphic(picture.get());
    const ZNRGraphicList before = pageGraphics();
    // The box is selected beforehand, so a drop that cleared or replaced the selection would show.
    view(0)->setSelectedGraphics({box});

    // Compares with the state taken once before the first file, so a change left by any file also
    // shows in the checks after it.
    auto check = [&](const std::string& file, const char* drop) {
        EXPECT_EQ(pageGraphics(), before) << drop << " " << file;
        EXPECT_EQ(view(0)->selectedGraphics(), ZNRGraphicList{box}) << drop << " " << file;
        EXPECT_TRUE(document->imageResources().empty()) << drop << " " << file;
        EXPECT_EQ(picture->imageResource(), nullptr) << drop << " " << file;
        EXPECT_EQ(dynamicCast<ZNRShape>(box.get())->attributedString(), nullptr) << drop << " " << file;
    };
    for (const std::string& file : images) {
        openStep();
        ZNRPageEditorViewDepositDraggedImageFilenames(view(0), {file}, {200, 400});
        // Both ways of dropping, on the bare page and on a graphic, share one step; its empty name
        // speaks for the two together.
        ZNRPageEditorViewSetDraggedImageFilenames(view(0), {file}, {Ref<ZNRGraphic>(picture.get())});
        EXPECT_EQ(closeStep(), "") << file;
        check(file, "image");
    }
    for (const std::string& file : texts) {
        openStep();
        ZNRPageEditorViewDepositDraggedTextFilenames(view(0), {file}, {200, 400});
        // The box is also the selected graphic, and it must come out with no attributed string at
        // all, not just an empty one.
        ZNRPageEditorViewSetDraggedTextFilenames(view(0), {file}, {box});
        EXPECT_EQ(closeStep(), "") << file;
        check(file, "text");
    }
    // A good file among them still lands.
    ZNRPageEditorViewDepositDraggedImageFilenames(view(0), {images[1], good, images[5]}, {200, 400});
    EXPECT_EQ(view(0)->selectedGraphics().size(), 1u);
}

} // namespace
