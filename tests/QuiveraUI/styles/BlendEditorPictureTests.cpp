// The blend editor redraws from a kept picture of itself: after each kind of
// change the picture must show exactly what drawing every part shows, or the
// editor would go on showing a stop where it was.
#include "BlendEditorFixture.h"

#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/GraphicsContext.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using namespace ns;

namespace {

class BlendEditorPictureTest : public BlendEditorTest {
protected:
    // The editor's pixels in its window after a redraw. With the window's
    // context keeping a log, which no picture may stand in for, every part
    // is drawn; without, the editor copies its picture.
    Ref<BitmapImageRep> drawn(bool partByPart) {
        GraphicsContext* context = window_->graphicsContext();
        context->clearOperationLog();
        context->setLogsOperations(partByPart);
        editor_->display();
        context->setLogsOperations(false);
        if (partByPart) {
            long swatches = std::count_if(context->operationLog().begin(), context->operationLog().end(),
                                          [](const DrawingOperation& op) { return op.name == "drawSwatch"; });
            EXPECT_EQ(swatches, static_cast<long>(editor_->numberOfChips())) << "a logged drawing shows its parts";
        }
        context->clearOperationLog();
        return context->bitmapImageRepInRect(editor_->convertRectToView(editor_->bounds(), nullptr));
    }

    // Pixels of two pictures of the same size that differ, and the first of them.
    static std::string differences(const BitmapImageRep* a, const BitmapImageRep* b) {
        if (!a || !b) return "no pixels";
        if (a->pixelsWide() != b->pixelsWide() || a->pixelsHigh() != b->pixelsHigh()) return "sizes differ";
        int count = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a->pixelsHigh(); ++y)
            for (int x = 0; x < a->pixelsWide(); ++x)
                if (std::memcmp(a->bitmapData() + y * a->bytesPerRow() + 4 * x,
                                b->bitmapData() + y * b->bytesPerRow() + 4 * x, 4) != 0 &&
                    count++ == 0)
                    firstX = x, firstY = y;
        return count == 0 ? "" : std::to_string(count) + " pixels, the first at " + std::to_string(firstX) + ", " +
                                     std::to_string(firstY);
    }
};

TEST_F(BlendEditorPictureTest, EachChangeRedrawsThePictureAsDrawingEveryPartWould) {
    show({0, 0.3f, 0.7f, 1});
    editor_->setHighlightChip(1);
    struct Change {
        const char* what;
        std::function<void(KLTBlendEditor*, Window*)> make;
    };
    const Change changes[] = {
        {"the first drawing", [](KLTBlendEditor*, Window*) {}},
        {"a stop moved",
         [](KLTBlendEditor* editor, Window*) {
             std::vector<Ref<KLTBlendNode>> nodes = KLTBlendNodesOfBlend(editor->blend());
             nodes[1]->setPositionValue(0.45f);
             editor->setBlendNodes(nodes);
         }},
        {"a stop recoloured",
         [](KLTBlendEditor* editor, Window*) { editor->setChipAtIndexColor(2, Color::purpleColor().get()); }},
        {"another stop highlighted", [](KLTBlendEditor* editor, Window*) { editor->setHighlightChip(2); }},
        {"a colour dragged over the highlighted chip",
         [](KLTBlendEditor* editor, Window*) { editor->setHighlightChipColor(Color::orangeColor().get()); }},
        {"the dragged colour gone", [](KLTBlendEditor* editor, Window*) { editor->setHighlightChipColor(nullptr); }},
        {"resized", [](KLTBlendEditor* editor, Window*) { editor->setFrameSize(Size{245, 52}); }},
        {"the highlight removed", [](KLTBlendEditor* editor, Window*) { editor->setHighlightChip(NotFound); }},
        {"no longer the first responder", [](KLTBlendEditor*, Window* window) { window->makeFirstResponder(nullptr); }},
        {"the first responder again",
         [](KLTBlendEditor* editor, Window* window) { window->makeFirstResponder(editor); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Ref<BitmapImageRep> before = drawn(false);
        change.make(editor_.get(), window_.get());
        Ref<BitmapImageRep> copied = drawn(false), everyPart = drawn(true);
        EXPECT_EQ(differences(copied.get(), everyPart.get()), "");
        if (std::string(change.what) != "the first drawing") {
            EXPECT_NE(differences(before.get(), everyPart.get()), "") << "the change shows";
        }
    }
}

} // namespace
