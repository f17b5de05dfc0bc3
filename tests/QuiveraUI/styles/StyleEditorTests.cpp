// The style editor: the pane choice, the texts it asks of its delegate,
// edits handed on as new styles, width conversions, the enabling forwards and
// their older names, panes of another module, and the style chooser.
#include "StyleEditorFixture.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/style-editor/QVStyleChooserPopUpButton.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorMultipleStylePane.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorNoStylePane.h"

#include "QVKApplication/controls/KLTViewSelector.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <cmath>

using namespace ns;

namespace {

// A kind of style that no pane of the framework edits.
class TestHatchStyle : public ZNRGraphicStyle {
    NS_OBJECT(TestHatchStyle, ZNRGraphicStyle)
    static void describeClass(ClassBuilder<TestHatchStyle>&) {}

protected:
    TestHatchStyle() = default;
};

// A pane of the tests' own for that kind, found like the framework's; it notes its switch messages.
class TestHatchStylePane : public QVStyleEditorPane {
    NS_OBJECT(TestHatchStylePane, QVStyleEditorPane)
    struct Meta : QVStyleEditorPane::Meta {
        // Overridden on the metaclass because the question is put to the class, without a pane
        // instance.
        Class* styleClass() const override { return TestHatchStyle::classObject(); }
    };
    static void describeClass(ClassBuilder<TestHatchStylePane>&) {}

    // Decides whether the editor may pick this pane for a style; a null style or one of another
    // kind is turned down.
    bool isPaneForStyle(ZNRGraphicStyle* style) const override { return ns::isa<TestHatchStyle>(style); }
    void editorViewDidAttach() override { calls.emplace_back("attach"); }
    void editorViewWillDetach() override { calls.emplace_back("detach"); }
    void revertStyle(ZNRGraphicStyle*) override { calls.emplace_back("revert"); }
    // Holds the switch messages in order of arrival, so a test can check their sequence as well as
    // their number.
    std::vector<std::string> calls;

protected:
    TestHatchStylePane() {
        // The nib is registered under the class name while the pane is being constructed, so it is
        // in place by the time the view is loaded. The outlet call hands the new view to the pane
        // as its editor view.
        QVRegisterPaneNib("TestHatchStylePane", classObject(), [](NibBuilder& nib) {
            View* view = nib.add(make<View>(Rect{{0, 0}, {250, 150}}));
            nib.outlet(&QVStyleEditorPane::setEditorView, view);
        });
    }
};

// A pane whose nib holds no view: the editor logs it and never shows it.
class TestViewlessStylePane : public QVStyleEditorPane {
    NS_OBJECT(TestViewlessStylePane, QVStyleEditorPane)
    static void describeClass(ClassBuilder<TestViewlessStylePane>&) {}
    // Accepts the same styles as TestHatchStylePane on purpose, so that both would compete for a
    // hatch style if this pane were kept.
    bool isPaneForStyle(ZNRGraphicStyle* style) const override { return ns::isa<TestHatchStyle>(style); }

protected:
    // The builder adds nothing and connects no outlet, which leaves the pane without an editor
    // view after loading.
    TestViewlessStylePane() { QVRegisterPaneNib("TestViewlessStylePane", classObject(), [](NibBuilder&) {}); }
};

} // namespace

// The first two classes are listed for lookup from the start. The viewless pane is defined
// unlisted and registered by the one test that needs it, so that editors made before then neither
// try to load it nor log about it.
NS_DEFINE_CLASS(TestHatchStyle)
NS_DEFINE_CLASS(TestHatchStylePane)
NS_DEFINE_CLASS_UNLISTED(TestViewlessStylePane)

TEST_F(StyleEditorTest, ANewEditorShowsTheNoStylePaneWithItsOwnTextUntilTheNextStyle) {
    auto* noStyle = editor_->pane<QVStyleEditorNoStylePane>();
    ASSERT_NE(noStyle, nullptr);
    EXPECT_EQ(shownPane(), noStyle);
    delegate_->noStyle = "Nothing here";
    // Installing a delegate does not refresh the text. The editor asks for it when a style is set,
    // even a nil one, so the default stays until the next setStyle call.
    editor_->setDelegate(delegate_.get());
    EXPECT_EQ(noStyle->noStyleText()->stringValue(), "No Style Selected");
    editor_->setStyle(nullptr);
    EXPECT_EQ(noStyle->noStyleText()->stringValue(), "Nothing here");
    delegate_->noStyle.reset();
    editor_->setStyle(nullptr);
    EXPECT_EQ(noStyle->noStyleText()->stringValue(), "No Style Selected") << "a nil answer gives the default";
}

TEST_F(StyleEditorTest, EachKindOfStyleReachesItsPaneAndTheMultipleFlagTheMultiplePane) {
    editor_->setDelegate(delegate_.get());
    delegate_->multiple = "Several";
    auto line = stroke();
    auto fill = ZNRGraphicFillStyle::fillStyle();
    editor_->setStyle(line.get());
    EXPECT_EQ(shownPane(), strokePane());
    editor_->setStyle(fill.get());
    EXPECT_EQ(shownPane(), fillPane());
    // The flag outweighs the kind of style: the same line style that chose the stroke pane above
    // now brings up the multiple pane, yet it remains the editor's current style.
    editor_->setStyleIsMultiple(line.get(), true);
    auto* multiple = editor_->pane<QVStyleEditorMultipleStylePane>();
    EXPECT_EQ(shownPane(), multiple);
    EXPECT_EQ(editor_->style(), line.get());
    EXPECT_TRUE(editor_->isMultiple());
    EXPECT_EQ(multiple->multipleStylesText()->stringValue(), "Several");
    EXPECT_TRUE(delegate_->edited.empty()) << "showing a style is no edit";
}

// The arguments must be checked before anything is stored: after the exception, the style, the
// flag and the visible pane are all as the first setStyle call left them.
TEST_F(StyleEditorTest, NilMarkedAsMultipleRaisesAndKeepsThePreviousStyle) {
    auto line = stroke();
    editor_->setStyle(line.get());
    try {
        editor_->setStyleIsMultiple(nullptr, true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInvalidArgumentException);
        EXPECT_EQ(e.reason(), "Can't set isMultiple with a nil style in setStyle:isMultiple:");
    }
    EXPECT_EQ(editor_->style(), line.get());
    EXPECT_FALSE(editor_->isMultiple());
    EXPECT_EQ(shownPane(), strokePane());
}

TEST_F(StyleEditorTest, PanesOfAnotherModuleAreFoundAndToldOfEverySwitch) {
    auto* hatch = editor_->pane<TestHatchStylePane>();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->styleEditor(), editor_.get());
    editor_->setStyle(make<TestHatchStyle>().get());
    EXPECT_EQ(shownPane(), hatch);
    // Leaving for a stroke completes the sequence. The hatch pane was attached first, then told to
    // load the style's values, and is detached now that another pane takes over.
    editor_->setStyle(stroke().get());
    EXPECT_EQ(hatch->calls, (std::vector<std::string>{"attach", "revert", "detach"}));
    EXPECT_EQ(metaclassCast<QVStyleEditorPane>(TestHatchStylePane::classObject())->styleClass(),
              TestHatchStyle::classObject());
    // The pane for no style is tied to no style class, so callers must expect null here.
    EXPECT_EQ(metaclassCast<QVStyleEditorPane>(QVStyleEditorNoStylePane::classObject())->styleClass(), nullptr);
}

TEST_F(StyleEditorTest, APaneWithoutAViewIsLoggedAndNeverShown) {
    // The fixture's editor already exists, so the class is registered first and a second editor is
    // made to find it. The log capture has to start before that editor, because the message is
    // written while it is being made.
    registerClass<TestViewlessStylePane>();
    LogCapture log;
    auto editor = QVStyleEditor::styleEditor();
    EXPECT_TRUE(log.contains("TestViewlessStylePane doesn't have an editorView"));
    EXPECT_EQ(editor->pane<TestViewlessStylePane>(), nullptr);
    // Both test panes accept this style, so showing the hatch pane's view proves that the viewless
    // one was left out of the choice.
    editor->setStyle(make<TestHatchStyle>().get());
    EXPECT_EQ(editor->editorView()->selectedView(), editor->pane<TestHatchStylePane>()->editorView());
}

// Unlike setStyle, setCurrentStyle counts as an edit and tells the delegate. Without a delegate it
// is still allowed, and the recorded count stays at 1.
TEST_F(StyleEditorTest, AnEditBecomesTheCurrentStyleAndReachesTheDelegate) {
    editor_->setStyle(stroke().get());
    editor_->setDelegate(delegate_.get());
    auto edited = stroke(1);
    editor_->setCurrentStyle(edited.get());
    EXPECT_EQ(editor_->style(), edited.get());
    ASSERT_EQ(delegate_->edited.size(), 1u);
    EXPECT_EQ(delegate_->edited[0].get(), edited.get());
    editor_->setDelegate(nullptr);
    editor_->setCurrentStyle(stroke(2).get());
    EXPECT_EQ(delegate_->edited.size(), 1u);
}

TEST_F(StyleEditorTest, WidthsConvertThroughTheDelegateOrAsPlainNumbers) {
    EXPECT_EQ(editor_->stringFromMeasurement(1.5f), "1.50");
    float value = 0;
    // Without a delegate the editor itself refuses a null destination. With one, the pointer is
    // passed on unchanged and the delegate's answer stands, so the same null gives true below.
    EXPECT_FALSE(editor_->measurementFromString(nullptr, "2"));
    EXPECT_TRUE(editor_->measurementFromString(&value, "2.25"));
    EXPECT_FLOAT_EQ(value, 2.25f);
    editor_->setDelegate(delegate_.get());
    delegate_->parseAnswer = 7.0f;
    EXPECT_TRUE(editor_->measurementFromString(nullptr, "7 pt")) << "the delegate's answer, pointer and all";
    ASSERT_EQ(delegate_->parsedInto.size(), 1u);
    EXPECT_EQ(delegate_->parsedInto[0], nullptr);
    // With no answer set and plain parsing off, the delegate refuses the text, and the editor
    // reports that refusal.
    delegate_->parseAnswer.reset();
    EXPECT_FALSE(editor_->measurementFromString(&value, "two"));
}

TEST_F(StyleEditorTest, EnablingIsForwardedAndTheOlderNamesReportTheirUse) {
    editor_->setStrokeJoinEnabled(false);
    editor_->setFillTypeEnabled(false);
    EXPECT_FALSE(strokePane()->strokeJoinPopUp()->isEnabled());
    // The prompt beside the pop-up is greyed together with the control.
    EXPECT_TRUE(strokePane()->strokeJoinPrompt()->textColor()->isEqual(Color::disabledControlTextColor().get()));
    EXPECT_FALSE(fillPane()->fillTypeMatrix()->cellAtRow(1, 0)->isEnabled());
    LogCapture log;
    // The older name does the same work as the newer one and also logs which name to use. It
    // remains reachable by selector too, with the flag boxed as an object, and can enable a
    // control again.
    editor_->setLineWidthEnabled(false);
    EXPECT_FALSE(strokePane()->strokeWidthSlider()->isEnabled());
    EXPECT_TRUE(log.contains("setLineWidthEnabled:"));
    EXPECT_TRUE(log.contains("use setStrokeWidthEnabled: instead"));
    editor_->performSelector(SEL("setLineCapEnabled:"), toObject(false).get());
    EXPECT_FALSE(strokePane()->strokeCapPopUp()->isEnabled());
    editor_->setLineCapEnabled(true);
    EXPECT_TRUE(strokePane()->strokeCapPopUp()->isEnabled());
}

TEST_F(StyleEditorTest, EndingEditingDeactivatesAPendingColourWell) {
    ColorWell* well = fillPane()->fillColorWell();
    well->activate(true);
    editor_->endEditing();
    EXPECT_FALSE(well->isActive());
}

// Creating an object by class name and then sending init must give the same result as the factory:
// panes collected and the nib loaded. The pane count is compared with the fixture's editor instead
// of a fixed number, since it depends on which pane classes are registered.
TEST_F(StyleEditorTest, AnEditorAndAPaneMadeByNameAreWhole) {
    Ref<Object> allocated = Class::named("QVStyleEditor")->createInstance();
    EXPECT_EQ(allocated->performSelector("init").get(), allocated.get());
    auto* editor = dynamicCast<QVStyleEditor>(allocated.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->panes().size(), editor_->panes().size()) << "one pane of every pane class";
    ASSERT_NE(editor->editorView(), nullptr) << "its nib was loaded";
    EXPECT_TRUE(isa<QVStyleEditorNoStylePane>(editor->styleEditorPaneForStyleIsMultiple(nullptr, false)));
    // Init must be repeatable: a second call may not collect the panes again.
    editor->performSelector("init");
    EXPECT_EQ(editor->panes().size(), editor_->panes().size()) << "a second init adds nothing";

    Ref<Object> made = Class::named("QVStyleEditor")->performSelector("styleEditor");
    ASSERT_TRUE(isa<QVStyleEditor>(made.get()));
    EXPECT_NE(dynamicCast<QVStyleEditor>(made.get())->editorView(), nullptr);

    // A pane made on its own, without an editor, must also load its nib on init, so its controls
    // and view are there.
    Ref<Object> pane = Class::named("QVStyleEditorStrokePane")->createInstance();
    pane->performSelector("init");
    EXPECT_NE(dynamicCast<QVStyleEditorStrokePane>(pane.get())->strokeWidthSlider(), nullptr);
    EXPECT_NE(dynamicCast<QVStyleEditorPane>(pane.get())->editorView(), nullptr);
}

// The last argument of each added item becomes its check mark: true gives the header the on state,
// false leaves the body off. Choosing the body and then the header must leave both as they were
// added.
TEST(StyleChooserPopUpButton, ItemsKeepTheirCheckMarksWhenChosen) {
    AppHarness harness;
    auto chooser = QVStyleChooserPopUpButton::withFrame(MakeRect(0, 0, 120, 22), true);
    chooser->awakeFromNib();
    Object* target = chooser.get();
    chooser->addItemWithTitleTargetActionTagIsPresent("Styles", nullptr, SEL(), 0, false);
    MenuItem* header = chooser->addItemWithTitleTargetActionTagIsPresent("Header", target, SEL("selectStyle:"), 1, true);
    MenuItem* body = chooser->addItemWithTitleTargetActionTagIsPresent("Body", target, SEL("selectStyle:"), 2, false);
    EXPECT_EQ(header->state(), OnState);
    EXPECT_EQ(header->tag(), 1);
    EXPECT_EQ(header->target(), target);
    chooser->selectItem(body);
    chooser->selectItem(header);
    EXPECT_EQ(header->state(), OnState);
    EXPECT_EQ(body->state(), OffState);
}
