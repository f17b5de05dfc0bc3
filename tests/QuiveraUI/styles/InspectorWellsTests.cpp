// The controls of inspector panels: the colour well's slider pop-up, the
// multiple font view and its collation, the merge-token well taking a
// dragged token, the drag cell and the floating highlight.
#include "PopUpFixture.h"

#include "QuiveraUI/styles/controls/KLTFloatingHighlightWindow.h"
#include "QuiveraUI/styles/controls/KLTFontCollator.h"
#include "QuiveraUI/styles/controls/KLTMultipleFontView.h"
#include "QuiveraUI/styles/controls/QVDragMatrixCell.h"
#include "QuiveraUI/styles/controls/QVInspectorMergeTokenTextView.h"
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SliderCell.h"
#include "appkit/TextStorage.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"

using namespace ns;

namespace {

// The well's target: records each slider value it is sent.
class WellTarget : public Object {
    // Registering the method under "takeAlpha:" lets the well find it by selector. The handler
    // reads the sender as a Slider without a null check, so the well must pass the slider itself
    // on and not name itself as the sender.
    NS_OBJECT(WellTarget, Object)
    static void describeClass(ClassBuilder<WellTarget>& b) {
        b.method("takeAlpha:", +[](WellTarget* self, Object* slider) {
            self->values.push_back(dynamicCast<Slider>(slider)->doubleValue());
        });
    }
    // Kept as a list so that a test can tell both what was sent and that nothing extra was, for
    // example on opening the pop-up.
    std::vector<double> values;

protected:
    WellTarget() = default;
};

NS_DEFINE_CLASS(WellTarget)

class ColorWellTest : public PopUpTest {
protected:
    // The alpha of 0.25 is what the pop-up slider has to show later. The target is set here but no
    // action is, because the alpha test starts by checking the well without one.
    ColorWellTest() {
        window->contentView()->addSubview(well.get());
        well->setColor(Color::colorWithCalibratedRed(1, 0, 0, 0.25).get());
        well->setTarget(target.get());
    }
    // The flag belongs to the Color class and not to an object, so a test that turns it on would
    // change the tests after it unless it is put back here.
    ~ColorWellTest() override { Color::setIgnoresAlpha(false); }

    Ref<Window> window = harness_.showWindow({{200, 200}, {300, 200}});
    // The well covers x 40 to 84 and y 60 to 84 of the window, so the mouse events posted at (50,
    // 70) fall inside it.
    Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{40, 60}, {44, 24}});
    Ref<WellTarget> target = make<WellTarget>();
};

TEST_F(ColorWellTest, TheSliderIsSmallTickedAndSpansZeroToOne) {
    Ref<Slider> slider = well->valueSlider();
    EXPECT_EQ(slider->frame(), (Rect{{0, 0}, {123, 16}}));
    EXPECT_EQ(slider->minValue(), 0.0);
    EXPECT_EQ(slider->maxValue(), 1.0);
    // Eleven marks over 0 to 1 stand 0.1 apart. They are a guide and not stops, so a value between
    // two of them, such as 0.25, can still be shown and chosen.
    EXPECT_EQ(slider->numberOfTickMarks(), 11);
    EXPECT_FALSE(slider->allowsTickMarkValuesOnly());
    EXPECT_EQ(slider->sliderCell()->tickMarkPosition(), TickMarkAbove);
    EXPECT_EQ(slider->sliderCell()->controlSize(), ControlSize::Small);
    EXPECT_TRUE(slider->isContinuous());
    // The slider reports to the well, which passes the value on through valueSliderAction to its
    // own target.
    EXPECT_EQ(slider->target(), well.get());
}

TEST_F(ColorWellTest, AlphaPopsUpCentredOnTheWellAndSendsTheAlphaAction) {
    // Without an action the item is disabled and the slider does not come.
    auto* menu = dynamicCast<Menu>(well->menuForEvent(nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Panel Color Well");
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Set alpha");
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "Set hue");
    // Enabling is worked out when the menu updates, so the menu has to be updated again after the
    // action is set further down.
    menu->update();
    EXPECT_FALSE(menu->itemAtIndex(0)->isEnabled());
    well->startAlphaSlider(nullptr);
    EXPECT_EQ(app_->popUpWindow(), nullptr);

    well->setAlphaAction(SEL("takeAlpha:"));
    menu->update();
    EXPECT_TRUE(menu->itemAtIndex(0)->isEnabled());
    // Setting the alpha action enables its own item alone; the hue item still has no action behind
    // it.
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled());
    well->startAlphaSlider(nullptr);
    auto* popUp = dynamicCast<KLTPopUpWindow>(app_->popUpWindow());
    ASSERT_TRUE(popUp);
    // The window is the 123 x 16 slider with 11 points round it: 123 + 22 = 145 and 16 + 22 = 38.
    // The slider's origin of (11, 11) below is the same margin.
    EXPECT_EQ(popUp->contentView()->frame().size, (Size{145, 38}));
    EXPECT_EQ(popUp->minSize(), (Size{38, 38}));
    auto* slider = dynamicCast<Slider>(popUp->contentView()->subviews().front().get());
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->frame().origin, (Point{11, 11}));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.25);
    // Converting to a null view gives window coordinates. The well's centre there is (62, 72),
    // which the window's origin of (200, 200) moves to (262, 272) on the screen.
    Rect inWindow = well->convertRectToView(well->bounds(), nullptr);
    Point centre = window->convertBaseToScreen({MidX(inWindow), MidY(inWindow)});
    EXPECT_EQ(MidX(popUp->frame()), centre.x);
    EXPECT_EQ(MidY(popUp->frame()), centre.y);
    slider->setDoubleValue(0.6);
    // The action is called directly, as the slider would call it. Finding exactly one value in the
    // target also shows that opening the pop-up and setting the value in code sent nothing.
    well->valueSliderAction(slider);
    EXPECT_EQ(target->values, (std::vector<double>{0.6}));
}

TEST_F(ColorWellTest, AlphaIsRefusedWithABeepWhileAlphaIsIgnored) {
    // The action is set first, so that the refusal can come from the ignored alpha alone and not
    // from a missing action.
    well->setAlphaAction(SEL("takeAlpha:"));
    Color::setIgnoresAlpha(true);
    // The beep count runs on from earlier beeps, so the test compares it with a starting value and
    // not with 1.
    int beeps = BeepCount();
    well->startAlphaSlider(nullptr);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(app_->popUpWindow(), nullptr);
}

TEST_F(ColorWellTest, DiscardingRightMouseEventsStopsAtTheReleaseOrWhenNoneAreLeft) {
    // The final false appends the event to the end of the queue, so events are read back in the
    // order they are posted.
    auto post = [&](EventType type) {
        app_->postEvent(Event::mouseEvent(type, {50, 70}, 0, window.get(), 1).get(), false);
    };
    // The release already gone: the drags are dropped and nothing waits for it.
    post(EventType::RightMouseDragged);
    post(EventType::RightMouseDragged);
    well->discardRightMouseEvents();
    // A timeout of 0.0 returns at once instead of waiting, and the final false looks without
    // removing anything. A null answer therefore means the queue is empty.
    EXPECT_FALSE(app_->nextEventMatchingMask(AnyEventMask, 0.0, NSDefaultRunLoopMode, false));
    // With a release: it ends there, and what follows stays queued.
    post(EventType::RightMouseDragged);
    post(EventType::RightMouseUp);
    post(EventType::RightMouseDragged);
    well->discardRightMouseEvents();
    // This call takes the event off the queue. A release here would mean the discarding stopped
    // too early, and no event at all would mean it ran past the release.
    Ref<Event> left = app_->nextEventMatchingMask(AnyEventMask, 0.0, NSDefaultRunLoopMode, true);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->type(), EventType::RightMouseDragged);
}

// A missing font is recorded as a failure but null is still returned, because gtest's ASSERT
// macros cannot be used in a function that returns a value. The calling test goes on running.
Ref<Font> namedFont(const char* name, float size) {
    Ref<Font> font = Font::fontWithNameSize(name, size);
    EXPECT_TRUE(font) << name;
    return font;
}

TEST(FontCollation, ByDisplayNameThenPointSize) {
    Ref<Font> small = namedFont("Helvetica", 9), large = namedFont("Helvetica", 14);
    Ref<Font> other = namedFont("Courier", 12);
    // The name decides first: Courier at 12 points comes before Helvetica at 9. The size only
    // settles the order of the two Helveticas.
    std::vector<Ref<Font>> ordered = KLTFontCollator::orderedFonts({large, other, small});
    EXPECT_EQ(ordered, (std::vector<Ref<Font>>{other, small, large}));
    // Two separate collators for one font compare as equal, so the result depends on the font they
    // hold and not on which collator it is.
    EXPECT_EQ(KLTFontCollator::withFont(small.get())->compare(KLTFontCollator::withFont(small.get()).get()), 0);
    EXPECT_THROW(KLTFontCollator::withFont(nullptr), Exception);
}

TEST(MultipleFontView, ItsMenuOffersEachFontInOrderOnlyForSeveral) {
    AppHarness harness;
    Ref<KLTMultipleFontView> view = KLTMultipleFontView::withFrame(Rect{{0, 0}, {160, 22}});
    Ref<Menu> own = Menu::menuWithTitle("Font");
    own->addItemWithTitle("Show Fonts", SEL("orderFrontFontPanel:"), "");
    view->setMenu(own.get());
    Ref<Font> small = namedFont("Helvetica", 9), large = namedFont("Helvetica", 14);
    view->displayFonts({small});
    EXPECT_FALSE(view->isMultiple());
    // One font offers no choice, so the menu holds just the view's own item, without font items or
    // a separator.
    EXPECT_EQ(dynamicCast<Menu>(view->menuForEvent(nullptr))->numberOfItems(), 1);

    view->displayFonts({large, small});
    EXPECT_TRUE(view->isMultiple());
    // The current font is the first one given, here 14 points, although the menu lists the 9 point
    // one first.
    EXPECT_EQ(view->font(), large.get());
    auto* menu = dynamicCast<Menu>(view->menuForEvent(nullptr));
    // Shown twice, the items are not doubled.
    menu = dynamicCast<Menu>(view->menuForEvent(nullptr));
    std::vector<std::string> titles;
    for (const Ref<MenuItem>& item : menu->items()) titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    std::string name = small->displayName();
    // The font items go above the view's own menu, divided from it by a separator, with the size
    // written to one decimal.
    EXPECT_EQ(titles, (std::vector<std::string>{name + " 9.0 pt.", name + " 14.0 pt.", "-", "Show Fonts"}));
    // Item 0 is the 9 point font, so choosing it has to move the current font away from the 14
    // point one.
    view->selectFontAction(menu->itemAtIndex(0));
    EXPECT_EQ(view->font(), small.get());

    view->displayFonts({});
    EXPECT_EQ(view->font(), nullptr);
    EXPECT_EQ(view->numberOfDisplayedFonts(), 0u);
}

// A drag delegate that counts what it hears.
class WellDelegate : public Object {
    NS_OBJECT(WellDelegate, Object)
    static void describeClass(ClassBuilder<WellDelegate>& b) {
        // The sender is ignored, as the tests need only the number of calls to catch a message
        // that is missing or sent twice.
        b.method("mergeTokenTextViewDidReceiveMergeToken:", +[](WellDelegate* self, Object*) { ++self->received; });
    }
    int received = 0;

protected:
    WellDelegate() = default;
};

NS_DEFINE_CLASS(WellDelegate)

struct TokenWellTest : testing::Test {
    // Members are built in the order they are declared and destroyed in reverse, so the harness
    // has to stay first: the windows are made through it and must go before it does.
    AppHarness harness;
    Ref<Window> source = harness.showWindow({{100, 100}, {200, 200}});
    // The windows lie side by side, x 100 to 300 and 400 to 600, so a point over the target is not
    // over the source as well.
    Ref<Window> target = harness.showWindow({{400, 100}, {200, 200}});
    Ref<View> origin = make<View>(Rect{{0, 0}, {200, 200}});
    // The well spans x 20 to 180 and y 80 to 104, which puts its centre at (100, 92), the point
    // the drag moves to.
    Ref<QVInspectorMergeTokenTextView> well = QVInspectorMergeTokenTextView::withFrame(Rect{{20, 80}, {160, 24}});
    Ref<WellDelegate> delegate = make<WellDelegate>();
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    bool framedWhileOver = false;

    TokenWellTest() {
        source->contentView()->addSubview(origin.get());
        target->contentView()->addSubview(well.get());
        well->setDragDelegate(delegate.get());
    }
    // Drags what the pasteboard holds from the source window onto the well and drops it there.
    DragOperation dragOntoWell() {
        // Starts as a refusal, so a drag that never reaches the callback reads as one. The
        // callback has to be registered before dragImage starts the session, and it samples the
        // highlight before dropping because the drop clears it.
        DragOperation dropped = DragOperationNone;
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(target.get(), {100, 92});
            framedWhileOver = well->showDragAcceptable();
            dropped = session->drop();
        });
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, {20, 20}, 0, source.get(), 1);
        // The helper does not fill the pasteboard; each test must do so before calling it.
        origin->dragImage(make<Image>(Size{16, 16}).get(), {10, 10}, {0, 0}, press.get(), pasteboard, nullptr, true);
        harness.runUntilIdle();
        return dropped;
    }
};

TEST_F(TokenWellTest, ADroppedTokenShowsCentredAndTellsTheDelegateOnce) {
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Person", "name", "NSString", "Name");
    // The drag pasteboard is shared by name, so declaring no types first clears what an earlier
    // drag left. The token then adds its own.
    pasteboard->declareTypes({}, nullptr);
    ASSERT_TRUE(token->writeToPasteboard(pasteboard));
    EXPECT_NE(dragOntoWell(), DragOperationNone);
    EXPECT_TRUE(framedWhileOver);
    EXPECT_FALSE(well->showDragAcceptable());
    EXPECT_EQ(delegate->received, 1);
    // The token's label "Name" is shown in double angle brackets with a space at each end.
    EXPECT_EQ(well->textStorage()->string(), " <<Name>> ");
    ASSERT_TRUE(well->mergeToken());
    EXPECT_EQ(well->mergeToken()->keyPath(), "name");
    auto* font = dynamicCast<Font>(well->textStorage()->attributeAtIndex(NSFontAttributeName, 0));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 12.0f);
    // Index 3 is the "N" of the label, after a space and two brackets, so the centring is checked
    // inside the text and not just at its start.
    auto* style = dynamicCast<ParagraphStyle>(well->textStorage()->attributeAtIndex(NSParagraphStyleAttributeName, 3));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->alignment(), TextAlignment::Center);
    well->setMergeToken(nullptr);
    EXPECT_EQ(well->textStorage()->string(), "");
    EXPECT_EQ(well->mergeToken(), nullptr);
}

TEST_F(TokenWellTest, OtherDragsAreRefusedAndTellNobody) {
    pasteboard->declareTypes({"NSStringPboardType"}, nullptr);
    pasteboard->setString("plain text", "NSStringPboardType");
    // The drop's own answer is the first sign of refusal. The checks after it make sure that the
    // well was not highlighted, the delegate not called and the text not changed.
    EXPECT_EQ(dragOntoWell(), DragOperationNone);
    EXPECT_FALSE(framedWhileOver);
    EXPECT_EQ(delegate->received, 0);
    EXPECT_EQ(well->textStorage()->string(), "");
    EXPECT_EQ(QVInspectorMergeTokenTextView::additionalDragTypes(),
              (std::vector<std::string>{QuiveraEngineMergeTokenPasteboardType}));
}

TEST(FloatingHighlight, TheRingSurroundsTheRectangleWithRoomForItsStroke) {
    AppHarness harness;
    KLTFloatingHighlightWindow* ring = KLTFloatingHighlightWindow::sharedFloatingHighlightWindow();
    EXPECT_EQ(ring, KLTFloatingHighlightWindow::sharedFloatingHighlightWindow());
    ring->setHighlightAroundRect(Rect{{50, 50}, {100, 20}});
    // The ring adds 4 points left and right and 3 above and below: 50 - 4 = 46, 50 - 3 = 47, 100 +
    // 8 = 108 and 20 + 6 = 26.
    EXPECT_EQ(ring->frame(), (Rect{{46, 47}, {108, 26}}));
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->level(), FloatingWindowLevel);
    EXPECT_TRUE(dynamicCast<KLTFloatingHightlightView>(ring->contentView()));
    ring->orderOut(nullptr);
    ring->close();
    // Closing must not leave the accessor without a window. The old pointer is not compared, so
    // either the same window or a new one passes.
    EXPECT_NE(KLTFloatingHighlightWindow::sharedFloatingHighlightWindow(), nullptr);
}

// A concrete drag cell, as the layer inspector's is.
class SwatchDragCell : public QVDragMatrixCell {
    // The image is overridden in Meta, so it belongs to the class and not to one cell. The static
    // Ref owns it, which keeps the returned plain pointer valid.
    NS_OBJECT(SwatchDragCell, QVDragMatrixCell)
    struct Meta : QVDragMatrixCell::Meta {
        Image* representingImage() const override {
            static Ref<Image> swatch = make<Image>(Size{12, 12});
            return swatch.get();
        }
    };
    static void describeClass(ClassBuilder<SwatchDragCell>&) {}

protected:
    SwatchDragCell() = default;
};

NS_DEFINE_CLASS(SwatchDragCell)

TEST(DragMatrixCell, DragsItsArchivedValueAndNeedsAConcreteImage) {
    Ref<QVDragMatrixCell> abstract = make<QVDragMatrixCell>();
    try {
        abstract->representingImage();
        // Reached only if the base class returns instead of throwing, as the exception skips it.
        ADD_FAILURE() << "the base answered an image";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.name(), NSInternalInconsistencyException);
        EXPECT_EQ(exception.reason(), "QVDragMatrixCell - you must make a concrete implementation of representingImage");
    }
    Ref<SwatchDragCell> cell = make<SwatchDragCell>();
    EXPECT_TRUE(cell->representingImage());
    cell->setDraggedPasteboardType("QVLayerPboardType");
    cell->setObjectValue(String::with("Layer 2").get());
    // Turning the cell off has no effect: its state still reads 1.
    cell->setState(0);
    EXPECT_EQ(cell->state(), 1);
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    // The type is declared before the cell writes its data, and it has to match the cell's dragged
    // type or the lookup below finds nothing.
    pasteboard->declareTypes({"QVLayerPboardType"}, nullptr);
    cell->setDataForDragPasteboard(pasteboard);
    // The pasteboard holds an archive of the object value and not its plain text, so it has to be
    // unarchived before it can be compared.
    Ref<Object> value = Unarchiver::unarchiveObjectWithData(pasteboard->dataForType("QVLayerPboardType").get());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->description(), "Layer 2");
}

} // namespace
