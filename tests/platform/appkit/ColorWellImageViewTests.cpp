// Colour wells and image views through the scripted user: activation by
// click, colours and images dropped on them, a colour dragged out of a well.
#include "ImageFiles.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Image.h"
#include "appkit/ImageView.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "support/ActionRecorder.h"
#include "support/AppHarness.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Shared stage for the tests: one window and one recorder that counts "changed:" messages. The
// harness is declared first because the window's initialiser calls it, and members are built in
// declaration order.
struct WellFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    ns::Ref<ActionRecorder> target = ActionRecorder::answering({"changed:"});

    template <class T>
    ns::Ref<T> place(ns::Rect frame) {
        // Each view is added to the window and wired to the shared recorder, so "changed:" counts
        // cover every view the test has placed.
        auto view = ns::make<T>(frame);
        window->contentView()->addSubview(view.get());
        view->setTarget(target.get());
        view->setAction(ns::SEL("changed:"));
        return view;
    }

    // Drops what `fill` puts on the drag pasteboard at `point` of the window.
    ns::DragOperation drop(ns::Point point, const std::function<void(ns::Pasteboard*)>& fill) {
        ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
        fill(pasteboard);
        // Stays at none unless the callback runs and its drop is accepted, so a refused drop and
        // one that never took place read the same.
        ns::DragOperation done = ns::DragOperationNone;
        // The callback has to be installed before the session runs, as it is what moves the drag
        // to `point` and releases it there.
        harness.duringDrags([&](ns::DragSession* session) {
            session->moveTo(window.get(), point);
            done = session->drop();
        });
        ns::DragSession::run(ns::make<ns::Image>(ns::Size{8, 8}).get(), window.get(), {290, 190}, nullptr, pasteboard,
                             nullptr, true);
        // The callback captures this call's locals by reference, so it must be removed before they
        // go out of scope.
        harness.duringDrags(nullptr);
        return done;
    }
};

TEST_F(WellFixture, ClicksActivateWellsExclusivelyUnlessShiftIsDown) {
    auto a = place<ns::ColorWell>(ns::MakeRect(10, 10, 40, 30));
    auto b = place<ns::ColorWell>(ns::MakeRect(60, 10, 40, 30));
    std::vector<ns::ColorWell*> shown;
    // The hook captures `shown` by reference and outlives this scope unless removed, which is why
    // the test ends by setting it to null.
    ns::ColorWell::setColorPanelHook([&](ns::ColorWell* well) { shown.push_back(well); });

    harness.click(window.get(), {20, 20});
    EXPECT_TRUE(a->isActive());
    harness.click(window.get(), {70, 20});
    EXPECT_FALSE(a->isActive());
    EXPECT_TRUE(b->isActive());
    harness.click(window.get(), {20, 20}, ns::ShiftKeyMask);
    EXPECT_TRUE(a->isActive());
    EXPECT_TRUE(b->isActive());
    EXPECT_EQ(ns::ColorWell::activeColorWells().size(), 2u);
    // The hook fires once per activation, in order: a, then b, then a again by the shift-click.
    // Deactivating a through the click on b adds no entry.
    EXPECT_EQ(shown, (std::vector<ns::ColorWell*>{a.get(), b.get(), a.get()}));

    // A click on an active well deactivates it; a borderless well does not activate.
    harness.click(window.get(), {70, 20});
    EXPECT_FALSE(b->isActive());
    b->setBordered(false);
    harness.click(window.get(), {70, 20});
    EXPECT_FALSE(b->isActive());
    // A well that goes away leaves the active list.
    a = nullptr;
    // The superview still holds the well after `a` is cleared, so it has to be removed there as
    // well before it can go away. It was placed first, hence index 0.
    window->contentView()->subviewsCopy()[0]->removeFromSuperview();
    EXPECT_TRUE(ns::ColorWell::activeColorWells().empty());
    ns::ColorWell::setColorPanelHook(nullptr);
}

TEST_F(WellFixture, ColourDropsAndTakeColorFromKeepTheColourObject) {
    auto well = place<ns::ColorWell>(ns::MakeRect(10, 10, 40, 30));
    auto red = ns::Color::colorWithCalibratedRed(1, 0, 0, 1);
    EXPECT_EQ(drop({20, 20},
                   [&](ns::Pasteboard* pb) {
                       pb->declareTypes({ns::NSColorPboardType}, nullptr);
                       ns::ColorWriteToPasteboard(red.get(), pb);
                   }),
              ns::DragOperationCopy);
    // The colour travelled through the pasteboard as data, so it is compared by value and not by
    // pointer.
    EXPECT_TRUE(well->color()->isEqual(red.get()));
    EXPECT_EQ(target->count("changed:"), 1u);

    // Text is refused, and a disabled well takes nothing.
    EXPECT_EQ(drop({20, 20}, [](ns::Pasteboard* pb) { pb->declareTypes({ns::NSStringPboardType}, nullptr); }),
              ns::DragOperationNone);
    well->setEnabled(false);
    EXPECT_EQ(drop({20, 20},
                   [&](ns::Pasteboard* pb) {
                       pb->declareTypes({ns::NSColorPboardType}, nullptr);
                       ns::ColorWriteToPasteboard(ns::Color::blueColor().get(), pb);
                   }),
              ns::DragOperationNone);
    // The refused drops must leave both the colour and the action count alone: still red, still
    // one message from the first drop.
    EXPECT_TRUE(well->color()->isEqual(red.get()));
    EXPECT_EQ(target->count("changed:"), 1u);

    auto other = place<ns::ColorWell>(ns::MakeRect(60, 10, 40, 30));
    auto green = ns::Color::greenColor();
    other->setColor(green.get());
    well->takeColorFrom(other.get());
    // Compared by pointer: taking a colour from another well shares the very same object, unlike a
    // drop.
    EXPECT_EQ(well->color(), green.get());
}

TEST_F(WellFixture, DraggingOutOfAWellCarriesItsColourToAnother) {
    auto from = place<ns::ColorWell>(ns::MakeRect(10, 10, 40, 30));
    auto to = place<ns::ColorWell>(ns::MakeRect(200, 10, 40, 30));
    from->setColor(ns::Color::orangeColor().get());
    ns::DragOperation done = ns::DragOperationNone;
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), {25, 20}); // over its own source: refused
        EXPECT_EQ(session->drop(), ns::DragOperationNone);
    });
    // Both points lie inside the source well, so the press begins there; where the drag goes
    // afterwards is decided by the callback installed above.
    harness.drag(window.get(), {20, 20}, {30, 20});
    // Nothing has set this well's colour yet, so white is what a new well starts with, and the
    // refused drop left it so.
    EXPECT_TRUE(to->color()->isEqual(ns::Color::whiteColor().get()));
    EXPECT_FALSE(from->isActive()); // a drag is no click

    // Replaces the earlier callback; x 210 falls within the second well, which spans 200 to 240.
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), {210, 20});
        done = session->drop();
    });
    harness.drag(window.get(), {20, 20}, {30, 20});
    EXPECT_EQ(done, ns::DragOperationCopy);
    EXPECT_TRUE(to->color()->isEqual(ns::Color::orangeColor().get()));
    // The last callback refers to `done`, a local of this test, so it is taken out before the test
    // returns.
    harness.duringDrags(nullptr);
}

TEST_F(WellFixture, EditableImageViewTakesDroppedImageFilesAndRefusesWhatItCannotRead) {
    auto view = place<ns::ImageView>(ns::MakeRect(10, 10, 100, 100));
    ASSERT_TRUE(ns::isa<ns::ImageCell>(view->cell()));
    // The frame style is set on the view and read from its cell, showing that the view passes it
    // on.
    view->setImageFrameStyle(ns::ImageFrameGrayBezel);
    EXPECT_EQ(view->imageCell()->imageFrameStyle(), ns::ImageFrameGrayBezel);

    ScratchFolder scratch;
    std::string png = scratch / "dot.png", text = scratch.write("note.txt", "not an image");
    // Two by three pixels of four bytes each, 24 in all. The uneven size lets the later size check
    // recognise this image and catch swapped sides.
    image_files::writePng(png, 2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 255));
    // The returned closure copies `paths`, because it is called inside `drop`, after this lambda's
    // own parameter is gone.
    auto files = [&](std::vector<std::string> paths) {
        return [paths](ns::Pasteboard* pb) {
            pb->declareTypes({ns::NSFilenamesPboardType}, nullptr);
            auto list = ns::make<ns::MutableArray>();
            for (const auto& path : paths) list->addObject(ns::String::with(path).get());
            pb->setPropertyList(list.get(), ns::NSFilenamesPboardType);
        };
    };

    // Not editable: no drop.
    EXPECT_EQ(drop({50, 50}, files({png})), ns::DragOperationNone);
    EXPECT_EQ(view->image(), nullptr);
    view->setEditable(true);
    // The first readable file of the list is taken.
    EXPECT_EQ(drop({50, 50}, files({text, png})), ns::DragOperationCopy);
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(view->image()->size(), ns::MakeSize(2, 3));
    // One message in total: the drop refused while the view was not editable sent none, and the
    // accepted list of two files sent a single one.
    EXPECT_EQ(target->count("changed:"), 1u);

    // Damaged image data is refused and keeps the image shown.
    ns::Image* shown = view->image();
    EXPECT_EQ(drop({50, 50},
                   [](ns::Pasteboard* pb) {
                       pb->declareTypes({ns::NSTIFFPboardType}, nullptr);
                       // The explicit length of 11 keeps the bytes after the embedded NUL. The
                       // data opens like a little-endian TIFF, so refusing it takes more than a
                       // look at its first bytes.
                       pb->setData(ns::Data::with(std::string_view("II*\0garbage", 11)).get(), ns::NSTIFFPboardType);
                   }),
              ns::DragOperationNone);
    // The same pointer as before shows that the old image was kept, not cleared or replaced by an
    // equal one.
    EXPECT_EQ(view->image(), shown);
    EXPECT_EQ(target->count("changed:"), 1u);
}

} // namespace
