// Cells keep their laid-out titles and pictures of their bezels between draws.
// What they draw must stay what drawing afresh gives: after any change, and
// at any phase on the pixel grid, scale or direction of y.
#include "appkit/AffineTransform.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/ButtonCell.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ShapePictureCache.h"
#include "appkit/SliderCell.h"
#include "appkit/TextFieldCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Shared by the contexts drawn makes, so the two bitmaps under comparison have the same size.
constexpr int width = 240, height = 60;

// Where and how a cell is drawn. The defaults leave the frame untouched; a fractional offset puts
// edges that lay on whole pixels between them.
struct Placement {
    ns::Point offset{0, 0};
    float scale = 1;
    bool flipped = false;
};

// The cell drawn on white; with `direct`, through the operation log, which
// makes every fill and stroke go to cairo instead of a kept picture.
ns::Ref<ns::BitmapImageRep> drawn(ns::Cell* cell, ns::Rect frame, bool direct, Placement placement = {}) {
    // The direction of y belongs to the context, while offset and scale go through the transform
    // below.
    auto context = ns::GraphicsContext::contextWithPixelSize(width, height, placement.flipped);
    context->setLogsOperations(direct);
    // The current context is global state. Saving it here and restoring it below lets one draw
    // follow another without seeing this context or its transform.
    ns::GraphicsContext::saveGraphicsState();
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::whiteColor()->setFill();
    // White goes on before the transform is applied, so it covers the whole canvas at any offset
    // or scale.
    ns::RectFill(ns::MakeRect(0, 0, width, height));
    auto transform = ns::make<ns::AffineTransform>();
    transform->translateXBy(placement.offset.x, placement.offset.y);
    transform->scaleBy(placement.scale);
    transform->concat();
    cell->drawWithFrame(frame, nullptr);
    ns::GraphicsContext::restoreGraphicsState();
    return context->bitmapImageRep();
}

// Pixels whose samples differ by more than one level: a blend rounded once
// more may differ by one; anything else is a different picture.
int differingPixels(ns::BitmapImageRep* a, ns::BitmapImageRep* b) {
    // Counts pixels, not samples. The loops take their bounds from a, so b must be at least as
    // large and have as many samples per pixel.
    int count = 0;
    for (int y = 0; y < a->pixelsHigh(); ++y)
        for (int x = 0; x < a->pixelsWide(); ++x) {
            // Each bitmap is stepped by its own bytesPerRow, since rows may be longer than their
            // visible pixels.
            const std::uint8_t* p = a->bitmapData() + y * a->bytesPerRow() + x * a->samplesPerPixel();
            const std::uint8_t* q = b->bitmapData() + y * b->bytesPerRow() + x * b->samplesPerPixel();
            // The bytes widen to int before subtracting, so the difference can be negative.
            // Samples of 200 and 201 match; 200 and 202 do not.
            for (int s = 0; s < a->samplesPerPixel(); ++s)
                if (std::abs(p[s] - q[s]) > 1) {
                    // One bad sample settles the pixel; going on could count it up to once per
                    // sample.
                    ++count;
                    break;
                }
        }
    return count;
}

// Bezel, background and text are all on, so one field exercises both the kept bezel and the kept
// title.
ns::Ref<ns::Cell> textField(const std::string& text) {
    auto cell = ns::make<ns::TextFieldCell>(text);
    cell->setEditable(true);
    cell->setBezeled(true);
    cell->setDrawsBackground(true);
    return cell;
}

ns::Ref<ns::Cell> button(const std::string& title) { return ns::make<ns::ButtonCell>(title); }

ns::Ref<ns::Cell> slider() { return ns::make<ns::SliderCell>(); }

// One way to alter a cell. The test runs make and change twice, on separate cells, so both must
// give the same result each time and touch nothing but the cell and frame they are handed.
struct Change {
    const char* name;
    std::function<ns::Ref<ns::Cell>()> make;
    // The frame comes by reference because for some rows the new frame is the whole change and the
    // cell itself stays as it was.
    std::function<void(ns::Cell*, ns::Rect&)> change;
};

const Change changes[] = {
    {"field text", [] { return textField("Field 1"); },
     [](ns::Cell* c, ns::Rect&) { c->setStringValue("Field 12"); }},
    {"field font", [] { return textField("Field 1"); },
     [](ns::Cell* c, ns::Rect&) { c->setFont(ns::Font::boldSystemFontOfSize(16).get()); }},
    {"field colour", [] { return textField("Field 1"); },
     [](ns::Cell* c, ns::Rect&) { static_cast<ns::TextFieldCell*>(c)->setTextColor(ns::Color::redColor().get()); }},
    {"field alignment", [] { return textField("Field 1"); },
     [](ns::Cell* c, ns::Rect&) { c->setAlignment(ns::TextAlignment::Right); }},
    {"field frame",
     [] {
         // Centred text has to move when the frame narrows: from 170 to 110 wide, the middle
         // shifts 30 to the left. Left-aligned text could stay put and hide a stale layout.
         ns::Ref<ns::Cell> cell = textField("Field 1");
         cell->setAlignment(ns::TextAlignment::Center);
         return cell;
     },
     [](ns::Cell*, ns::Rect& frame) { frame.size.width -= 60; }},
    {"field emptied to its placeholder", [] { return textField("Field 1"); },
     [](ns::Cell* c, ns::Rect&) {
         // Both steps are needed, as a placeholder shows only once the text is empty.
         static_cast<ns::TextFieldCell*>(c)->setPlaceholderString("Name");
         c->setStringValue("");
     }},
    {"button title", [] { return button("Button 1"); },
     [](ns::Cell* c, ns::Rect&) { c->setTitle("Button 2"); }},
    {"button disabled", [] { return button("Button 1"); }, [](ns::Cell* c, ns::Rect&) { c->setEnabled(false); }},
    {"button frame", [] { return button("Button 1"); }, [](ns::Cell*, ns::Rect& frame) { frame.size.height += 6; }},
    {"slider value", slider, [](ns::Cell* c, ns::Rect&) { c->setDoubleValue(0.7); }},
    {"slider disabled", slider, [](ns::Cell* c, ns::Rect&) { c->setEnabled(false); }},
};

} // namespace

// Draws a cell, changes it and draws it again, then compares that with a new cell given the same
// change and drawn directly.
TEST(CellDrawingCache, AChangedCellDrawsWhatAFreshCellWithItsStateDraws) {
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ns::Rect frame = ns::MakeRect(20, 18, 170, 24);
        ns::Ref<ns::Cell> kept = c.make();
        // This draw fills what the cell keeps. Without it the next one would have nothing out of
        // date to reuse.
        auto before = drawn(kept.get(), frame, false);
        c.change(kept.get(), frame);
        auto after = drawn(kept.get(), frame, false);
        // Guards the comparison below: a change with no visible effect would let a stale picture
        // pass.
        EXPECT_GT(differingPixels(before.get(), after.get()), 0) << "the change shows";

        ns::Ref<ns::Cell> fresh = c.make();
        // The first frame was already altered by the change. Using it again would narrow the field
        // to 50 instead of 110.
        ns::Rect freshFrame = ns::MakeRect(20, 18, 170, 24);
        c.change(fresh.get(), freshFrame);
        EXPECT_EQ(differingPixels(after.get(), drawn(fresh.get(), freshFrame, true).get()), 0);
    }
}

// Draws each cell three times at each placement: directly as the reference, then twice through the
// cache.
TEST(CellDrawingCache, KeptPicturesShowWhatDrawingDirectlyShowsWhereverTheCellLies) {
    const Placement placements[] = {
        {{0, 0}, 1, false},      {{0.5f, 0.25f}, 1, false}, {{0.3f, 0.7f}, 1, true},
        {{3, 1}, 1.5f, false},   {{0, 0}, 2, true},
    };
    auto circular = [] {
        auto cell = ns::make<ns::SliderCell>();
        cell->setSliderType(ns::CircularSlider);
        return ns::Ref<ns::Cell>(cell);
    };
    // Switched on, so that what a radio button draws for its state is compared too.
    auto radio = [] {
        auto cell = ns::make<ns::ButtonCell>(std::string("Radio"));
        cell->setButtonType(ns::RadioButton);
        cell->setState(ns::OnState);
        return ns::Ref<ns::Cell>(cell);
    };
    const std::pair<const char*, std::function<ns::Ref<ns::Cell>()>> cells[] = {
        {"field", [] { return textField("Field 1"); }}, {"button", [] { return button("Button 1"); }},
        {"slider", slider}, {"circular slider", circular}, {"radio", radio},
    };
    for (const Placement& placement : placements) {
        for (const auto& [name, make] : cells) {
            // Scale, direction and the x offset are enough to tell these placements apart in a
            // failure message.
            SCOPED_TRACE(std::string(name) + " at scale " + std::to_string(placement.scale) +
                         (placement.flipped ? ", flipped" : "") + ", offset " + std::to_string(placement.offset.x));
            ns::Ref<ns::Cell> cell = make();
            // Comparing with a std::string compares the characters, not the pointers. The dial
            // gets a nearly square frame, the others a wide one.
            ns::Rect frame = ns::MakeRect(10, 8, name == std::string("circular slider") ? 28 : 100, 24);
            auto direct = drawn(cell.get(), frame, true, placement);
            EXPECT_EQ(differingPixels(direct.get(), drawn(cell.get(), frame, false, placement).get()), 0);
            // Again, now from the kept picture and layout.
            EXPECT_EQ(differingPixels(direct.get(), drawn(cell.get(), frame, false, placement).get()), 0);
        }
    }
    // Without this, the zeros above would also hold if no picture were ever kept.
    EXPECT_GT(ns::ShapePictureCache::shared().size(), 0u) << "the pictures were kept";
}
