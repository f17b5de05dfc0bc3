// Text, font and colour commands of the page editor: what a colour pick
// changes in each mode, the commands' effect on the selected text and their
// undo names, the panels following the selection, and typed text.
#include "PageEditorFixture.h"

#include "QuiveraUI/Support/ColorPanel+SetPanelColor.h"
#include "QuiveraUI/documents/page-editor/ZNRDocument+ZNRChangeColorBehaviour.h"

#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/FontPanel.h"
#include "appkit/MenuItem.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/PopUpButton.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"

using namespace ns;

namespace {

// Sends colour, font and text commands to a page view with two identical shapes selected, then
// reads the shapes' styles and text attributes, the shared panels and the undo name. Commands go
// by selector, much as a menu or panel would send them. Undo names are checked by opening a step,
// often naming it "untouched", sending the command and closing the step: a name that survives
// shows that the command set none. The colour panel, the font manager and the user defaults are
// shared by the whole process, so tests set them to a known value before relying on them.
Ref<Dictionary> styledTextAttributes(Font* font, Color* colour) {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(font, NSFontAttributeName);
    attributes->setObjectForKey(colour, NSForegroundColorAttributeName);
    return attributes;
}

// Gives both shapes a fill, a stroke, a shadow and styled text, so that each colour mode has
// something to change. They are 80 wide and start at x 10 and 110, so they do not overlap. History
// is cleared last, after the event loop has settled, and tests begin with nothing to undo.
struct TextCommandsFixture : PageEditorFixture {
    std::vector<Ref<ZNRRectangle>> shapes;

    TextCommandsFixture() {
        // A value left in the defaults would decide the mode of a document that has none of its
        // own, so it is removed here and again in the destructor.
        UserDefaults::standardUserDefaults()->removeObjectForKey(ZNRDocumentChangeColourBehaviourKey);
        for (int i = 0; i < 2; ++i) {
            auto shape = make<ZNRRectangle>();
            shape->setBounds({{10.0f + 100 * i, 10}, {80, 40}});
            shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::whiteColor().get()),
                              ZNRGraphicLineStyle::strokeStyle()});
            shape->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({2, -2}, 2, Color::colorWithCalibratedWhite(0.5, 1).get()).get());
            shape->setAttributedString(
                AttributedString::with("Text", styledTextAttributes(Font::fontWithNameSize("Helvetica", 12).get(),
                                                              Color::blackColor().get()).get()).get());
            page(0)->addGraphic(shape.get());
            shapes.push_back(shape);
        }
        selectShapes();
        window->makeFirstResponder(view(0));
        harness.runUntilIdle();
        undo()->removeAllActions();
    }
    ~TextCommandsFixture() override {
        UserDefaults::standardUserDefaults()->removeObjectForKey(ZNRDocumentChangeColourBehaviourKey);
        // Asks first whether the panel exists, so that a test which never used it does not create
        // it only to hide it.
        if (ColorPanel::sharedColorPanelExists()) ColorPanel::sharedColorPanel()->orderOut(nullptr);
    }
    // Also called within tests, since locking the layer drops the selection and unlocking does not
    // bring it back.
    void selectShapes() { page(0)->setSelectedGraphics(ZNRGraphicList(shapes.begin(), shapes.end())); }
    ZNRRectangle* shape(std::size_t i = 0) const { return shapes.at(i).get(); }
    // Looks only at the first character, which is enough while a shape's text has one style
    // throughout. Tests take a null result to mean that the attribute is absent.
    Object* textAttribute(const char* name, std::size_t i = 0) const {
        return shape(i)->attributedString()->attributeAtIndex(name, 0);
    }
    // The selector returns a boxed number, which is unpacked here for plain comparison.
    int mode() const { return fromObject<int>(document->performSelector("changeColorChanges").get()); }
};

// Gives a colour only when the graphic reports exactly one. With no fill, or with two different
// fill colours, the count is 0 or 2 and the result is null.
Color* singleFillColour(ZNRGraphic* graphic) {
    auto set = make<MutableSet>();
    graphic->gatherFillColorsInto(set.get());
    return set->count() == 1 ? dynamicCast<Color>(set->items().front().get()) : nullptr;
}

Color* singleStrokeColour(ZNRGraphic* graphic) {
    auto set = make<MutableSet>();
    graphic->gatherStrokeColorsInto(set.get());
    return set->count() == 1 ? dynamicCast<Color>(set->items().front().get()) : nullptr;
}

// A null first argument counts as different. An EXPECT_FALSE on this therefore also passes when
// there is no single colour or no attribute at all, while an EXPECT_TRUE needs a real match.
bool isSameColour(Object* a, Color* b) {
    return a && a->isEqual(b);
}

TEST_F(TextCommandsFixture, TheModeComesFromTheDocumentElseTheUserDefaultReadInRange) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(mode(), 1) << "no value anywhere";
    // Neither 9 nor -2 is brought to the nearest valid mode; both read as 1, the same as no value.
    // The 4 that follows is accepted, and it stays in the defaults for the rest of the test.
    defaults->setIntegerForKey(9, ZNRDocumentChangeColourBehaviourKey);
    EXPECT_EQ(mode(), 1) << "a default out of range";
    defaults->setIntegerForKey(-2, ZNRDocumentChangeColourBehaviourKey);
    EXPECT_EQ(mode(), 1) << "negative is out of range too";
    defaults->setIntegerForKey(4, ZNRDocumentChangeColourBehaviourKey);
    EXPECT_EQ(mode(), 4);
    document->performSelector("setChangeColorChanges:", Number::withInt(0).get());
    EXPECT_EQ(mode(), 0) << "the document's own value wins, 0 included";
    // The setter refuses 7 by throwing, and it must do so before storing anything, as the next
    // read still gives 0.
    EXPECT_THROW(document->performSelector("setChangeColorChanges:", Number::withInt(7).get()), Exception);
    EXPECT_EQ(mode(), 0) << "a refused value leaves the stored one";

    // A file that stored a value out of range reads as the default mode, said once.
    document->setSystemInfoValueForKey(Number::withInt(12).get(), ZNRChangeColorBehaviourKey);
    LogCapture log;
    // Read twice on purpose, since a message for each read would make two and the limit is one.
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(mode(), 1);
    EXPECT_LE(log.messages().size(), 1u);
    shape()->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::whiteColor().get())});
    // The bad value is still stored, so the pick has to work from the mode as read and not from
    // the raw 12.
    EXPECT_NO_THROW(view(0)->performSelector("changeColor:", ColorPanel::sharedColorPanel()));
}

TEST_F(TextCommandsFixture, TheModeItemsAndThePopUpStoreTheirValue) {
    Ref<MenuItem> tagged = MenuItem::itemWithTitle("Stroke");
    tagged->setTag(2);
    document->performSelector("setChangeColorMode:", tagged.get());
    EXPECT_EQ(mode(), 2);
    Ref<MenuItem> represented = MenuItem::itemWithTitle("Text");
    represented->setTag(1);
    // Tag 1 and represented object 5 differ, so the result shows which of them was used.
    represented->setRepresentedObject(Number::withInt(5).get());
    document->performSelector("setChangeColorMode:", represented.get());
    EXPECT_EQ(mode(), 5) << "the represented object before the tag";
    Ref<PopUpButton> popUp = make<PopUpButton>();
    popUp->addItemWithTitle("None");
    popUp->addItemWithTitle("Fill");
    // Tag 3 sits on the item at index 1, so a mode of 3 can come only from the selected item's tag
    // and not from its position.
    popUp->itemAtIndex(1)->setTag(3);
    popUp->selectItemAtIndex(1);
    document->performSelector("setChangeColorMode:", popUp.get());
    EXPECT_EQ(mode(), 3);
}

TEST_F(TextCommandsFixture, AColourPickChangesWhatTheModeSaysAndNamesTheStep) {
    Ref<Color> red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    // The panel gets its colour once, ahead of the loop. What each row tests is the changeColor:
    // sent below, with the panel already showing red.
    QVColorPanelSetPanelColor(panel, red.get());
    harness.runUntilIdle();
    struct Case {
        int mode;
        std::function<Object*(TextCommandsFixture&)> changed; // what should now be red; nullptr: nothing
    };
    // For these shapes modes 1 and 3 both end with a red fill. The others reach the stroke, the
    // shadow, the text and the text background, and mode 0 changes nothing.
    const Case cases[] = {
        {0, nullptr},
        {1, [](TextCommandsFixture& f) -> Object* { return singleFillColour(f.shape()); }},
        {2, [](TextCommandsFixture& f) -> Object* { return singleStrokeColour(f.shape()); }},
        {3, [](TextCommandsFixture& f) -> Object* { return singleFillColour(f.shape()); }},
        {4, [](TextCommandsFixture& f) -> Object* { return f.shape()->shadow()->ink(); }},
        {5, [](TextCommandsFixture& f) -> Object* { return f.textAttribute(NSForegroundColorAttributeName); }},
        {6, [](TextCommandsFixture& f) -> Object* { return f.textAttribute(NSBackgroundColorAttributeName); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        document->performSelector("setChangeColorChanges:", Number::withInt(c.mode).get());
        undo()->removeAllActions();
        openStep();
        // A marker name. A pick that changes something must replace it with "change color", while
        // mode 0 must leave it standing.
        undo()->setActionName("untouched");
        view(0)->performSelector("changeColor:", panel);
        EXPECT_EQ(closeStep(), c.changed ? "change color" : "untouched");
        if (c.changed) {
            EXPECT_TRUE(isSameColour(c.changed(*this), red.get()));
            // Takes the red away again, which the next row needs: mode 3 looks at the same fill as
            // mode 1 and would pass without doing anything if the fill were still red.
            undo()->undo();
            EXPECT_FALSE(isSameColour(c.changed(*this), red.get())) << "one undo step takes it back";
        } else {
            EXPECT_FALSE(isSameColour(singleFillColour(shape()), red.get()));
            EXPECT_FALSE(isSameColour(textAttribute(NSForegroundColorAttributeName), red.get()));
        }
    }
}

TEST_F(TextCommandsFixture, APickIsIgnoredOnALockedLayerWhileTheSystemSetsThePanelOrAWellIsActive) {
    Ref<Color> red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    // Mode 3 makes the fill the thing to watch in all the checks below.
    document->performSelector("setChangeColorChanges:", Number::withInt(3).get());

    // The panel sends its change to the first responder from inside setColor:.
    panel->performSelector("setPanelColor:", red.get());
    EXPECT_FALSE(isSameColour(singleFillColour(shape()), red.get()));
    // The flag that holds picks back must be down again after the call, or later picks by the user
    // would be ignored as well.
    EXPECT_FALSE(fromObject<bool>(panel->performSelector("isSettingPanelColor").get()));

    // Locking the layer also lets its graphics go from the selection: the
    // pick has nothing to change, and the layer test stops it first.
    page(0)->selectedLayer()->setLocked(true);
    view(0)->performSelector("changeColor:", panel);
    EXPECT_FALSE(isSameColour(singleFillColour(shape()), red.get()));
    page(0)->selectedLayer()->setLocked(false);
    // The selection went with the lock, so without this the last pick would have nothing to
    // colour.
    selectShapes();

    // The same pick with the same panel colour now works, which shows that the lock and the
    // panel's flag were what stopped the earlier ones.
    view(0)->performSelector("changeColor:", panel);
    EXPECT_TRUE(isSameColour(singleFillColour(shape()), red.get()));
}

TEST_F(TextCommandsFixture, WithTheFontPanelKeyAPickColoursTheTextAndNamesNoStep) {
    Ref<Color> blue = Color::colorWithCalibratedRed(0, 0, 1, 1);
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    QVColorPanelSetPanelColor(panel, blue.get());
    Window* fontPanel = FontManager::sharedFontManager()->fontPanel(true);
    fontPanel->makeKeyAndOrderFront(nullptr);
    harness.runUntilIdle();
    // The target below is used only while the font panel is the key window, so the test ends here
    // if it did not become key.
    ASSERT_EQ(harness.app()->keyWindow(), fontPanel);
    struct Case {
        int target;
        const char* attribute;
    };
    for (Case c : {Case{0, NSForegroundColorAttributeName}, Case{1, NSBackgroundColorAttributeName},
                   Case{3, NSUnderlineColorAttributeName}}) {
        SCOPED_TRACE(c.target);
        // Chooses which text attribute the next pick colours: 0 the text itself, 1 its background,
        // 3 its underline.
        view(0)->performSelector("_setColorToChange:", Number::withInt(c.target).get());
        openStep();
        undo()->setActionName("untouched");
        view(0)->performSelector("changeColor:", panel);
        // The opposite of a pick made in the ordinary modes: the text changes, but the name
        // already on the step stays.
        EXPECT_EQ(closeStep(), "untouched");
        EXPECT_TRUE(isSameColour(textAttribute(c.attribute), blue.get()));
    }
    // No mode was set, so it reads as 1, which would colour the fill. With the font panel key the
    // pick must go to the text and leave the fill alone.
    EXPECT_FALSE(isSameColour(singleFillColour(shape()), blue.get()));
    EXPECT_THROW(view(0)->performSelector("_setColorToChange:", Number::withInt(7).get()), Exception);
    // A target out of range (from a damaged file) colours the text itself.
    document->setSystemInfoValueForKey(Number::withInt(9).get(), ZNRChangeTextColorBehaviourKey);
    openStep();
    // The first row has already made the text blue. Black puts it back, so that blue at the end
    // can come only from this pick.
    shape()->setTextColor(Color::blackColor().get());
    EXPECT_NO_THROW(view(0)->performSelector("changeColor:", panel));
    closeStep();
    EXPECT_TRUE(isSameColour(textAttribute(NSForegroundColorAttributeName), blue.get()));
    // The panel is shared, and if it stayed key it would change where a later test's picks go.
    fontPanel->orderOut(nullptr);
}

TEST_F(TextCommandsFixture, AVisibleColourPanelShowsTheOneColourOfTheSelectionWithoutChangingIt) {
    ColorPanel* panel = ColorPanel::sharedColorPanel();
    panel->orderFront(nullptr);
    // Mode 3 makes the fill the colour that the panel has to follow.
    document->performSelector("setChangeColorChanges:", Number::withInt(3).get());
    Ref<Color> green = Color::colorWithCalibratedRed(0, 1, 0, 1);
    Ref<Color> yellow = Color::colorWithCalibratedRed(1, 1, 0, 1);
    for (auto& s : shapes) s->setFillStyleColour(green.get());
    // Black is neither fill colour, so green afterwards must have been read from the shapes. The
    // setter used here must not send black to them as a pick.
    QVColorPanelSetPanelColor(panel, Color::blackColor().get());
    view(0)->performSelector("updateColourManager");
    EXPECT_TRUE(isSameColour(panel->color(), green.get()));
    EXPECT_TRUE(isSameColour(singleFillColour(shape(1)), green.get()));

    shape(1)->setFillStyleColour(yellow.get());
    QVColorPanelSetPanelColor(panel, Color::blackColor().get());
    view(0)->performSelector("updateColourManager");
    EXPECT_TRUE(isSameColour(panel->color(), Color::blackColor().get())) << "two colours leave the panel";
    // Checks the other direction: the panel's black must not have reached the shape.
    EXPECT_TRUE(isSameColour(singleFillColour(shape()), green.get()));

    panel->orderOut(nullptr);
    // Both fills agree again, so the panel would turn green if it were visible. Black is still
    // there from the step above, and only hiding explains it.
    shape(1)->setFillStyleColour(green.get());
    view(0)->performSelector("updateColourManager");
    EXPECT_TRUE(isSameColour(panel->color(), Color::blackColor().get())) << "a hidden panel is left";
}

TEST_F(TextCommandsFixture, TheFontManagerShowsTheSelectionsFontsMarkedMultipleWhenTheyDiffer) {
    FontManager* manager = FontManager::sharedFontManager();
    Ref<Font> times = Font::fontWithNameSize("Times", 14);
    // Shows a font that neither shape uses yet, so that Helvetica must come from the selection.
    manager->setSelectedFont(times.get(), false);
    view(0)->performSelector("updateFontManager");
    EXPECT_TRUE(manager->selectedFont()->isEqual(Font::fontWithNameSize("Helvetica", 12).get()));
    EXPECT_FALSE(manager->isMultiple());
    EXPECT_TRUE(manager->isEnabled());

    // One shape now has Times 14 and the other Helvetica 12, so both the font and the attributes
    // count as multiple.
    shape(1)->setFont(times.get());
    view(0)->performSelector("updateFontManager");
    EXPECT_TRUE(manager->isMultiple());
    EXPECT_TRUE(manager->attributesAreMultiple());

    page(0)->deselectAllGraphics();
    manager->setSelectedFont(times.get(), false);
    // Disabled by hand, so the update has to enable the manager again even with nothing selected,
    // while leaving its font as it was.
    manager->setEnabled(false);
    view(0)->performSelector("updateFontManager");
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_EQ(manager->selectedFont(), times.get()) << "nothing selected keeps what it showed";
}

TEST_F(TextCommandsFixture, TextCommandsChangeTheSelectedTextAndNameTheStep) {
    Ref<MenuItem> on = MenuItem::itemWithTitle("on");
    // The toggling commands read the sender's state as what is true now: an item that is on turns
    // the attribute off, and one that is off or mixed turns it on.
    on->setState(OnState);
    Ref<MenuItem> off = MenuItem::itemWithTitle("off");
    Ref<MenuItem> mixed = MenuItem::itemWithTitle("mixed");
    mixed->setState(MixedState);
    auto number = [this](const char* name) { return fromObject<double>(textAttribute(name)); };
    // Text without a paragraph style counts as Natural, which none of the alignment rows expects,
    // so a command that did nothing cannot pass on a missing style.
    auto alignment = [this] {
        auto* style = dynamicCast<ParagraphStyle>(textAttribute(NSParagraphStyleAttributeName));
        return style ? style->alignment() : TextAlignment::Natural;
    };
    struct Case {
        const char* command;
        MenuItem* sender;
        const char* undoName;
        std::function<bool()> applied;
    };
    // The order matters, because the rows are not undone and some undo the effect of an earlier
    // one. Kerning goes from 1 to a stored 0 and then to no attribute. Underline goes on, off, on
    // from mixed, to the double value 9 and off again. A row moved ahead of the one that sets its
    // attribute could pass without doing anything.
    const Case cases[] = {
        {"alignCenter:", nullptr, "center text", [&] { return alignment() == TextAlignment::Center; }},
        {"alignRight:", nullptr, "align text right", [&] { return alignment() == TextAlignment::Right; }},
        {"alignJustified:", nullptr, "justify text", [&] { return alignment() == TextAlignment::Justified; }},
        {"alignLeft:", nullptr, "align text left", [&] { return alignment() == TextAlignment::Left; }},
        {"setTextPositionBottom:", nullptr, "position text bottom",
         [&] { return shape()->textPosition() == ZNRTextPositionBottom; }},
        {"setTextPositionCenter:", nullptr, "position text center",
         [&] { return shape()->textPosition() == ZNRTextPositionMiddle; }},
        {"setShouldShapeText:", off.get(), "shape text", [&] { return shape()->shouldShapeText(); }},
        {"setShouldShapeText:", on.get(), "shape text", [&] { return !shape()->shouldShapeText(); }},
        {"loosenKerning:", nullptr, "loosen kerning", [&] { return number(NSKernAttributeName) == 1; }},
        {"turnOffKerning:", nullptr, "use no kerning",
         [&] { return textAttribute(NSKernAttributeName) && number(NSKernAttributeName) == 0; }},
        {"useStandardKerning:", nullptr, "use default kerning", [&] { return !textAttribute(NSKernAttributeName); }},
        {"useAllLigatures:", nullptr, "use all ligatures", [&] { return number(NSLigatureAttributeName) == 2; }},
        {"underline:", off.get(), "toggle underline", [&] { return number(NSUnderlineStyleAttributeName) == 1; }},
        {"underline:", on.get(), "toggle underline", [&] { return !textAttribute(NSUnderlineStyleAttributeName); }},
        {"underline:", mixed.get(), "toggle underline", [&] { return number(NSUnderlineStyleAttributeName) == 1; }},
        {"doubleUnderlineAll:", nullptr, "double underline all",
         [&] { return number(NSUnderlineStyleAttributeName) == 9; }},
        {"turnOffUnderline:", nullptr, "turn off underline",
         [&] { return !textAttribute(NSUnderlineStyleAttributeName); }},
        {"strikeoutAll:", nullptr, "strikethrough all",
         [&] { return number(NSStrikethroughStyleAttributeName) == 1; }},
        {"strikethrough:", on.get(), "toggle strikethrough",
         [&] { return !textAttribute(NSStrikethroughStyleAttributeName); }},
        {"superscript:", nullptr, "superscript", [&] { return number(NSSuperscriptAttributeName) == 1; }},
        {"raiseBaseline:", nullptr, "raise baseline", [&] { return number(NSBaselineOffsetAttributeName) == 1; }},
        {"unscript:", nullptr, "unscript", [&] {
             // Both must go. The rows just before set the superscript and the baseline offset to
             // 1, so clearing only one of them fails here.
             return !textAttribute(NSSuperscriptAttributeName) && !textAttribute(NSBaselineOffsetAttributeName);
         }},
        {"toggleBaseWritingDirection:", nullptr, "toggle base writing direction", [&] {
             auto* style = dynamicCast<ParagraphStyle>(textAttribute(NSParagraphStyleAttributeName));
             return style && style->baseWritingDirection() == WritingDirection::RightToLeft;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(format("%@ from %@", c.command, c.sender ? c.sender->title() : std::string("nothing")));
        // Drops the history but keeps the changes, so the text goes on to the next row as this one
        // leaves it.
        undo()->removeAllActions();
        openStep();
        view(0)->performSelector(SEL(c.command), c.sender);
        EXPECT_EQ(closeStep(), c.undoName);
        EXPECT_TRUE(c.applied());
        // The row's own check looks only at the first shape. Comparing the second with it catches
        // a command that stops after one graphic.
        EXPECT_TRUE(shape(1)->attributedString()->isEqual(shape(0)->attributedString()) &&
                    shape(1)->textPosition() == shape(0)->textPosition() &&
                    shape(1)->shouldShapeText() == shape(0)->shouldShapeText())
            << "every selected graphic alike";
    }
}

TEST_F(TextCommandsFixture, FontChangesNeedAnUnlockedLayerAndAreNamedByTheChange) {
    FontManager* manager = FontManager::sharedFontManager();
    Ref<MenuItem> bold = MenuItem::itemWithTitle("Bold");
    bold->setTag(BoldFontMask);
    page(0)->selectedLayer()->setLocked(true);
    manager->addFontTrait(bold.get());
    // Sent straight to the view as well, so that the locked layer is tested whether or not the
    // manager's own message arrived there.
    view(0)->performSelector("changeFont:", manager);
    EXPECT_EQ(manager->traitsOfFont(dynamicCast<Font>(textAttribute(NSFontAttributeName))) & BoldFontMask, 0u);

    page(0)->selectedLayer()->setLocked(false);
    selectShapes();
    openStep();
    manager->addFontTrait(bold.get()); // reaches the first responder, the view
    // The step takes the title of the menu item that asked for the trait.
    EXPECT_EQ(closeStep(), "Bold");
    // Masks out the bold bit alone, so other traits of the font do not matter.
    for (std::size_t i : {0u, 1u})
        EXPECT_NE(manager->traitsOfFont(dynamicCast<Font>(textAttribute(NSFontAttributeName, i))) & BoldFontMask, 0u);
}

TEST_F(TextCommandsFixture, TypedTextGoesToTheToolAndInputMethodGlyphsToTheSelection) {
    view(0)->insertText(String::with("a").get());
    ASSERT_FALSE(tool->calls.empty());
    EXPECT_EQ(tool->calls.back(), "insertText:inPageView:");

    auto box = make<ZNRParagraphText>();
    box->setBounds({{10, 200}, {100, 40}});
    box->setAttributedString(AttributedString::with("Box", nullptr).get());
    page(0)->addGraphic(box.get());
    page(0)->setSelectedGraphics({box});
    // Forgets the call from the plain string, so an empty list afterwards means that the tool was
    // passed over this time.
    tool->calls.clear();
    auto glyphs = make<MutableDictionary>();
    glyphs->setObjectForKey(Number::withInt(2).get(), NSLigatureAttributeName);
    // An attributed string carrying a ligature attribute takes the other path: the view gives the
    // attribute to the selected graphic and does not call the tool.
    view(0)->insertText(AttributedString::with("fi", glyphs.get()).get());
    EXPECT_TRUE(tool->calls.empty());
    EXPECT_EQ(fromObject<int>(box->attributedString()->attributeAtIndex(NSLigatureAttributeName, 0)), 2);

    // The range covers the whole of "Box", three characters. It would not be 3 if "fi" had been
    // inserted or had replaced the text, so only the attributes changed.
    EXPECT_EQ(fromObject<Range>(view(0)->performSelector("selectedRange").get()), (Range{0, 3}));
    // One character is asked for, but the result is the box's entire string, the very same object
    // and not a piece cut from it.
    EXPECT_EQ(view(0)->performSelector("attributedSubstringFromRange:", toObject(Range{1, 1}).get()).get(),
              box->attributedString());
    EXPECT_FALSE(fromObject<bool>(view(0)->performSelector("hasMarkedText").get()));
    // With two shapes selected there is no single text to report, so the range is empty and no
    // string comes back.
    selectShapes();
    EXPECT_EQ(fromObject<Range>(view(0)->performSelector("selectedRange").get()), (Range{0, 0}));
    EXPECT_FALSE(view(0)->performSelector("attributedSubstringFromRange:", toObject(Range{0, 1}).get()));
}

} // namespace
