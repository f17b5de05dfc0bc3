/*
 * Exercises the kit's controls, menus, pop-up additions, setup alerts and alert sheets through
 * AppHarness, which clicks, drags and types as a user would. Tests built on ControlFixture place
 * real views in one window and read the outcome from the views themselves or from the Listener's
 * journal. Controls reach the Listener by selector, so what it hears depends on the names
 * registered in describeClass. Where a journal is compared whole, an extra, missing or reordered
 * message fails the test as surely as a wrong one. The two KLTApplicationAdditions tests show no
 * window and create their own harness.
 */
#include "QVKApplication/additions/Application+KLTSetupAlert.h"
#include "QVKApplication/additions/PopUpButtonCell+KLTAdditions.h"
#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "QVKApplication/controls/KLTCircularSlider.h"
#include "QVKApplication/controls/KLTCircularSliderCell.h"
#include "QVKApplication/controls/KLTFontView.h"
#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKApplication/controls/KLTTabViewer.h"
#include "QVKApplication/controls/KLTTransparentBox.h"
#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKApplication/menus/KLTMenu.h"
#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/scrolling/KLTCustomClipView.h"

#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/FontPanel.h"
#include "appkit/Image.h"
#include "appkit/MenuItem.h"
#include "appkit/TabViewItem.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hears the controls' delegate messages and actions.
class Listener : public ns::Object {
    NS_OBJECT(Listener, ns::Object)
    static void describeClass(ns::ClassBuilder<Listener>& b) {
        // A control finds a handler by this string; the C++ name plays no part. The colons match
        // the number of arguments, so fontView:changeFont: takes two, and a misspelt selector
        // would still compile.
        b.method("viewSelectorShouldSwitch:", &Listener::shouldSwitch)
            .method("viewSelectorWillSwitch:", &Listener::willSwitch)
            .method("viewSelectorDidSwitch:", &Listener::didSwitch)
            .method("fontView:changeFont:", &Listener::fontChanged)
            .method("dialMoved:", &Listener::dialMoved);
    }

public:
    // Entries stand in order of arrival, one per message; nothing empties the list except a test
    // that clears it.
    std::vector<std::string> journal;
    // The answer to viewSelectorShouldSwitch:. A test sets it to false to have a switch refused.
    bool allowSwitch = true;

    bool shouldSwitch(KLTViewSelector*) { return allowSwitch; }
    // Reads the index while the switch is still pending, so it records the view being left.
    // didSwitch reads the same property afterwards and records the new one: going from view 1 to
    // view 0 gives will 1, did 0.
    void willSwitch(KLTViewSelector* selector) { journal.push_back("will " + std::to_string(selector->indexOfSelectedView())); }
    void didSwitch(KLTViewSelector* selector) { journal.push_back("did " + std::to_string(selector->indexOfSelectedView())); }
    // The second argument is ignored and the font is read from the view, so the entry is right
    // only if the view takes its new font before it tells the delegate.
    void fontChanged(KLTFontView* view, ns::Object*) { journal.push_back("font " + view->font()->fontName()); }
    // Rounded because the value comes from the pointer's angle through floating point: 89.9999
    // would otherwise be journaled as it is and not as dial 90.
    void dialMoved(KLTCircularSlider* dial) { journal.push_back(ns::format("dial %g", std::round(dial->doubleValue()))); }
};
NS_DEFINE_CLASS(Listener)

struct ControlFixture : ::testing::Test {
    // Declared before the window, whose initializer uses it, and therefore destroyed after the
    // window and the listener.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 400, 300));
    ns::Ref<Listener> listener = ns::make<Listener>();

    template <class T>
    ns::Ref<T> place(ns::Rect frame) {
        // The frame is in the content view's coordinates, which here agree with the window points
        // given to the harness: a frame at 10, 10 of size 40 by 30 is hit by a click at 20, 20.
        auto view = ns::make<T>(frame);
        window->contentView()->addSubview(view.get());
        return view;
    }
};

TEST_F(ControlFixture, MultipleColorWellsAreActiveTogetherAndAllTakeThePanelsColour) {
    auto a = place<KLTMultipleColorWell>(ns::MakeRect(10, 10, 40, 30));
    auto b = place<KLTMultipleColorWell>(ns::MakeRect(60, 10, 40, 30));
    auto plain = place<ns::ColorWell>(ns::MakeRect(110, 10, 40, 30));
    // Each click falls in one well: x 20 lies in a, which spans 10 to 50, and x 70 in b, which
    // spans 60 to 100. The second click must add b to the active wells rather than take over from
    // a.
    harness.click(window.get(), {20, 20});
    harness.click(window.get(), {70, 20});
    EXPECT_TRUE(a->isActive());
    EXPECT_TRUE(b->isActive());
    EXPECT_EQ(KLTMultipleColorWell::numberOfActiveColorWells(), 2);
    // Stands for a choice made in the shared panel. It has to reach both active wells, not just
    // the one clicked last.
    ns::ColorPanel::sharedColorPanel()->setColor(ns::Color::redColor().get());
    EXPECT_TRUE(a->color()->isEqual(ns::Color::redColor().get()));
    EXPECT_TRUE(b->color()->isEqual(ns::Color::redColor().get()));

    harness.click(window.get(), {20, 20}); // off again, alone
    EXPECT_FALSE(a->isActive());
    EXPECT_EQ(KLTMultipleColorWell::numberOfActiveColorWells(), 1);
    // A press that jitters a little before the release is still a click of its own.
    harness.drag(window.get(), {20, 20}, {21, 21}, 2);
    // The click before had turned a off, so the press with its one-point slip must switch it
    // exactly once. Were it ignored as a drag, or counted twice, a would still be off here.
    EXPECT_TRUE(a->isActive());
    EXPECT_TRUE(b->isActive());
    // Turns a off again, so that b alone is left for deactivateAllColorWells to switch off.
    harness.click(window.get(), {20, 20});
    // False asks for a non-exclusive activation, which leaves other wells active. With plain and b
    // both on, the next call must bring the count of multiple wells to 0 and still pass over the
    // ordinary one.
    plain->activate(false);
    KLTMultipleColorWell::deactivateAllColorWells();
    EXPECT_EQ(KLTMultipleColorWell::numberOfActiveColorWells(), 0);
    EXPECT_TRUE(plain->isActive()); // not one of them
}

TEST_F(ControlFixture, DialTakesItsValueFromTheAngleEitherWay) {
    auto dial = place<KLTCircularSlider>(ns::MakeRect(10, 10, 100, 100));
    KLTCircularSliderCell* cell = dial->circularCell();
    ASSERT_NE(cell, nullptr);
    // Angles are taken about the middle of this frame, 50, 50, with 0 at the top. The point 90, 50
    // lies due right, which is 90 clockwise and 360 - 90 = 270 the other way.
    ns::Rect frame = ns::MakeRect(0, 0, 100, 100);
    struct Case {
        bool clockwise;
        ns::Point point;
        double value;
    };
    // From the top: right is a quarter turn clockwise, left one the other way.
    const Case cases[] = {{true, {50, 90}, 0}, {true, {90, 50}, 90}, {true, {50, 10}, 180}, {true, {10, 50}, 270},
                          {false, {10, 50}, 90}, {false, {90, 50}, 270}};
    for (const Case& c : cases) {
        cell->setClockwise(c.clockwise);
        EXPECT_NEAR(cell->valueForPointInFrame(c.point, frame, false), c.value, 1e-6) << c.point.x << "," << c.point.y;
    }
    // The loop ended on a counterclockwise case and the cell keeps that setting, so due right
    // reads 270 here as it did there. The point sits at mid-height, where turning y over changes
    // nothing.
    EXPECT_NEAR(cell->valueForPointInFrame({90, 50}, frame, true), 270, 1e-6); // a flipped view's y runs down... but x decides
    // Back to clockwise for the click below: the point 95, 50 would give 270 in the other
    // direction.
    cell->setClockwise(true);
    dial->setNumberOfDivisions(8);
    EXPECT_EQ(cell->numberOfTickMarks(), 8);

    // A drag on the dial sends the action with the value under the pointer.
    dial->setTarget(listener.get());
    dial->setAction(ns::SEL("dialMoved:"));
    dial->setContinuous(false);
    harness.click(window.get(), dial->convertPointToView({95, 50}, nullptr));
    // Only the last entry is looked at, so the number of actions one click sends is left open.
    EXPECT_EQ(listener->journal.back(), "dial 90");
}

// A click on an editable value types it; the dial does not turn to the click.
TEST_F(ControlFixture, AClickOnTheDialsValueEditsIt) {
    auto dial = place<KLTCircularSlider>(ns::MakeRect(10, 10, 100, 100));
    dial->setTarget(listener.get());
    dial->setAction(ns::SEL("dialMoved:"));
    KLTCircularSliderCell* cell = dial->circularCell();
    // The dial's centre in window coordinates. The dial does not move, so the same point serves
    // for the later clicks, which must land on the value to start editing.
    ns::Point middle = dial->convertPointToView({50, 50}, nullptr);
    harness.click(window.get(), middle, 0, 2);
    EXPECT_FALSE(dial->isEditingTitle()); // not editable yet: an ordinary press on the dial
    // The press just made may already have sent dialMoved:. Emptying the journal lets the
    // comparison below count the typed edit alone.
    listener->journal.clear();
    cell->setTitleCellIsEditable(true);
    cell->setTitleCellBezeled(true);
    EXPECT_TRUE(cell->titleCell()->isBezeled());
    harness.click(window.get(), middle);
    ASSERT_TRUE(dial->isEditingTitle());
    // The return character ends the edit and commits it. 400 lies above the dial's upper end, so
    // it is cut to 360 before the action goes out, as the journal entry shows.
    harness.typeText(window.get(), "400\r");
    EXPECT_FALSE(dial->isEditingTitle());
    EXPECT_DOUBLE_EQ(dial->doubleValue(), 360); // held within the range
    EXPECT_EQ(listener->journal, (std::vector<std::string>{"dial 360"})) << "only the typed value";

    // Escape leaves the value; text that is no number too.
    harness.click(window.get(), middle);
    harness.typeText(window.get(), "12");
    // Abandons the edit, so the 12 typed before it must neither become the value nor send the
    // action.
    harness.typeKey(window.get(), ns::EscapeCharacter);
    harness.click(window.get(), middle);
    harness.typeText(window.get(), "abc\r");
    EXPECT_DOUBLE_EQ(dial->doubleValue(), 360);
    // Still the one entry from the typed 400: an unchanged value alone would not show whether the
    // action had been sent again.
    EXPECT_EQ(listener->journal.size(), 1u);
}

TEST_F(ControlFixture, ViewSelectorShowsOneViewAndAsksItsDelegate) {
    auto selector = place<KLTViewSelector>(ns::MakeRect(10, 10, 200, 150));
    auto first = ns::make<ns::View>(ns::MakeRect(0, 0, 50, 50));
    auto second = ns::make<ns::View>(ns::MakeRect(0, 0, 50, 50));
    selector->addSelectableView(first.get());
    selector->addSelectableView(second.get());
    selector->setSwitchDelegate(listener.get());
    // Adding views selects none of them, so the index starts as ns::NotFound. The first will entry
    // in the journal below records that same value.
    EXPECT_EQ(selector->indexOfSelectedView(), long(ns::NotFound));
    EXPECT_TRUE(selector->selectSelectableView(second.get()));
    EXPECT_EQ(second->superview(), selector.get());
    EXPECT_EQ(selector->indexOfSelectedView(), 1);
    // The refusal comes without a will or did message, as the full journal at the end shows.
    EXPECT_FALSE(selector->selectSelectableView(ns::make<ns::View>().get())); // never added

    // The delegate is asked before anything changes. On its refusal the call returns false, view 1
    // stays in place and neither will nor did is sent.
    listener->allowSwitch = false;
    EXPECT_FALSE(selector->selectSelectableView(first.get()));
    EXPECT_EQ(selector->indexOfSelectedView(), 1);
    listener->allowSwitch = true;
    EXPECT_TRUE(selector->selectSelectableView(first.get()));
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(listener->journal,
              (std::vector<std::string>{"will " + std::to_string(long(ns::NotFound)), "did 1", "will 1", "did 0"}));
}

TEST_F(ControlFixture, TransparentBoxLetsClicksThroughExceptOnItsControls) {
    auto under = place<ns::Button>(ns::MakeRect(10, 10, 60, 24));
    // Added after the button, so it lies in front and covers it. The point 20, 20 is inside both
    // frames and finds the button only because the box does not claim the hit.
    auto box = place<KLTTransparentBox>(ns::MakeRect(0, 0, 200, 100));
    auto inside = ns::make<ns::Button>(ns::MakeRect(100, 10, 60, 24));
    box->contentView()->addSubview(inside.get());
    ns::View* content = window->contentView();
    EXPECT_EQ(content->hitTest({20, 20}), under.get());
    // The button's frame is relative to the box's own content view, so the point is converted and
    // not written out from the frame's numbers.
    ns::Point onInside = inside->convertPointToView({5, 5}, content);
    EXPECT_EQ(content->hitTest(onInside), inside.get());
}

TEST_F(ControlFixture, TabViewerFindsTabsByIdentifierAndDropsTheTail) {
    auto viewer = place<KLTTabViewer>(ns::MakeRect(10, 10, 300, 200));
    for (const char* name : {"General", "Sorting", "Totals"})
        viewer->addTabWithLabelViewIdentifier(name, ns::make<ns::View>().get(), ns::String::with(name).get());
    // The identifier is a newly made string with the same text, so tabs have to be matched by
    // equal value.
    ns::View* sorting = viewer->viewWithIdentifier(ns::String::with("Sorting").get());
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(viewer->tabViewItemWithIdentifier(ns::String::with("Sorting").get())->view(), sorting);
    auto titles = ns::Array::withStrings({"Breaks", "Groups"});
    viewer->addTabsWithTitlesForViews(titles.get(), ns::Array::with(std::vector<ns::Ref<ns::View>>{
                                                        ns::make<ns::View>(), ns::make<ns::View>()}).get());
    EXPECT_EQ(viewer->numberOfTabViewItems(), 5);
    // Two titles against no views: the two arrays must agree in length, or the call throws.
    EXPECT_THROW(viewer->addTabsWithTitlesForViews(titles.get(), ns::make<ns::Array>().get()), ns::Exception);
    // Removes index 1 and what follows it. Of the five tabs only General is left, and Totals, once
    // at index 2, can no longer be found.
    viewer->removeTabViewItemsFromIndex(1);
    EXPECT_EQ(viewer->numberOfTabViewItems(), 1);
    EXPECT_EQ(viewer->tabViewItemWithIdentifier(ns::String::with("Totals").get()), nullptr);
}

TEST_F(ControlFixture, FontViewShowsItsFontAndPassesPanelChangesToItsDelegate) {
    auto view = place<KLTFontView>(ns::MakeRect(10, 10, 200, 24));
    view->setDelegate(listener.get());
    view->setFont(ns::Font::fontWithNameSize("Helvetica", 12).get());
    EXPECT_EQ(view->fontDescription(), ns::format("%@ 12.0 pt.", view->font()->displayName()));
    view->setMultiple(true);
    // A search backwards from position 0 can match only at the beginning, so a result of 0 means
    // that the text starts with the prefix.
    EXPECT_EQ(view->fontDescription().rfind("Multiple: ", 0), 0u);

    // The click has to come first: the font panel's change goes to the first responder, and the
    // click makes the view just that.
    harness.click(window.get(), {20, 20});
    EXPECT_EQ(window->firstResponder(), view.get());
    // The panel's choice reaches the view, the first responder.
    ns::FontManager::sharedFontManager()->fontPanel(true)->chooseSize(18);
    EXPECT_FLOAT_EQ(view->font()->pointSize(), 18);
    // Taking one chosen font ends the multiple state that was set above.
    EXPECT_FALSE(view->isMultiple());
    EXPECT_EQ(listener->journal, (std::vector<std::string>{"font " + view->font()->fontName()}));
}

TEST_F(ControlFixture, AccessoryScrollViewZoomsAboutTheMiddleAndTheClipViewCentresSmallDocuments) {
    auto scroll = place<KLTAccessoryScrollView>(ns::MakeRect(0, 0, 200, 200));
    // Swapped in before the document view is set and before the clip pointer is fetched, because
    // that pointer must belong to the new clip view.
    KLTScrollViewSetContentViewClass(scroll.get(), KLTCustomClipView::classObject());
    ASSERT_TRUE(ns::isa<KLTCustomClipView>(scroll->contentView()));
    auto document = ns::make<ns::View>(ns::MakeRect(0, 0, 1000, 1000));
    scroll->setDocumentView(document.get());
    ns::ClipView* clip = scroll->contentView();
    clip->scrollToPoint({400, 400});
    // Kept before zooming as the point that must not move. With a view about 200 points wide
    // scrolled to 400, it lies near 500.
    ns::Point middle{ns::MidX(clip->bounds()), ns::MidY(clip->bounds())};

    // A scale of 2 halves the stretch of document that is visible, so the origin has to move by a
    // quarter of the old width for the middle to stay put.
    scroll->setContentUnitSquareScaledSize({2, 2});
    EXPECT_EQ(scroll->contentUnitSquareScaledSize(), (ns::Size{2, 2}));
    EXPECT_FLOAT_EQ(clip->bounds().size.width, clip->frame().size.width / 2);
    EXPECT_FLOAT_EQ(ns::MidX(clip->bounds()), middle.x);
    EXPECT_FLOAT_EQ(ns::MidY(clip->bounds()), middle.y);
    // A zero in one direction is enough for a refusal: the visible size is the frame divided by
    // the scale and would have no finite value.
    EXPECT_THROW(scroll->setContentUnitSquareScaledSize({0, 1}), ns::Exception);

    // Zoomed out, the whole page shows in the middle of the view.
    scroll->setContentUnitSquareScaledSize({0.1f, 0.1f});
    // At a tenth the clip view spans about 2000 units, more than the document's 1000. Centring
    // lets the bounds start below zero, near -500, so that their middle falls on 500.
    EXPECT_FLOAT_EQ(ns::MidX(clip->bounds()), 500);
    EXPECT_FLOAT_EQ(ns::MidY(clip->bounds()), 500);
    EXPECT_EQ(scroll->documentView(), document.get());
}

TEST(KLTApplicationAdditions, MenusAndPopUpsChooseByRepresentedObject) {
    AppHarness harness;
    auto menu = ns::make<KLTMenu>("Layers");
    auto target = ns::make<Listener>();
    for (const char* name : {"Back", "Front"})
        menu->addItemWithTitleActionTargetRepresentedObject(name, ns::SEL("moveToLayer:"), target.get(),
                                                             ns::String::with(name).get());
    EXPECT_EQ(menu->itemWithRepresentedObject(ns::String::with("Front").get()), menu->itemAtIndex(1));
    EXPECT_EQ(menu->itemAtIndex(0)->target(), target.get());
    // Takes away the item at the index and those after it, so only Back remains.
    menu->removeItemsFromIndex(1);
    EXPECT_EQ(menu->numberOfItems(), 1);

    auto popUp = ns::PopUpButtonCell::popUpCell("", false);
    auto image = ns::make<ns::Image>(ns::Size{8, 8});
    KLTPopUpAddItemWithImageTag(popUp.get(), image.get(), 7);
    // The addition is also known to the cell as a selector, beside the plain function called next.
    EXPECT_TRUE(popUp->respondsToSelector("addItemWithImage:tag:representedObject:"));
    KLTPopUpAddItemWithImageTagRepresentedObject(popUp.get(), image.get(), 3, ns::String::with("dashed").get());
    EXPECT_EQ(popUp->itemAtIndex(0)->image(), image.get());
    EXPECT_EQ(popUp->itemAtIndex(0)->tag(), 7);
    EXPECT_TRUE(KLTPopUpSelectItemWithRepresentedObject(popUp.get(), ns::String::with("dashed").get()));
    EXPECT_EQ(popUp->indexOfSelectedItem(), popUp->numberOfItems() - 1);
    // No item holds this object, so the call returns false and leaves the selection on the item
    // chosen before.
    EXPECT_FALSE(KLTPopUpSelectItemWithRepresentedObject(popUp.get(), ns::String::with("dotted").get()));
    EXPECT_EQ(popUp->indexOfSelectedItem(), popUp->numberOfItems() - 1);
}

TEST(KLTApplicationAdditions, SetUpMistakesAreLoggedOnceEach) {
    AppHarness harness;
    ns::LogCapture log;
    auto sender = ns::make<Listener>();
    auto text = ns::String::with("*** Warning - Your editor Listener should have the window outlet connected");
    // The selector's two colons take the text and then the sender. The second, identical message
    // must add nothing: the list and the log each hold one entry afterwards.
    for (int i = 0; i < 2; ++i) harness.app()->performSelector("setupAlertFrom::", text.get(), sender.get());
    // An entry joins the sender's class name and the text, so the same text from another class
    // would read differently.
    EXPECT_EQ(KLTApplicationSetupAlerts(), (std::vector<std::string>{"Listener: " + text->string()}));
    EXPECT_EQ(log.messages().size(), 1u);
}

// The texts of the text fields in a window.
std::vector<std::string> textsOf(ns::View* view) {
    std::vector<std::string> texts;
    // Takes the view itself before its subviews, so the texts come out depth first. A view that is
    // no text field is still searched below.
    if (auto* field = ns::dynamicCast<ns::TextField>(view)) texts.push_back(field->stringValue());
    for (const auto& sub : view->subviews())
        for (const std::string& text : textsOf(sub.get())) texts.push_back(text);
    return texts;
}

TEST_F(ControlFixture, SimpleAlertSheetsShowTheFilledMessageWithOneButton) {
    // The file name itself contains a format sequence. It must arrive unchanged, so the filled
    // message may not go through formatting a second time.
    KLTBeginSimpleAlertSheet("Save As Error", window.get(), "Couldn't save %@ as %@", "a%d.qvd", "PDF");
    ns::Window* sheet = window->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    auto texts = textsOf(sheet->contentView());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Couldn't save a%d.qvd as PDF"), texts.end());
    harness.pressButton(sheet, "OK");
    // Lets pending work finish, so that the sheet has gone from the window before the next check.
    harness.runUntilIdle();
    EXPECT_EQ(window->attachedSheet(), nullptr);

    KLTBeginSimpleCriticalAlertSheet("Update Formatter", window.get(), "Failed to replace %@", "Price");
    ASSERT_NE(window->attachedSheet(), nullptr);
    harness.pressButton(window->attachedSheet(), "OK");
    harness.runUntilIdle();
    EXPECT_EQ(window->attachedSheet(), nullptr);
}

} // namespace
