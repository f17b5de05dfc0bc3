// The inspector base: its derived name, the end of text editing, the
// alignment matrices, measurement conversion through the current document,
// its icon and the checks of its nib.
#include "InspectorFixture.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"

#include "QVKApplication/additions/Application+KLTSetupAlert.h"
#include "appkit/AttributeNames.h"
#include "appkit/ButtonCell.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Nib.h"
#include "appkit/TextField.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "support/ActionRecorder.h"

using namespace ns;

// An old inspector that names itself after its class.
class QVLayerInspector : public QVInspector {
    // inspectorName is not overridden here, so the base class has to derive a name from the class
    // name and report the deprecation.
    NS_OBJECT(QVLayerInspector, QVInspector)
    static void describeClass(ClassBuilder<QVLayerInspector>&) {}

protected:
    QVLayerInspector() = default;
};
NS_DEFINE_CLASS_UNLISTED(QVLayerInspector)

// Inspectors whose nibs miss the window, have no view, or have two.
#define NIB_CHECKED_INSPECTOR(Name)                                                                                \
    class Name : public QVInspector {                                                                              \
        NS_OBJECT(Name, QVInspector)                                                                               \
        static void describeClass(ClassBuilder<Name>&) {}                                                          \
        std::string inspectorName() const override { return #Name; }                                               \
                                                                                                                   \
    protected:                                                                                                     \
        Name() = default;                                                                                          \
    };
NIB_CHECKED_INSPECTOR(WindowlessInspector)
NIB_CHECKED_INSPECTOR(EmptyNibInspector)
NIB_CHECKED_INSPECTOR(TwoViewInspector)
NS_DEFINE_CLASS_UNLISTED(WindowlessInspector)
NS_DEFINE_CLASS_UNLISTED(EmptyNibInspector)
NS_DEFINE_CLASS_UNLISTED(TwoViewInspector)

namespace {

// A nib whose window holds `views` views, its window outlet connected when asked.
void registerCheckedNib(const std::string& name, int views, bool connected) {
    // A name that is already registered keeps its first nib, so running the test again in one
    // process does not register it twice.
    if (Nib::isRegistered(name)) return;
    // The closure runs later, when an inspector loads its nib, and so captures both values by
    // copy; the parameters are gone by then.
    Nib::registerNib(name, [views, connected](NibBuilder& nib) {
        Ref<Window> window = Window::withContentRect(Rect{{0, 0}, {200, 100}}, TitledWindowMask);
        for (int i = 0; i < views; ++i) window->contentView()->addSubview(make<View>(Rect{{0, 0}, {50, 50}}).get());
        nib.add(window);
        // Without this connection the window exists in the nib, but the inspector never receives
        // it. That is the windowless case.
        if (connected) nib.outlet(&QVInspector::setWindow, window.get());
    });
}

// Compares the whole text, including the class name in front, so an alert that merely resembles
// the expected one does not count.
bool alerted(const std::string& text) {
    auto alerts = KLTApplicationSetupAlerts();
    return std::find(alerts.begin(), alerts.end(), text) != alerts.end();
}

} // namespace

TEST(QVInspector, ANibWithoutWindowOrViewGetsAStandInAndOneWithTwoViewsShowsTheFirst) {
    AppHarness harness;
    registerCheckedNib("WindowlessInspector", 1, false);
    registerCheckedNib("EmptyNibInspector", 0, true);
    registerCheckedNib("TwoViewInspector", 2, true);

    // The nib has a window of 200 by 100 with one view, but its outlet is not connected. The size
    // of 10 by 10 shows that the inspector made a window of its own instead of finding that one.
    Ref<QVInspector> windowless = make<WindowlessInspector>();
    ASSERT_NE(windowless->window(), nullptr);
    EXPECT_EQ(windowless->window()->frame().size, (Size{10, 10}));
    EXPECT_TRUE(alerted(
        "WindowlessInspector: *** Warning - Your inspector (WindowlessInspector) should have the window outlet connected"));

    // Here the window is connected but holds no view, so the inspector puts in a text field that
    // names the inspector lacking content.
    Ref<QVInspector> empty = make<EmptyNibInspector>();
    auto* field = dynamicCast<TextField>(empty->contentView());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->stringValue(), "No content for EmptyNibInspector");

    // Two views raise an alert, yet the inspector stays usable: it takes the first subview in the
    // window's order.
    Ref<QVInspector> two = make<TwoViewInspector>();
    ASSERT_NE(two->contentView(), nullptr);
    EXPECT_EQ(two->contentView(), two->window()->contentView()->subviews().front().get());
    EXPECT_TRUE(
        alerted("TwoViewInspector: *** Warning - Your inspector (TwoViewInspector) should only have 1 top level view"));
}

TEST(QVInspector, WithoutANameOfItsOwnReportsTheDeprecationAndAnswersTheDerivedNameOnce) {
    AppHarness harness;
    auto inspector = make<QVLayerInspector>();
    // Capturing starts before the first request for the name, since it is that request, not the
    // construction, whose report is checked.
    LogCapture log;
    // A space goes before each capital after the first one, so runs of capitals come apart too:
    // "QVLayerInspector" becomes "Q V Layer Inspector".
    EXPECT_EQ(inspector->inspectorName(), "Q V Layer Inspector");
    EXPECT_TRUE(log.contains("-[QVLayerInspector inspectorName] is deprecated"));
    EXPECT_EQ(inspector->inspectorName(), "Q V Layer Inspector") << "the same answer from the cache";
    EXPECT_EQ(inspector->inspectorDisplayName(), "Q V Layer Inspector");
    // The derivation works from a class object alone, without an instance: "QVInspector" gives "Q
    // V Inspector".
    EXPECT_EQ(QVInspector::inspectorNameForClass(QVInspector::classObject()), "Q V Inspector");
}

TEST(QVInspector, EndOfEditingSendsTheActionOnTabBacktabOrOtherAndMovesOnAfterReturn) {
    AppHarness harness;
    Ref<Window> window = harness.showWindow(Rect{{0, 0}, {300, 200}});
    Ref<TextField> field = make<TextField>(Rect{{10, 150}, {100, 22}});
    window->contentView()->addSubview(field.get());
    // Counts how often take: arrives, which shows whether the inspector sent the field's action
    // itself.
    auto target = ActionRecorder::answering({"take:"});
    field->setTarget(target.get());
    field->setAction(SEL("take:"));
    // Replaces the window's method with one that just logs, so a move to the next key view can be
    // seen without building a chain of fields. The text also tells a move from the field apart
    // from one with a null view.
    Category<Window>().method("selectKeyViewFollowingView:",
                              +[](Window*, View* view) { ns::Log("moved from %@", view ? "a field" : "nothing"); });
    Ref<TestInspector> inspector = make<TestInspector>();

    struct Case {
        int movement;
        std::size_t actions;
        bool movesOn;
    };
    // The movements are 16 for Return, 17 for Tab, 18 for Backtab and 0 for any other end. Return
    // sends no action from here but moves the focus on later; the other three send the action once
    // and leave the focus alone.
    const Case cases[] = {{16, 0, true}, {17, 1, false}, {18, 1, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "movement " << c.movement);
        // Recorder and log start empty for each case; otherwise the counts of earlier rows would
        // add up.
        target->clear();
        LogCapture log;
        Ref<MutableDictionary> info = make<MutableDictionary>();
        // The movement travels boxed in the notification's user info, which is where the inspector
        // reads it at the end of editing.
        info->setObjectForKey(toObject(c.movement).get(), NSTextMovementUserInfoKey);
        // The inspector remembers the control from the beginning of editing to its end, and must
        // forget it whichever movement ended the editing.
        inspector->controlTextDidBeginEditing(make<Notification>("began", field.get()).get());
        EXPECT_EQ(inspector->editingControl(), field.get());
        inspector->controlTextDidEndEditing(make<Notification>("ended", field.get(), info.get()).get());
        EXPECT_EQ(inspector->editingControl(), nullptr);
        EXPECT_EQ(target->count(SEL("take:")), c.actions);
        EXPECT_FALSE(log.contains("moved from")) << "never at once";
        // The move is put off to the run loop. The log is therefore checked twice: empty right
        // after the notification, and filled for Return once the loop has run dry.
        harness.runUntilIdle();
        EXPECT_EQ(log.contains("moved from a field"), c.movesOn);
        EXPECT_EQ(target->count(SEL("take:")), c.actions) << "Return sends no action later either";
    }
}

TEST(QVInspector, AlignmentMatricesReadAndShowTheTextsAlignment) {
    AppHarness harness;
    Ref<TestInspector> inspector = make<TestInspector>();
    Ref<Matrix> matrix = make<Matrix>(Rect{{0, 0}, {100, 20}});
    matrix->setPrototype(ButtonCell::textCell("").get());
    matrix->renewRows(1, 4);
    // Tags, not positions, carry the alignment: 0 is left, 1 right, 2 centre and 3 justified.
    // Natural, 4, has no cell of its own.
    for (long tag = 0; tag < 4; ++tag) matrix->cellAtRow(0, tag)->setTag(tag);
    // Configuring makes the inspector the matrix's target, sets the tool tips by tag and leaves no
    // cell selected until an alignment is shown.
    inspector->configureTextAlignmentMatrix(matrix.get(), SEL("alignText:"));
    EXPECT_EQ(matrix->target(), inspector.get());
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->toolTipForCell(matrix->cellWithTag(1)), "Align Right");

    // Option alone turns left or right into natural; with Shift it does not.
    struct Choice {
        long tag;
        unsigned modifiers;
        long expected;
    };
    // With Option, tag 1 gives 4, while tag 2 stays 2 because centre has no natural counterpart.
    // Adding Shift brings tag 1 back to 1.
    const Choice choices[] = {{0, AlternateKeyMask, 4},
                              {1, AlternateKeyMask, 4},
                              {2, AlternateKeyMask, 2},
                              {1, AlternateKeyMask | ShiftKeyMask, 1},
                              {1, 0, 1}};
    for (const Choice& choice : choices) {
        matrix->selectCellWithTag(choice.tag);
        // The modifiers come from the application's current event, not from an argument, so each
        // row first installs an event that carries its own.
        harness.app()->setCurrentEvent(Event::keyEvent('a', choice.modifiers).get());
        EXPECT_EQ(inspector->effectiveTextAlignmentFromMatrix(matrix.get()), choice.expected)
            << "tag " << choice.tag << " modifiers " << choice.modifiers;
    }

    // -1 is the answer for mixed text and selects no cell.
    inspector->updateTextAlignmentMatrix(matrix.get(), -1);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    // Natural has no cell, so the left one stands for it. Reading the matrix back without Option
    // would give 0, not 4.
    inspector->updateTextAlignmentMatrix(matrix.get(), 4);
    EXPECT_EQ(matrix->selectedCell(), matrix->cellWithTag(0));
    inspector->updateTextAlignmentMatrix(matrix.get(), 2);
    EXPECT_EQ(matrix->selectedCell(), matrix->cellWithTag(2));

    auto styled = [](TextAlignment alignment) {
        Ref<MutableParagraphStyle> style = make<MutableParagraphStyle>();
        style->setAlignment(alignment);
        return style;
    };
    // The text has 12 characters: "left" with its line break fills 0 to 4, and "centre" with its
    // own fills 5 to 11. The two ranges below meet at 5 without gap or overlap.
    Ref<MutableAttributedString> text = MutableAttributedString::with("left\ncentre\n");
    text->addAttribute(NSParagraphStyleAttributeName, styled(TextAlignment::Left).get(), Range{0, 5});
    text->addAttribute(NSParagraphStyleAttributeName, styled(TextAlignment::Center).get(), Range{5, 7});
    EXPECT_EQ(QVInspector::textAlignmentFromAttributedString(text.get(), Range{0, 12}, nullptr), -1) << "mixed";
    // Characters 6 to 8 lie wholly within the centred paragraph, so one alignment holds for the
    // entire range.
    EXPECT_EQ(QVInspector::textAlignmentFromAttributedString(text.get(), Range{6, 3}, nullptr), 2);
    EXPECT_EQ(QVInspector::textAlignmentFromAttributedString(text.get(), Range{3, 0}, nullptr), 0)
        << "an empty range without typing attributes";
    // An empty range has no characters to ask, so the typing attributes decide. Position 3 is in
    // the left-aligned paragraph, yet the answer is 3, justified.
    Ref<MutableDictionary> typing = make<MutableDictionary>();
    typing->setObjectForKey(styled(TextAlignment::Justified).get(), NSParagraphStyleAttributeName);
    EXPECT_EQ(QVInspector::textAlignmentFromAttributedString(text.get(), Range{3, 0}, typing.get()), 3);
}

using QVInspectorContext = InspectorPanelFixture;

TEST_F(QVInspectorContext, MeasurementsConvertThroughTheCurrentDocumentAndAFailureRevertsAndKeepsTheValue) {
    // Conversion depends on the current document, so the inspector is added and the panel updated
    // before any measurement is read.
    auto inspector = add("Measuring", 0);
    update();
    float value = 5;
    EXPECT_TRUE(inspector->scaledMeasurementFromString(&value, String::with("72 pt").get()));
    EXPECT_FLOAT_EQ(value, 72);
    // An inch is 72 points, so both spellings lead to the same value.
    EXPECT_TRUE(inspector->naturalMeasurementFromString(&value, String::with("1 in").get()));
    EXPECT_FLOAT_EQ(value, 72);

    // Taken as a baseline, because earlier updates may already have reverted the inspector; the
    // check is for exactly one more.
    int reverts = inspector->reverts();
    // Set to something other than the last result, so that an overwritten value would show.
    value = 5;
    EXPECT_FALSE(inspector->scaledMeasurementFromString(&value, String::with("lots").get()));
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(inspector->reverts(), reverts + 1);

    // Caught by hand rather than with EXPECT_THROW, because the exception's name and reason are
    // checked too. A null pointer is a caller's mistake and raises, unlike unreadable text, which
    // returns false.
    try {
        inspector->scaledMeasurementFromString(nullptr, String::with("1 in").get());
        ADD_FAILURE() << "a null pointer raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInvalidArgumentException);
        EXPECT_EQ(e.reason(), "NULL measurement or string passed to scaledMeasurement:fromString:");
    }
    EXPECT_THROW(inspector->naturalMeasurementFromString(&value, nullptr), Exception);
}

TEST_F(QVInspectorContext, AFailedConversionTellsTheUserOnTheDocumentsWindowAndByName) {
    // The document is opened with its window displayed, because the sheet for a failed conversion
    // needs a window to hang on.
    Ref<ZNRDocument> shown = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
        ZNRDocument::defaultDocumentType(), true);
    ASSERT_TRUE(shown && !shown->windowControllers().empty());
    Window* window = shown->windowControllers().front()->window();
    auto inspector = add("Measuring", 0);
    manager->updateInspectorPanelFromDocument(shown.get());
    float value = 5;
    // Calls the method by selector instead of directly, so the pointer to the float goes in boxed
    // and the bool comes back boxed. The lambda refers to value itself, so the result lands in the
    // variable checked below.
    auto convert = [&](const char* text) {
        return fromObject<bool>(inspector
                                    ->performSelector("scaledMeasurement:fromString:", toObject(&value).get(),
                                                      String::with(text).get())
                                    .get());
    };
    EXPECT_TRUE(convert("1 in"));
    EXPECT_FLOAT_EQ(value, 72);
    EXPECT_EQ(window->attachedSheet(), nullptr);
    // The value still holds 72 from the successful conversion; a failure must leave it so.
    EXPECT_FALSE(convert("lots"));
    EXPECT_FLOAT_EQ(value, 72);
    Window* sheet = window->attachedSheet();
    ASSERT_TRUE(sheet) << "the invalid-measurement sheet";
    EXPECT_EQ(AppHarness::fieldTextStartingWith(sheet, "Invalid"),
              "Invalid measurement \"lots\"\nValid measurements are a quantity followed by an optional "
              "(alternative) unit specifier.\ne.g. \"1 in\", \"2.54 cm\", or \"72 pt\"");
    harness.runUntilIdle(); // the newly opened window settles before the user's click
    // Pressing the button ends the sheet, and the run loop must go idle before the window is
    // checked for having let it go.
    harness.pressButton(sheet, "OK");
    harness.runUntilIdle();
    EXPECT_EQ(window->attachedSheet(), nullptr);
    shown->close();
}

TEST_F(QVInspectorContext, TheSelectionIsDescribedAsNothingItsGraphicsNameOrMultiple) {
    auto inspector = add("Describing", 0);
    update();
    EXPECT_EQ(inspector->selectionDescription(), "");
    // Each call adds one more selected rectangle, so the description goes from empty through the
    // graphic's name to "Multiple". Two graphics of the same kind still count as multiple.
    rectangle(true);
    update();
    EXPECT_EQ(inspector->selectionDescription(), "Rectangle");
    rectangle(true);
    update();
    EXPECT_EQ(inspector->selectionDescription(), "Multiple");
    EXPECT_EQ(inspector->informationForInspectorWindow(), "") << "it does not describe the selection";
    // This fixture's document has no window controller, so asking for its window raises instead of
    // answering null.
    EXPECT_THROW(inspector->currentDocumentWindow(), Exception) << "a document without a window controller";
}

TEST(QVInspector, KeepsItsIconUnlessANewOneIsValid) {
    AppHarness harness;
    Ref<TestInspector> inspector = make<TestInspector>();
    EXPECT_EQ(inspector->inspectorImage(), nullptr) << "no bundle of its class has an icon";
    Ref<Image> icon = make<Image>(Size{48, 48});
    // Locking and unlocking focus gives the image something to show even though nothing is drawn,
    // which makes it valid. The bare image made below never gets that.
    icon->lockFocus();
    icon->unlockFocus();
    inspector->setInspectorImage(icon.get());
    ASSERT_EQ(inspector->inspectorImage(), icon.get());
    // Neither null nor an image without content replaces the icon, so a failed image load cannot
    // blank it.
    inspector->setInspectorImage(nullptr);
    inspector->setInspectorImage(make<Image>().get());
    EXPECT_EQ(inspector->inspectorImage(), icon.get());
}
