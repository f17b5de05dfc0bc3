// Where new document windows go: 21 points right and 23 down from the last,
// back to the top left of the room for documents when the next step would
// leave it, on the screen under the point; and the small additions to
// platform classes that document windows use.
#include "QuiveraUI/documents/window/QVDocumentClipView.h"
#include "QuiveraUI/documents/window/QVDocumentRulerView.h"
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/window/WindowChromeCategories.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "appkit/ClipView.h"
#include "appkit/Cursor.h"
#include "appkit/Screen.h"
#include "appkit/ScrollView.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

class Cascading : public testing::Test {
protected:
    void SetUp() override {
        // The screens are state shared by the whole program, so the present ones are recorded
        // before they are replaced, and TearDown puts them back.
        for (const auto& screen : Screen::screens())
            saved.push_back({screen->frame(), screen->visibleFrame()});
        // A main screen with a menu bar and a second one to its right.
        Screen::setScreens({{{{0, 0}, {1000, 800}}, {{0, 0}, {1000, 778}}},
                            {{{1000, 0}, {800, 600}}, {{1000, 0}, {800, 600}}}});
        // The room is the whole visible frame while the tool box stands free.
        QVToolBox::toolBox()->setFollowsDocument(false);
    }
    void TearDown() override { Screen::setScreens(saved); }
    // With the default origin and a 400 x 300 size the window starts with its top left at (50,
    // 500). None of the table's points is that one, so a window that failed to move would show.
    Ref<QVDocumentWindow> windowOfSize(Size size, Point origin = {50, 200}) {
        Ref<QVDocumentWindow> window = make<ZNRDocumentWindow>();
        window->setFrame(Rect{origin, size}, false);
        return window;
    }

    AppHarness harness;
    std::vector<Screen::Geometry> saved;
};

// A free step from (100, 700) gives (121, 677), and a 400 x 300 window there spans 121 to 521 and
// 377 to 677, inside the room. From (600, 700) the right edge would be 621 + 400 = 1021, past
// 1000, so both axes start over. From (100, 320) the bottom would be 297 - 300 = -3, so only y
// goes back to the top, 778.
TEST_F(Cascading, TheNextPointStepsInsideTheRoomOrWrapsToItsTopLeft) {
    struct Case {
        const char* what;
        // A window larger than the room on one axis is pinned there while the other axis keeps
        // stepping. A width of 1200 holds x at 0 and still moves y to 677; a height of 900 holds y
        // at 778 and still moves x to 121.
        Size size;
        Point from, next;
    } cases[] = {
        {"room on both axes", {400, 300}, {100, 700}, {121, 677}},
        {"no room to the right", {400, 300}, {600, 700}, {0, 778}},
        {"no room below", {400, 300}, {100, 320}, {121, 778}},
        {"on the second screen", {400, 300}, {1100, 500}, {1121, 477}},
        {"on no screen: the main one", {400, 300}, {5000, 5000}, {0, 778}},
        {"too wide, room below", {1200, 300}, {100, 700}, {0, 677}},
        {"too wide, no room below", {1200, 300}, {100, 320}, {0, 778}},
        {"too tall", {400, 900}, {100, 700}, {121, 778}},
        {"too wide and too tall", {1200, 900}, {100, 700}, {0, 778}},
    };
    for (const Case& c : cases) {
        Ref<QVDocumentWindow> window = windowOfSize(c.size);
        // The answer is the point for the next window. This window itself is placed at the point
        // passed in, which the line below checks.
        EXPECT_EQ(window->cascadeTopLeftFromPoint(c.from), c.next) << c.what;
        EXPECT_EQ(window->topLeftPoint(), c.from) << c.what << ": the window goes to the point given";
    }
}

TEST_F(Cascading, FromTheZeroPointTheWindowStaysAndTheNextStepsFromIt) {
    Ref<QVDocumentWindow> window = windowOfSize({400, 300}, {50, 200});
    // Zero stands for "leave the window where it is", not for a place on the screen. The frame's
    // top left is (50, 200 + 300) = (50, 500), and one step from there is (71, 477).
    EXPECT_EQ(window->cascadeTopLeftFromPoint({0, 0}), (Point{71, 477}));
    EXPECT_EQ(window->frame().origin, (Point{50, 200}));
}

TEST_F(Cascading, TheScreenUnderAPointIsTheLastHoldingItElseTheMainOne) {
    EXPECT_EQ(QVScreenForPoint({1500, 100})->frame().origin, (Point{1000, 0}));
    EXPECT_EQ(QVScreenForPoint({10, 10})->frame().origin, (Point{0, 0}));
    EXPECT_EQ(QVScreenForPoint({-500, -500}), Screen::mainScreen());
}

TEST(WindowChromeCategories, AnyScrollViewTakesAClipViewOfAnotherClassKeepingItsSettings) {
    Ref<ScrollView> scroll = make<ScrollView>(Rect{{0, 0}, {300, 200}});
    // Smaller than the scroll view on both axes, so that centring shows up below as a negative
    // bounds origin.
    Ref<View> document = make<View>(Rect{{0, 0}, {100, 100}});
    scroll->setDocumentView(document.get());
    ClipView* old = scroll->contentView();
    // This cursor and the next setting differ from a new clip view's defaults, so finding them
    // after the swap proves that they were carried over.
    old->setDocumentCursor(Cursor::IBeamCursor());
    old->setCopiesOnScroll(false);
    // Copied by value before the swap, after which the old clip view should no longer be used.
    Rect frame = old->frame();

    ASSERT_TRUE(scroll->respondsToSelector(SEL("setClipViewClass:")));
    KLTScrollViewSetClipViewClass(scroll.get(), QVDocumentClipView::classObject());
    auto* clip = dynamicCast<QVDocumentClipView>(scroll->contentView());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->documentView(), document.get());
    EXPECT_EQ(clip->frame(), frame);
    EXPECT_EQ(clip->documentCursor(), Cursor::IBeamCursor());
    EXPECT_FALSE(clip->copiesOnScroll());
    EXPECT_LT(clip->bounds().origin.x, 0) << "the new clip view centres the small document";

    // A class that is not a clip view raises an exception, and the clip view already in place must
    // survive the refused change.
    EXPECT_THROW(KLTScrollViewSetClipViewClass(scroll.get(), View::classObject()), Exception);
    EXPECT_EQ(scroll->contentView(), clip);
    EXPECT_TRUE(make<ZNRDocumentWindow>()->respondsToSelector(SEL("printWindow:")));
}

// An accessory view that wants to hear of the ruler's changes.
class UpdatedAccessory : public View {
    NS_OBJECT(UpdatedAccessory, View)
    static void describeClass(ClassBuilder<UpdatedAccessory>& b) {
        // Registers the method under its selector, so that a ruler can find and call it by name
        // without knowing this class.
        b.method("rulerViewDidUpdate:", &UpdatedAccessory::rulerViewDidUpdate);
    }

public:
    // Keeps one entry per call, so the test can check how often the ruler reported as well as
    // which ruler it was.
    void rulerViewDidUpdate(RulerView* ruler) { rulers.push_back(ruler); }
    std::vector<RulerView*> rulers;

protected:
    UpdatedAccessory() : View(Rect{{0, 0}, {20, 10}}) {}
};
NS_DEFINE_CLASS(UpdatedAccessory)

TEST(DocumentRulers, AreDocumentRulerViewsThatTellTheirAccessoryOfNewUnitsAndOrigins) {
    Ref<QVDocumentScrollView> scroll = make<QVDocumentScrollView>(Rect{{0, 0}, {300, 200}});
    scroll->setHasHorizontalRuler(true);
    auto* ruler = dynamicCast<QVDocumentRulerView>(scroll->horizontalRulerView());
    ASSERT_TRUE(ruler);
    EXPECT_FALSE(dynamicCast<QVDocumentRulerView>(make<ScrollView>(Rect{})->horizontalRulerView()))
        << "other scroll views keep the platform's rulers";

    Ref<UpdatedAccessory> accessory = make<UpdatedAccessory>();
    ruler->setAccessoryView(accessory.get());
    // Setting the same accessory twice must neither lose it nor make it hear of each change twice.
    ruler->setAccessoryView(accessory.get());
    EXPECT_EQ(ruler->accessoryView(), accessory.get());
    ruler->setMeasurementUnits("Centimeters");
    ruler->setOriginOffset(12);
    // One entry for the units and one for the origin. Setting the accessory reported nothing, and
    // a doubled registration would have left four.
    EXPECT_EQ(accessory->rulers, (std::vector<RulerView*>{ruler, ruler}));
    // A new thickness is not a change the accessory is told about, so the count stays at 2.
    ruler->setRuleThickness(ruler->ruleThickness() + 4);
    EXPECT_EQ(accessory->rulers.size(), 2u);
}

} // namespace
