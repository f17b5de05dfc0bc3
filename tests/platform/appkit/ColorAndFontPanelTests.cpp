// The colour and font panels through the scripted user: a colour chosen in
// the panel reaching the first responder and the active wells, alpha left
// out, colours dragged out of a view; the font panel made from the
// manager's factory, and a face or size chosen in it converting the first
// responder's font.
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/ColorPanelViews.h"
#include "appkit/ColorWell.h"
#include "appkit/Font.h"
#include "appkit/FontCatalog.h"
#include "appkit/FontManager.h"
#include "appkit/FontPanel.h"
#include "appkit/ListView.h"
#include "appkit/Panel.h"
#include "appkit/Screen.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "appkit/Button.h"
#include "appkit/display/DisplayEvents.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// A first responder that takes colours and fonts as a document view would.
class Canvas : public ns::View {
    NS_OBJECT(Canvas, ns::View)
    static void describeClass(ns::ClassBuilder<Canvas>& b) {
        b.method("changeColor:", &Canvas::changeColor).method("changeFont:", &Canvas::changeFont);
    }
    bool acceptsFirstResponder() override { return true; }
    void changeColor(ns::Object* sender) {
        senders.push_back(sender);
        color = ns::dynamicCast<ns::Color>(sender->performSelector("color"));
    }
    void changeFont(ns::Object* sender) {
        senders.push_back(sender);
        auto* manager = ns::dynamicCast<ns::FontManager>(sender);
        for (auto& font : fonts) font = manager->convertFont(font.get());
    }
    std::vector<ns::Object*> senders;
    ns::Ref<ns::Color> color;
    std::vector<ns::Ref<ns::Font>> fonts;

protected:
    using ns::View::View;
};
NS_DEFINE_CLASS(Canvas)

class WellTarget : public ns::Object {
    NS_OBJECT(WellTarget, ns::Object)
    static void describeClass(ns::ClassBuilder<WellTarget>& b) { b.method("taken:", &WellTarget::taken); }
    void taken(ns::Object*) { ++count; }
    int count = 0;
};
NS_DEFINE_CLASS(WellTarget)

// An inspector's panel: it takes the keyboard only for a click that needs it,
// and ends its editing (its first responder goes) as it loses the keyboard.
class EditEndingPanel : public ns::Panel {
    NS_OBJECT(EditEndingPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<EditEndingPanel>&) {}
    void resignKeyWindow() override {
        ns::Panel::resignKeyWindow();
        makeFirstResponder(this);
    }

protected:
    EditEndingPanel()
        : Panel(ns::MakeRect(400, 0, 200, 100), ns::TitledWindowMask | ns::UtilityWindowMask,
                ns::BackingStoreType::Buffered, true) {
        setBecomesKeyOnlyIfNeeded(true);
    }
};
NS_DEFINE_CLASS(EditEndingPanel)

// The program's font panel: its accessory view is made with it.
class DefaultFontPanel : public ns::FontPanel {
    NS_OBJECT(DefaultFontPanel, ns::FontPanel)
    static void describeClass(ns::ClassBuilder<DefaultFontPanel>&) {}

protected:
    DefaultFontPanel() { setAccessoryView(ns::make<ns::Button>(ns::MakeRect(0, 0, 120, 30)).get()); }
};
NS_DEFINE_CLASS(DefaultFontPanel)

struct PanelFixture : ::testing::Test {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    ns::Ref<Canvas> canvas = [this] {
        auto view = ns::make<Canvas>(ns::MakeRect(0, 0, 300, 200));
        window->contentView()->addSubview(view.get());
        window->makeFirstResponder(view.get());
        return view;
    }();

    ns::Ref<ns::ColorWell> well(ns::Rect frame, WellTarget* target = nullptr) {
        auto w = ns::make<ns::ColorWell>(frame);
        window->contentView()->addSubview(w.get());
        if (target) {
            w->setTarget(target);
            w->setAction("taken:");
        }
        return w;
    }
};

TEST_F(PanelFixture, ChosenColourReachesTheFirstResponderAndTheActiveWells) {
    EXPECT_FALSE(ns::ColorPanel::sharedColorPanelExists());
    harness.app()->performSelector("orderFrontColorPanel:", nullptr);
    ASSERT_TRUE(ns::ColorPanel::sharedColorPanelExists());
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    EXPECT_TRUE(panel->isVisible());

    auto target = ns::make<WellTarget>();
    auto active = well(ns::MakeRect(300, 0, 0, 0), target.get());
    auto idle = well(ns::MakeRect(300, 0, 0, 0));
    active->setColor(ns::Color::blueColor().get());
    idle->setColor(ns::Color::blackColor().get());
    // Activating a well shows its colour without recolouring the selection.
    active->activate(true);
    EXPECT_TRUE(panel->color()->isEqual(ns::Color::blueColor().get()));
    EXPECT_TRUE(canvas->senders.empty());

    int notes = 0;
    auto observer = ns::make<ns::Object>();
    ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), ns::NSColorPanelColorDidChangeNotification,
                                                         panel, [&](ns::Notification*) { ++notes; });
    auto red = ns::Color::colorWithCalibratedRed(1, 0, 0, 1);
    panel->setColor(red.get());
    EXPECT_EQ(canvas->senders, (std::vector<ns::Object*>{panel}));
    ASSERT_TRUE(canvas->color);
    EXPECT_TRUE(canvas->color->isEqual(red.get()));
    EXPECT_TRUE(active->color()->isEqual(red.get()));
    EXPECT_EQ(target->count, 1);
    EXPECT_TRUE(idle->color()->isEqual(ns::Color::blackColor().get()));
    EXPECT_EQ(notes, 1);
    ns::NotificationCenter::defaultCenter()->removeObserver(observer.get());
}

// A click on a well is all it takes: the colour panel, never opened before,
// comes up showing the well's colour, and what is chosen in it goes to that well.
TEST_F(PanelFixture, AClickOnAWellOpensTheColourPanelBoundToIt) {
    ASSERT_FALSE(ns::ColorPanel::sharedColorPanelExists());
    auto target = ns::make<WellTarget>();
    auto clicked = well(ns::MakeRect(20, 20, 40, 30), target.get());
    clicked->setColor(ns::Color::blueColor().get());
    harness.click(window.get(), {40, 35});
    ASSERT_TRUE(ns::ColorPanel::sharedColorPanelExists()) << "the click opened no colour panel";
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(clicked->isActive());
    EXPECT_TRUE(panel->color()->isEqual(ns::Color::blueColor().get()));
    auto red = ns::Color::colorWithCalibratedRed(1, 0, 0, 1);
    panel->setColor(red.get());
    EXPECT_TRUE(clicked->color()->isEqual(red.get()));
    EXPECT_EQ(target->count, 1);

    // A disabled well opens nothing and stays as it is.
    harness.click(window.get(), {40, 35});
    EXPECT_FALSE(clicked->isActive());
    clicked->setEnabled(false);
    harness.click(window.get(), {40, 35});
    EXPECT_FALSE(clicked->isActive());
}

TEST_F(PanelFixture, AlphaIsLeftOutWhileThePanelHidesIt) {
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    auto translucent = ns::Color::colorWithCalibratedRed(0, 1, 0, 0.25);
    panel->setColor(translucent.get());
    EXPECT_DOUBLE_EQ(canvas->color->alphaComponent(), 0.25);

    // Hiding alpha makes the shown colour opaque at once, and every later pick.
    panel->setShowsAlpha(false);
    EXPECT_DOUBLE_EQ(panel->color()->alphaComponent(), 1.0);
    panel->setColor(translucent.get());
    EXPECT_DOUBLE_EQ(canvas->color->alphaComponent(), 1.0);
    EXPECT_DOUBLE_EQ(canvas->color->greenComponent(), 1.0);
    EXPECT_DOUBLE_EQ(translucent->alphaComponent(), 0.25); // the caller's colour is untouched
}

TEST_F(PanelFixture, TargetHearsStepsOfTheChoiceOnlyWhenContinuous) {
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    auto target = ns::make<WellTarget>();
    panel->setTarget(target.get());
    panel->setAction("taken:");
    panel->setContinuous(false);
    panel->setColorWhileChoosing(ns::Color::redColor().get());
    EXPECT_EQ(target->count, 0);
    EXPECT_TRUE(canvas->senders.empty());
    EXPECT_TRUE(panel->color()->isEqual(ns::Color::redColor().get()));
    panel->setColor(ns::Color::redColor().get());
    EXPECT_EQ(target->count, 1);
    panel->setContinuous(true);
    panel->setColorWhileChoosing(ns::Color::greenColor().get());
    EXPECT_EQ(target->count, 2);
    EXPECT_EQ(canvas->senders.size(), 2u);
}

TEST_F(PanelFixture, DraggedColourDropsOnAWell) {
    auto target = ns::make<WellTarget>();
    auto dest = well(ns::MakeRect(200, 100, 40, 30), target.get());
    dest->setColor(ns::Color::blackColor().get());
    harness.duringDrags([&](ns::DragSession* session) {
        session->moveTo(window.get(), {220, 115});
        session->drop();
    });
    auto event = ns::Event::mouseEvent(ns::EventType::LeftMouseDown, {20, 20}, 0, window.get());
    EXPECT_TRUE(ns::ColorPanel::dragColor(ns::Color::orangeColor().get(), event.get(), canvas.get()));
    harness.duringDrags(nullptr);
    EXPECT_TRUE(dest->color()->isEqual(ns::Color::orangeColor().get()));
    EXPECT_EQ(target->count, 1);
    EXPECT_FALSE(ns::ColorPanel::dragColor(nullptr, event.get(), canvas.get()));
}

TEST_F(PanelFixture, FontPanelIsMadeFromTheManagersFactory) {
    ns::FontManager* manager = ns::FontManager::sharedFontManager();
    EXPECT_THROW(manager->setFontPanelFactory(WellTarget::classObject()), ns::Exception);
    manager->setFontPanelFactory(DefaultFontPanel::classObject());
    EXPECT_FALSE(ns::FontPanel::sharedFontPanelExists());
    EXPECT_EQ(manager->fontPanel(false), nullptr);

    auto helvetica = ns::Font::fontWithNameSize("Helvetica", 12);
    manager->setSelectedFont(helvetica.get(), true);
    // Sent along the responder chain (a menu item or toolbar item without a
    // target), the application shows the manager's panel.
    EXPECT_EQ(harness.app()->targetForAction(ns::SEL("orderFrontFontPanel:")), harness.app());
    EXPECT_TRUE(harness.app()->sendAction(ns::SEL("orderFrontFontPanel:"), nullptr, nullptr));
    ns::FontPanel* panel = ns::FontPanel::sharedFontPanel();
    EXPECT_TRUE(ns::isa<DefaultFontPanel>(panel));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->panelFont(), helvetica.get());
    EXPECT_TRUE(panel->isMultiple());
    // The accessory sits below the panel's own controls, which keep their room.
    ASSERT_NE(panel->accessoryView(), nullptr);
    EXPECT_EQ(panel->accessoryView()->superview(), panel->contentView());
    EXPECT_FLOAT_EQ(panel->contentView()->frame().size.height, 270);

    // The selection the manager hears is shown in the panel.
    auto times = ns::Font::fontWithNameSize("Times-Roman", 14);
    manager->setSelectedFont(times.get(), false);
    EXPECT_EQ(panel->panelFont(), times.get());
    EXPECT_FALSE(panel->isMultiple());
}

TEST_F(PanelFixture, ChoicesInTheFontPanelConvertTheResponderFonts) {
    ns::FontManager* manager = ns::FontManager::sharedFontManager();
    canvas->fonts = {ns::Font::fontWithNameSize("Helvetica", 12), ns::Font::fontWithNameSize("Courier", 18)};
    manager->setSelectedFont(canvas->fonts[0].get(), true);
    ns::FontPanel* panel = ns::FontPanel::sharedFontPanel();

    // A face keeps each font's family and size.
    EXPECT_TRUE(panel->chooseFace(700, false));
    EXPECT_EQ(canvas->senders, (std::vector<ns::Object*>{manager}));
    EXPECT_TRUE(canvas->fonts[0]->isBold());
    EXPECT_EQ(canvas->fonts[0]->familyName(), "Helvetica");
    EXPECT_FLOAT_EQ(canvas->fonts[1]->pointSize(), 18);
    EXPECT_TRUE(canvas->fonts[1]->isBold());
    EXPECT_EQ(canvas->fonts[1]->familyName(), "Courier");

    // A size keeps the face just chosen: choices do not pile up.
    EXPECT_TRUE(panel->chooseSize(24));
    EXPECT_FLOAT_EQ(canvas->fonts[0]->pointSize(), 24);
    EXPECT_TRUE(canvas->fonts[0]->isBold());
    EXPECT_EQ(canvas->fonts[1]->familyName(), "Courier");

    // A disabled panel, or a family nothing draws, changes nothing.
    EXPECT_FALSE(panel->chooseFamily("No Such Family"));
    panel->setEnabled(false);
    EXPECT_FALSE(panel->chooseSize(9));
    EXPECT_FLOAT_EQ(canvas->fonts[0]->pointSize(), 24);
    EXPECT_EQ(canvas->senders.size(), 2u);
}

TEST_F(PanelFixture, WhileTheFontPanelHasTheKeyboardItsChoicesGoToTheWindowItServes) {
    // The fixture's window is the document; a utility panel's view has the
    // keyboard, as an inspector's font view does.
    auto inspector = ns::make<ns::Panel>(ns::MakeRect(400, 0, 200, 100), ns::TitledWindowMask | ns::UtilityWindowMask,
                                         ns::BackingStoreType::Buffered, true);
    auto view = ns::make<Canvas>(ns::MakeRect(0, 0, 200, 100));
    inspector->contentView()->addSubview(view.get());
    inspector->makeKeyAndOrderFront(nullptr);
    inspector->makeFirstResponder(view.get());
    ASSERT_EQ(harness.app()->mainWindow(), window.get());
    view->fonts = canvas->fonts = {ns::Font::fontWithNameSize("Helvetica", 12)};
    ns::FontPanel* panel = ns::FontPanel::sharedFontPanel();
    panel->orderFront(nullptr);
    // The display gives the panel the keyboard when it is clicked.
    panel->makeKeyWindow();
    EXPECT_TRUE(panel->chooseSize(20));
    EXPECT_EQ(view->senders.size(), 1u);
    EXPECT_FLOAT_EQ(view->fonts[0]->pointSize(), 20);
    EXPECT_TRUE(canvas->senders.empty()) << "the document's view is not the one served";

    // Once the document has had the keyboard again, it is served.
    window->makeKeyWindow();
    panel->makeKeyWindow();
    EXPECT_TRUE(panel->chooseSize(24));
    EXPECT_FLOAT_EQ(canvas->fonts[0]->pointSize(), 24);
    EXPECT_EQ(view->senders.size(), 1u);
    panel->orderOut(nullptr);
    inspector->orderOut(nullptr);
}

// The middle of a view's rectangle in its window.
ns::Point middleOf(ns::View* view, ns::Rect rect) {
    ns::Rect r = view->convertRectToView(rect, nullptr);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

TEST_F(PanelFixture, TheFontPanelTakesTheKeyboardOnlyForItsSizeFieldAndServesTheViewThatOpenedIt) {
    auto inspector = ns::make<EditEndingPanel>();
    auto view = ns::make<Canvas>(ns::MakeRect(0, 0, 200, 100));
    inspector->contentView()->addSubview(view.get());
    inspector->makeKeyAndOrderFront(nullptr);
    inspector->makeFirstResponder(view.get());
    view->fonts = {ns::Font::fontWithNameSize("Helvetica", 12)};
    ns::FontManager::sharedFontManager()->orderFrontFontPanel(view.get());
    ns::FontPanel* panel = ns::FontPanel::sharedFontPanel();
    ASSERT_TRUE(panel->isVisible());
    // The display hands the keyboard to every window it shows: the panel,
    // merely shown, leaves it with the key window.
    ns::ApplyDisplayEvent(ns::MakeDisplayEvent(ns::DisplayEventSubtype::WindowFocused, panel, {}).get());
    EXPECT_EQ(harness.app()->keyWindow(), inspector.get());
    // A click in a list chooses for the key window's first responder and leaves it the keyboard.
    harness.click(panel, middleOf(panel->sizeList(), panel->sizeList()->rectOfRow(0)));
    EXPECT_EQ(harness.app()->keyWindow(), inspector.get());
    ASSERT_EQ(view->senders.size(), 1u);
    EXPECT_FLOAT_EQ(view->fonts[0]->pointSize(), std::stof(panel->sizeList()->rows()[0].title));
    // A click in the size field takes the keyboard; the inspector ends its
    // editing, yet a typed size still reaches the view that opened the panel.
    harness.click(panel, middleOf(panel->sizeField(), panel->sizeField()->bounds()));
    EXPECT_EQ(harness.app()->keyWindow(), panel);
    EXPECT_EQ(inspector->firstResponder(), inspector.get());
    EXPECT_TRUE(panel->chooseSize(24));
    EXPECT_FLOAT_EQ(view->fonts[0]->pointSize(), 24);
    EXPECT_TRUE(canvas->senders.empty()) << "the document's view did not open the panel";
    panel->orderOut(nullptr);
    inspector->orderOut(nullptr);
}

// A swatch or the sample dragged out of the panel lands on a well as its
// colour, and picks nothing for the window's first responder on the way.
TEST_F(PanelFixture, SwatchAndSampleDraggedOutOfThePanelDropOnAWellWithoutPicking) {
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    panel->setColor(ns::Color::orangeColor().get());
    panel->orderFront(nullptr);
    canvas->senders.clear();
    auto dest = well(ns::MakeRect(200, 100, 40, 30));
    ns::ColorSwatchesView* swatches = panel->swatchesView();
    long blue = -1;
    for (long i = 0; i < static_cast<long>(swatches->colors().size()); ++i)
        if (swatches->colors()[i]->isEqual(ns::Color::blueColor().get())) blue = i;
    ASSERT_GE(blue, 0);
    ns::View* sample = panel->sampleView();
    const struct {
        ns::View* from;
        ns::Point at;
        ns::Ref<ns::Color> expected;
    } cases[] = {
        {swatches, middleOf(swatches, swatches->rectOfSwatch(blue)), ns::Color::blueColor()},
        {sample, sample->convertPointToView({ns::MidX(sample->bounds()), ns::MidY(sample->bounds())}, nullptr),
         ns::Ref<ns::Color>(panel->color())},
    };
    for (const auto& c : cases) {
        dest->setColor(ns::Color::blackColor().get());
        harness.duringDrags([&](ns::DragSession* session) {
            session->moveTo(window.get(), {220, 115});
            session->drop();
        });
        harness.drag(panel, c.at, {c.at.x + 30, c.at.y});
        harness.duringDrags(nullptr);
        EXPECT_TRUE(dest->color()->isEqual(c.expected.get())) << c.from->className();
    }
    EXPECT_TRUE(canvas->senders.empty()) << "a drag out of the panel picked a colour";
    EXPECT_TRUE(panel->color()->isEqual(ns::Color::orangeColor().get()));
    panel->orderOut(nullptr);
}

TEST_F(PanelFixture, ColourPanelSlidersAndSwatchesPickColours) {
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    panel->setColor(ns::Color::blackColor().get());
    panel->orderFront(nullptr);

    // A click at the red slider's right end: pure red, and the other sliders follow.
    ns::Slider* red = panel->slider(ns::ColorPanel::Red);
    ns::Rect track = red->convertRectToView(red->bounds(), nullptr);
    harness.click(panel, {track.origin.x + track.size.width - 1, track.origin.y + track.size.height / 2});
    ASSERT_TRUE(canvas->color);
    ns::Ref<ns::Color> chosen = canvas->color->colorUsingColorSpaceName(ns::NSCalibratedRGBColorSpace);
    EXPECT_NEAR(chosen->redComponent(), 1, 0.02);
    EXPECT_NEAR(chosen->greenComponent(), 0, 0.02);
    EXPECT_NEAR(panel->slider(ns::ColorPanel::Saturation)->doubleValue(), 1, 0.02);
    EXPECT_NEAR(panel->slider(ns::ColorPanel::Brightness)->doubleValue(), 1, 0.02);
    EXPECT_EQ(panel->sampleView()->color(), panel->color());

    // Brightness down to nothing and back keeps the hue the user had.
    panel->slider(ns::ColorPanel::Hue)->setDoubleValue(0.5);
    panel->sliderMoved(panel->slider(ns::ColorPanel::Hue));
    panel->slider(ns::ColorPanel::Brightness)->setDoubleValue(0);
    panel->sliderMoved(panel->slider(ns::ColorPanel::Brightness));
    EXPECT_NEAR(panel->slider(ns::ColorPanel::Hue)->doubleValue(), 0.5, 0.01);

    // A swatch is a pick that keeps the opacity; the opacity slider goes with alpha.
    panel->setColor(ns::Color::colorWithCalibratedRed(0, 0, 0, 0.5).get());
    ns::ColorSwatchesView* swatches = panel->swatchesView();
    long blue = -1;
    for (long i = 0; i < static_cast<long>(swatches->colors().size()); ++i)
        if (swatches->colors()[i]->description() == ns::Color::blueColor()->description()) blue = i;
    ASSERT_GE(blue, 0);
    harness.click(panel, middleOf(swatches, swatches->rectOfSwatch(blue)));
    chosen = canvas->color->colorUsingColorSpaceName(ns::NSCalibratedRGBColorSpace);
    EXPECT_NEAR(chosen->blueComponent(), 1, 0.01);
    EXPECT_NEAR(chosen->alphaComponent(), 0.5, 0.01);
    EXPECT_FALSE(panel->slider(ns::ColorPanel::Opacity)->isHidden());
    panel->setShowsAlpha(false);
    EXPECT_TRUE(panel->slider(ns::ColorPanel::Opacity)->isHidden());
    panel->setShowsAlpha(true);
    panel->orderOut(nullptr);
}

// Brought up for the key window, the panel lies beside it on the screen
// (1440 x 878 visible) and the keyboard stays with the window.
TEST_F(PanelFixture, ColourPanelComesUpBesideTheKeyWindowAndLeavesItTheKeyboard) {
    ns::ColorPanel* panel = ns::ColorPanel::sharedColorPanel();
    const ns::Rect visible = ns::Screen::mainScreen()->visibleFrame();
    struct Case {
        ns::Rect window;
        const char* side;
    };
    const Case cases[] = {
        {ns::MakeRect(100, 400, 300, 200), "right"},
        {ns::MakeRect(1100, 400, 300, 200), "left"},
        {ns::MakeRect(0, 500, 1440, 200), "below"},
        {ns::MakeRect(0, 40, 1440, 200), "above"},
    };
    for (const Case& c : cases) {
        panel->orderOut(nullptr);
        window->setFrame(c.window, false);
        harness.app()->orderFrontColorPanel(nullptr);
        ns::Rect frame = panel->frame();
        EXPECT_TRUE(panel->isVisible()) << c.side;
        EXPECT_FALSE(ns::IntersectsRect(frame, c.window)) << c.side;
        EXPECT_TRUE(ns::ContainsRect(visible, frame)) << c.side;
        const std::string side = c.side;
        if (side == "right") {
            EXPECT_GE(ns::MinX(frame), ns::MaxX(c.window));
        }
        if (side == "left") {
            EXPECT_LE(ns::MaxX(frame), ns::MinX(c.window));
        }
        if (side == "below") {
            EXPECT_LE(ns::MaxY(frame), ns::MinY(c.window));
        }
        if (side == "above") {
            EXPECT_GE(ns::MinY(frame), ns::MaxY(c.window));
        }
        EXPECT_EQ(harness.app()->keyWindow(), window.get()) << c.side;
    }

    // On screen and clear of the window, it stays where the user put it; over the window, it moves aside.
    window->setFrame(ns::MakeRect(100, 400, 300, 200), false);
    panel->setFrameOrigin({600, 100});
    harness.app()->orderFrontColorPanel(nullptr);
    EXPECT_EQ(panel->frame().origin, (ns::Point{600, 100}));
    window->setFrame(ns::MakeRect(500, 50, 400, 400), false);
    harness.app()->orderFrontColorPanel(nullptr);
    EXPECT_FALSE(ns::IntersectsRect(panel->frame(), window->frame()));

    // A click in the panel picks a colour for the window's first responder without taking the keyboard.
    ns::ColorSwatchesView* swatches = panel->swatchesView();
    harness.click(panel, middleOf(swatches, swatches->rectOfSwatch(0)));
    EXPECT_EQ(canvas->senders, (std::vector<ns::Object*>{panel}));
    EXPECT_EQ(harness.app()->keyWindow(), window.get());
    panel->makeKeyWindow();
    EXPECT_EQ(harness.app()->keyWindow(), window.get());
    panel->orderOut(nullptr);
}

TEST_F(PanelFixture, FontPanelListsShowTheFontAndAClickChooses) {
    ns::FontPanel* panel = ns::FontPanel::sharedFontPanel();
    ASSERT_GT(panel->familyList()->numberOfRows(), 0);
    // A family with all four faces where the machine has it.
    std::string family = panel->familyList()->rows()[0].title;
    if (panel->familyList()->selectRowWithTitle("DejaVu Sans")) family = "DejaVu Sans";
    canvas->fonts = {ns::Font::fontWithFamily(family, 700, true, 18)};
    ASSERT_TRUE(canvas->fonts[0]);
    ns::FontManager::sharedFontManager()->setSelectedFont(canvas->fonts[0].get(), false);
    EXPECT_EQ(panel->familyList()->selectedTitle(), family);
    // The faces are the family's own, named as its fonts name them, lightest first.
    std::vector<std::pair<int, bool>> installed;
    std::map<std::pair<int, bool>, std::string> names;
    for (const ns::FontCatalog::Face& face : ns::FontCatalog::shared().installedFaces())
        if (face.family == family && !face.condensed && names.emplace(std::pair{face.weight, face.italic}, face.name).second)
            installed.push_back({face.weight, face.italic});
    std::sort(installed.begin(), installed.end());
    std::vector<std::string> expectedFaces;
    for (const auto& face : installed) expectedFaces.push_back(names[face]);
    std::vector<std::string> shownFaces;
    for (const auto& row : panel->faceList()->rows()) shownFaces.push_back(row.title);
    EXPECT_EQ(shownFaces, expectedFaces);
    if (family == "DejaVu Sans") {
        EXPECT_EQ(panel->faceList()->selectedTitle(), "Bold Oblique");
        EXPECT_NE(std::find(shownFaces.begin(), shownFaces.end(), "Book"), shownFaces.end());
    }
    // Another face, chosen in the list, converts the responder's font to it.
    ASSERT_GE(installed.size(), 2u);
    panel->orderFront(nullptr);
    harness.click(panel, middleOf(panel->faceList(), panel->faceList()->rectOfRow(0)));
    EXPECT_EQ(canvas->fonts[0]->weight(), installed[0].first);
    EXPECT_EQ(canvas->fonts[0]->isItalic(), installed[0].second);
    harness.click(panel, middleOf(panel->faceList(), panel->faceList()->rectOfRow(static_cast<long>(installed.size()) - 1)));
    EXPECT_EQ(canvas->fonts[0]->weight(), installed.back().first);
    EXPECT_EQ(panel->sizeField()->stringValue(), "18");
    EXPECT_EQ(panel->sizeList()->selectedTitle(), "18");
    EXPECT_EQ(panel->preview()->font()->familyName(), family) << "the preview shows the font in itself";

    // A click on a size in the list converts the responder's font; so does a typed size.
    panel->orderFront(nullptr);
    harness.click(panel, middleOf(panel->sizeList(), panel->sizeList()->rectOfRow(0)));
    float listed = std::stof(panel->sizeList()->rows()[0].title);
    EXPECT_FLOAT_EQ(canvas->fonts[0]->pointSize(), listed);
    EXPECT_TRUE(canvas->fonts[0]->isBold());
    panel->sizeField()->setStringValue("31");
    panel->sizeTyped(panel->sizeField());
    EXPECT_FLOAT_EQ(canvas->fonts[0]->pointSize(), 31);
    EXPECT_EQ(panel->sizeList()->selectedRow(), -1) << "no listed size is selected for an unlisted one";
    panel->orderOut(nullptr);
}

TEST_F(PanelFixture, AFamilyDrawnWithAStandInIsNotShownChosenSoTheStandInCanBeChosen) {
    ns::FontPanel* panel = ns::FontPanel::sharedFontPanel();
    // A family of another platform that this machine draws with a stand-in.
    for (const char* name : {"Helvetica", "Tahoma", "Verdana", "Georgia", "Palatino"}) {
        ns::Ref<ns::Font> font = ns::Font::fontWithNameSize(name, 12);
        if (font && font->installedFamily() != font->familyName()) {
            canvas->fonts = {font};
            break;
        }
    }
    if (canvas->fonts.empty()) GTEST_SKIP() << "every family asked for is installed here";
    const std::string standIn = canvas->fonts[0]->installedFamily();
    ns::FontManager::sharedFontManager()->setSelectedFont(canvas->fonts[0].get(), false);
    EXPECT_EQ(panel->familyList()->selectedRow(), -1) << "the family is not listed, and its stand-in is not it";
    EXPECT_GT(panel->faceList()->numberOfRows(), 0) << "the stand-in's faces";

    // A click on the stand-in's row chooses that family.
    long row = -1;
    for (long i = 0; i < panel->familyList()->numberOfRows() && row < 0; ++i)
        if (panel->familyList()->rows()[static_cast<std::size_t>(i)].title == standIn) row = i;
    ASSERT_GE(row, 0) << standIn << " is not listed";
    panel->orderFront(nullptr);
    panel->familyList()->scrollRectToVisible(panel->familyList()->rectOfRow(row));
    harness.click(panel, middleOf(panel->familyList(), panel->familyList()->rectOfRow(row)));
    EXPECT_EQ(canvas->fonts[0]->familyName(), standIn);
    EXPECT_EQ(panel->familyList()->selectedTitle(), standIn);
    panel->orderOut(nullptr);
}

} // namespace
