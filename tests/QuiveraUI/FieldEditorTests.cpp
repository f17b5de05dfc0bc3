// The document window's in-place text editor as a user meets it: the question
// before tokens are deleted, Escape, Command-double-click on a token, what it
// reads from pasteboards and drags, and the states of its menu items.
#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKApplication/windows/KLTTipWindow.h"
#include "QVKBasicApplication/AttributedString+KLTPasteboard.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "QVKPreferences/KLTPreference.h"
#include "QVKPreferences/KLTPreferenceManager.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextEditView.h"
#include "QuiveraUI/documents/page-editor/ZNRMergeTokenTextEditView+ZNRUserInterface.h"

#include "appkit/AttributeNames.h"
#include "appkit/Button.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/LayoutManager.h"
#include "appkit/MenuItem.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TextField.h"
#include "appkit/TextStorage.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// Builds the text of one token, with the token's attributes on every character of it. The key
// "name" is shown as Name, which gives the eight characters <<Name>>.
Ref<AttributedString> tokenRun(const std::string& key, const char* valueClass = ZNRValueClassNameString) {
    auto attributes = make<MutableDictionary>();
    ZNRMergeToken::mergeToken("Person", key, valueClass)->addAttributesForMergeToken(attributes.get());
    return AttributedString::with("<<" + ZNRMergeToken::displayNameForKey(key) + ">>", attributes.get());
}

// Hears the Command-double-click.
class TokenDelegate : public Object {
    NS_OBJECT(TokenDelegate, Object)
    static void describeClass(ClassBuilder<TokenDelegate>& b) {
        // Registered under its selector, because the editor's message to its delegate is sent by
        // that name.
        b.method("textView:doubleClickedOnToken:atIndex:", &TokenDelegate::doubleClicked);
    }

public:
    // Both lists grow together, so entries at the same position belong to the same double-click. A
    // null token is noted as "nil" rather than dropped.
    void doubleClicked(Object*, ZNRMergeToken* token, unsigned long index) {
        heard.push_back(token ? token->displayName() : "nil");
        indices.push_back(index);
    }
    std::vector<std::string> heard;
    std::vector<unsigned long> indices;
};
NS_DEFINE_CLASS(TokenDelegate)

// The view the editor edits over, as a page view is.
class PageStandIn : public View {
    NS_OBJECT(PageStandIn, View)
    static void describeClass(ClassBuilder<PageStandIn>&) {}

public:
    // Lets the page take the keyboard focus when editing ends; the Escape test relies on it.
    bool acceptsFirstResponder() override { return true; }

protected:
    using View::View;
};
NS_DEFINE_CLASS(PageStandIn)

// An editor over "Hi <<Name>> and <<City>>!" (tokens at 3..10 and 16..23),
// editing over a page.
class FieldEditor : public testing::Test {
protected:
    // The editor has to be in the window's view tree before it can become first responder, so page
    // and editor are added first. The warning is switched on explicitly, so no test depends on
    // what an earlier one left.
    void SetUp() override {
        window = harness.showWindow(Rect{{100, 100}, {400, 200}});
        editor = ZNRMergeTokenTextEditView::withFrame(Rect{{10, 10}, {380, 40}});
        resetText();
        page = make<PageStandIn>(Rect{{0, 0}, {400, 200}});
        window->contentView()->addSubview(page.get());
        page->addSubview(editor.get());
        window->makeFirstResponder(editor.get());
        setWarning(true);
    }
    // The pieces are 3, 8, 5, 8 and 1 characters long: "Hi " at 0 to 2, the first token at 3 to
    // 10, " and " at 11 to 15, the second token at 16 to 23 and "!" at 24. The whole is 25
    // characters, which the ranges in the tests count on.
    void resetText() {
        auto text = MutableAttributedString::with("Hi ");
        text->appendAttributedString(tokenRun("name").get());
        text->appendAttributedString(AttributedString::with(" and ").get());
        text->appendAttributedString(tokenRun("city").get());
        text->appendAttributedString(AttributedString::with("!").get());
        editor->textStorage()->setAttributedString(text.get());
    }
    // The preference belongs to the shared manager, so it is put back for tests that come later.
    void TearDown() override {
        setWarning(true);
        window->close();
    }
    static void setWarning(bool on) {
        KLTPreferenceManager* manager = KLTPreferenceManager::sharedPreferenceManager();
        KLTPreference* preference = manager->preferenceNamed("warnWhenDeletingMergeTokens");
        // The preference may not be registered yet. It is then added and looked up again, so that
        // the value is set on the object the manager holds.
        if (!preference) {
            manager->addPreference(
                KLTPreference::preferenceWithNameBOOLValue("warnWhenDeletingMergeTokens", on).get());
            preference = manager->preferenceNamed("warnWhenDeletingMergeTokens");
        }
        preference->setBOOLValue(on);
    }
    ZNRMergeToken* tokenAt(std::size_t index) const {
        return dynamicCast<ZNRMergeToken>(
            editor->textStorage()->attributeAtIndex(KLTMergeTokenAttributeName, index));
    }
    // The window point over the middle of a character.
    Point pointOver(std::size_t index) const {
        // The rectangle comes back in screen coordinates, while mouse events carry window
        // coordinates, so its middle is converted before it is returned.
        Rect rect = editor->firstRectForCharacterRange({static_cast<unsigned>(index), 1});
        Point screen{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
        return window->convertScreenToBase(screen);
    }
    // The texts an alert shows, its title, message and buttons.
    static std::vector<std::string> textsOf(Window* panel) {
        std::vector<std::string> texts{panel->title()};
        // Walks the view tree depth first. The lambda calls itself, which is why it is a
        // std::function captured by reference and not a plain auto.
        std::function<void(View*)> walk = [&](View* view) {
            if (auto* button = dynamicCast<Button>(view))
                texts.push_back(button->title());
            else if (auto* field = dynamicCast<TextField>(view))
                texts.push_back(field->stringValue());
            for (const auto& sub : view->subviews())
                walk(sub.get());
        };
        walk(panel->contentView());
        return texts;
    }
    // Compares whole strings, so a message must match to the last line break.
    static bool shows(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    AppHarness harness;
    Ref<Window> window;
    Ref<PageStandIn> page;
    Ref<ZNRMergeTokenTextEditView> editor;
};

// The range {3, 8} is exactly the first token, and {0, 25} is the whole text with both tokens,
// named in text order. Deleting 3 to 10 leaves the space before the token and the one after it,
// hence the two spaces in the last case.
TEST_F(FieldEditor, DeletingTokensAsksWithTheirNamesAndCancelKeepsThem) {
    struct Case {
        Range selection;
        std::string message;
        std::string deleteButton;
        std::string press;
        std::string textAfter;
    };
    const Case cases[] = {
        {{3, 8},
         "Do you really want to delete this merge token:\n\nName\n",
         "Delete merge token",
         "Cancel",
         "Hi <<Name>> and <<City>>!"},
        {{0, 25},
         "Do you really want to delete these merge tokens:\n\nName\nCity\n",
         "Delete 2 merge tokens",
         "Cancel",
         "Hi <<Name>> and <<City>>!"},
        {{3, 8},
         "Do you really want to delete this merge token:\n\nName\n",
         "Delete merge token",
         "Delete merge token",
         "Hi  and <<City>>!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " / " + c.press);
        // The last case really deletes, so each round starts from fresh text.
        resetText();
        editor->setSelectedRange(c.selection);
        std::vector<std::string> texts;
        // The answer must be queued before the key is typed, because the alert waits for its user
        // inside typeKey. The texts are copied while the panel is still up.
        harness.thenUser([&](Window* panel) {
            texts = textsOf(panel);
            harness.pressButton(panel, c.press);
        });
        harness.typeKey(window.get(), U'\x7f'); // Delete
        EXPECT_TRUE(shows(texts, "Warning"));
        EXPECT_TRUE(shows(texts, c.message));
        EXPECT_TRUE(shows(texts, c.deleteButton));
        EXPECT_TRUE(shows(texts, "Cancel"));
        EXPECT_EQ(editor->string(), c.textAfter);
    }
}

// No answer is queued for an alert, since the key is to delete the token at once.
TEST_F(FieldEditor, DeletingTokensWithTheWarningOffAsksNothing) {
    setWarning(false);
    editor->setSelectedRange({3, 8});
    harness.typeKey(window.get(), U'\x7f');
    EXPECT_EQ(harness.answersLeft(), 0u);
    EXPECT_EQ(editor->string(), "Hi  and <<City>>!");
}

TEST_F(FieldEditor, EscapeEndsEditing) {
    // Makes sure the editor has the focus to begin with; otherwise the check after Escape would
    // say nothing about Escape.
    ASSERT_EQ(window->firstResponder(), editor.get());
    harness.typeKey(window.get(), U'\x1b');
    EXPECT_EQ(window->firstResponder(), page.get());
}

TEST_F(FieldEditor, CommandDoubleClickHighlightsAndSelectsTheTokensUnderThePointerUntilRelease) {
    auto delegate = make<TokenDelegate>();
    editor->setDelegate(delegate.get());
    // The loop takes the drag itself; while it waits for more, the user looks
    // and then lets go over the second token.
    std::string tipWhileHeld;
    bool highlightedWhileHeld = false;
    Range selectedWhileHeld{0, 0};
    // These values exist only while the editor's mouse loop runs, so they are stored here and
    // checked afterwards. The mouse-up posted at the end is what lets the loop finish.
    harness.thenUser([&](Window*) {
        auto* tip = KLTTipWindow::sharedTipWindow()->attributedTipString();
        tipWhileHeld = tip ? tip->string() : "";
        // The highlight is a temporary attribute of the layout manager, so it is looked for there
        // and not in the text storage. Character 17 lies in the second token.
        Dictionary* temporary = editor->layoutManager()->temporaryAttributesAtCharacterIndex(17);
        highlightedWhileHeld = temporary && temporary->objectForKey(NSBackgroundColorAttributeName);
        selectedWhileHeld = editor->selectedRange();
        harness.postMouse(EventType::LeftMouseUp, window.get(), pointOver(17), CommandKeyMask, 2);
    });
    // The press and the drag are queued before the loop runs. The press on character 5 starts the
    // tracking, and the drag to character 17 moves it on to the second token.
    harness.postMouse(EventType::LeftMouseDown, window.get(), pointOver(5), CommandKeyMask, 2);
    harness.postMouse(EventType::LeftMouseDragged, window.get(), pointOver(17), CommandKeyMask, 2);
    harness.runUntilIdle();

    EXPECT_EQ(tipWhileHeld, ZNRMergeTokenTipText(tokenAt(17)));
    EXPECT_TRUE(highlightedWhileHeld);
    EXPECT_EQ(selectedWhileHeld, (Range{16, 8}));
    // The delegate hears only of the token that was pressed, with the index of the character under
    // the press, not of the one where the button is released.
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"Name"}));
    EXPECT_EQ(delegate->indices, (std::vector<unsigned long>{5}));
    // Released over the second token: it stays selected, unhighlighted, and the tip is gone.
    EXPECT_EQ(editor->selectedRange(), (Range{16, 8}));
    // One character from each token, so a highlight left behind on either would show.
    for (std::size_t index : {5u, 16u}) {
        Dictionary* temporary = editor->layoutManager()->temporaryAttributesAtCharacterIndex(index);
        EXPECT_TRUE(!temporary || !temporary->objectForKey(NSBackgroundColorAttributeName)) << index;
    }
    auto* tip = KLTTipWindow::sharedTipWindow()->attributedTipString();
    EXPECT_TRUE(!tip || tip->string().empty());
}

TEST_F(FieldEditor, TheTokenTipNamesTheTokenAndItsValueClass) {
    ZNRMergeToken* token = tokenAt(4);
    ASSERT_TRUE(token);
    // Called by selector, so the tip can be checked without a mouse loop. A null token, as further
    // down, empties it.
    editor->performSelector("_updateTipWindowWithToken:", token);
    std::string tip = KLTTipWindow::sharedTipWindow()->attributedTipString()->string();
    EXPECT_EQ(tip, token->longDisplayName() + "\n" + token->valueClassDisplayName());
    editor->performSelector("_updateTipWindowWithToken:", nullptr);
    auto* shown = KLTTipWindow::sharedTipWindow()->attributedTipString();
    EXPECT_TRUE(!shown || shown->string().empty());
}

TEST_F(FieldEditor, APlainDoubleClickOnATokenIsAnOrdinaryClick) {
    auto delegate = make<TokenDelegate>();
    editor->setDelegate(delegate.get());
    // No modifiers and a click count of 2. The click still selects something, as in any text view,
    // but neither the delegate nor the tip takes part.
    harness.click(window.get(), pointOver(5), 0, 2);
    EXPECT_TRUE(delegate->heard.empty());
    EXPECT_GT(editor->selectedRange().length, 0u);
    auto* tip = KLTTipWindow::sharedTipWindow()->attributedTipString();
    EXPECT_TRUE(!tip || tip->string().empty());
}

// What the colour panel sends.
class ColorSender : public Object {
    NS_OBJECT(ColorSender, Object)
    static void describeClass(ClassBuilder<ColorSender>& b) { NS_METHODS(b, color); }

public:
    // Registered above by name, because changeColor: gets the new colour by asking its sender for
    // it.
    Color* color() const { return color_.get(); }

private:
    Ref<Color> color_ = Color::redColor();
};
NS_DEFINE_CLASS(ColorSender)

TEST_F(FieldEditor, ColourChangesAreLeftToAnActiveMultipleColourWell) {
    auto well = make<KLTMultipleColorWell>(Rect{{0, 150}, {40, 30}});
    page->addSubview(well.get());
    auto sender = make<ColorSender>();
    for (bool wellActive : {true, false}) {
        SCOPED_TRACE(wellActive);
        // Cleared in each round, so that a colour found at character 0 can only come from this
        // round's changeColor:.
        editor->textStorage()->removeAttribute(NSForegroundColorAttributeName, {0, 25});
        if (wellActive)
            well->activate(true);
        else
            well->deactivate();
        // The editor's decision depends on how many wells are active, so that count is confirmed
        // before the message is sent.
        ASSERT_EQ(KLTMultipleColorWell::numberOfActiveColorWells() != 0, wellActive);
        editor->setSelectedRange({0, 2});
        // With a well active the colour is meant for the well and the text stays as it was.
        // Otherwise the selected "Hi" takes the colour.
        editor->performSelector("changeColor:", sender.get());
        EXPECT_EQ(editor->textStorage()->attributeAtIndex(NSForegroundColorAttributeName, 0) != nullptr,
                  !wellActive);
    }
}

TEST_F(FieldEditor, SpellingSharesTheCurrentDocumentsTag) {
    auto tagOf = [&] { return fromObject<int>(editor->performSelector("spellCheckerDocumentTag").get()); };
    // The qualified call goes past the editor's override and gives the text view's own tag, which
    // is the fallback when no document is open.
    int own = editor->TextView::spellCheckerDocumentTag();
    EXPECT_EQ(tagOf(), own);

    ZNRDocumentController* documents = ZNRDocumentController::sharedDocumentController();
    auto first = make<ZNRDocument>();
    auto second = make<ZNRDocument>();
    // If the two tags were equal, the checks below could not tell which document was used.
    ASSERT_NE(first->spellCheckerDocumentTag(), second->spellCheckerDocumentTag());
    documents->addDocument(first.get());
    EXPECT_EQ(tagOf(), first->spellCheckerDocumentTag());
    documents->addDocument(second.get());
    // Compared with whichever document the controller calls current, so the test does not assume
    // that it is the one added last.
    EXPECT_EQ(tagOf(), documents->currentDocument()->spellCheckerDocumentTag());
    // The controller is shared, so both documents are taken out again. With none left the editor
    // returns to its own tag.
    documents->removeDocument(second.get());
    documents->removeDocument(first.get());
    EXPECT_EQ(tagOf(), own);
}

TEST_F(FieldEditor, ReadableTypesPutWholeTextAndTokensFirstAndFontsLast) {
    std::vector<std::string> types = editor->readableTypes();
    // Must stop the test when it fails, since the lines below index into the list.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], KLTAttributedStringBinaryEncodingPasteboardType);
    EXPECT_EQ(types[1], QuiveraEngineMergeTokenPasteboardType);
    EXPECT_EQ(types.back(), KLTFontPasteboardType);
    // Drags are offered the same types in the same order as pasting, so whole text is preferred
    // over a font there too.
    EXPECT_EQ(stringsOf(dynamicCast<Array>(editor->performSelector("acceptableDragTypes").get())), types);
}

// Readings answer whether anything was read and changed.
TEST_F(FieldEditor, ReadingsAnswerNoWhenNothingWasReadOrTheChangeWasRefused) {
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    for (const char* type :
         {KLTAttributedStringBinaryEncodingPasteboardType, QuiveraEngineMergeTokenPasteboardType,
          KLTFontPasteboardType, NSColorPboardType}) {
        SCOPED_TRACE(type);
        // The type is declared properly and only its data is unreadable, so the refusal comes from
        // decoding. The text must be left as it was.
        pasteboard->declareTypes({type}, nullptr);
        pasteboard->setData(Data::with("garbage").get(), type);
        EXPECT_FALSE(editor->readSelection(pasteboard, type));
        EXPECT_EQ(editor->string(), "Hi <<Name>> and <<City>>!");
    }
    // A token read whole but refused by the editor (not editable).
    ZNRMergeToken::mergeToken("Person", "zip", ZNRValueClassNameString)->writeToPasteboard(pasteboard);
    // The same pasteboard is read twice. The first reading fails only because the editor is not
    // editable, and the second succeeds, which shows that the token itself was good.
    editor->setEditable(false);
    EXPECT_FALSE(editor->readSelection(pasteboard, QuiveraEngineMergeTokenPasteboardType));
    editor->setEditable(true);
    // An empty selection at the start, so the token goes in front of the text and replaces
    // nothing.
    editor->setSelectedRange({0, 0});
    EXPECT_TRUE(editor->readSelection(pasteboard, QuiveraEngineMergeTokenPasteboardType));
    EXPECT_EQ(editor->string(), "<<Zip>>Hi <<Name>> and <<City>>!");
    EXPECT_TRUE(tokenAt(0));
}

class FieldEditorDrops : public FieldEditor {
protected:
    // Drags the pasteboard's contents over the editor and drops them there.
    DragOperation dropOver(Pasteboard* pasteboard, std::size_t index, unsigned modifiers = 0,
                           DragOperation* hovered = nullptr) {
        DragOperation done = DragOperationNone;
        // The script runs inside DragSession::run below: it moves the pointer over the character,
        // may ask the editor for its answer there, and then drops. The optional hover answer has
        // to be taken before the drop, while the session still has its dragging info.
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(window.get(), pointOver(index), modifiers);
            if (hovered)
                *hovered = session->info()
                               ? static_cast<DragOperation>(fromObject<unsigned>(
                                     editor->performSelector("draggingUpdated:", session->info()).get()))
                               : DragOperationNone;
            done = session->drop();
        });
        // The drag starts from a made-up press that carries the same modifiers as the move, and
        // the press is also the application's current event. Code that reads the modifiers from
        // either place therefore sees the same keys.
        auto press = Event::mouseEvent(EventType::LeftMouseDown, {5, 5}, modifiers, window.get(), 1);
        harness.app()->setCurrentEvent(press.get());
        // The editor has to be registered for the pasteboard types before the drag starts, or it
        // would not be offered the drop.
        editor->updateDragTypeRegistration();
        DragSession::run(make<Image>(Size{8, 8}).get(), window.get(), {0, 0}, press.get(), pasteboard,
                         nullptr, false);
        return done;
    }
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
};

TEST_F(FieldEditorDrops, AnImageTokenIsRefusedAndATextTokenInsertsItsTemplate) {
    ZNRMergeToken::mergeToken("Person", "photo", ZNRValueClassNameImage)->writeToPasteboard(pasteboard);
    // Starts as the opposite of the expected answer, so DragOperationNone afterwards must have
    // been written during the hover.
    DragOperation hovered = DragOperationEvery;
    EXPECT_EQ(dropOver(pasteboard, 1, 0, &hovered), DragOperationNone);
    EXPECT_EQ(hovered, DragOperationNone);
    EXPECT_EQ(editor->string(), "Hi <<Name>> and <<City>>!");

    ZNRMergeToken::mergeToken("Person", "zip", ZNRValueClassNameString)->writeToPasteboard(pasteboard);
    EXPECT_NE(dropOver(pasteboard, 1, 0, &hovered), DragOperationNone);
    EXPECT_NE(hovered, DragOperationNone);
    // Only the presence of the text is checked, not where in the string it landed.
    EXPECT_NE(editor->string().find("<<Zip>>"), std::string::npos);
}

TEST_F(FieldEditorDrops, AFontDropRestylesTheSelectionWidenedToWholeTokens) {
    editor->setSelectedRange({0, 3});
    // Called on the base class so that the editor's own handling of tokens does not adjust the
    // range. It covers characters 1 to 4 and so ends inside the token at 3 to 10. The font must
    // then reach characters 1 to 10, and character 11 is the first one left alone.
    editor->TextView::setSelectedRange({1, 4}); // cuts the first token in half
    Ref<Font> font = Font::fontWithNameSize("Helvetica", 30);
    pasteboard->declareTypes({KLTFontPasteboardType}, nullptr);
    ASSERT_TRUE(KLTFontWriteToPasteboard(font.get(), pasteboard));
    DragOperation hovered = DragOperationNone;
    // The drop is over character 20, in the second token, yet it is the selection that gets the
    // font. The text itself does not change.
    EXPECT_EQ(dropOver(pasteboard, 20, 0, &hovered), DragOperationCopy);
    EXPECT_EQ(hovered, DragOperationCopy);
    EXPECT_EQ(editor->string(), "Hi <<Name>> and <<City>>!");
    for (std::size_t index : {1u, 3u, 10u}) {
        auto* used = dynamicCast<Font>(editor->textStorage()->attributeAtIndex(NSFontAttributeName, index));
        ASSERT_TRUE(used) << index;
        EXPECT_EQ(used->pointSize(), 30) << index;
    }
    auto* after = dynamicCast<Font>(editor->textStorage()->attributeAtIndex(NSFontAttributeName, 11));
    EXPECT_TRUE(!after || after->pointSize() != 30);
}

TEST_F(FieldEditorDrops, APastedFontRestylesTheSelectionNotWhereTheLastDropLanded) {
    ZNRMergeToken::mergeToken("Person", "zip", ZNRValueClassNameString)->writeToPasteboard(pasteboard);
    editor->setSelectedRange({0, 2});
    // A drop that really happens comes first, so that the editor has had a drop location it could
    // wrongly use again for the paste.
    ASSERT_NE(dropOver(pasteboard, 20), DragOperationNone);
    editor->setSelectedRange({11, 5});
    Ref<Font> font = Font::fontWithNameSize("Helvetica", 30);
    pasteboard->declareTypes({KLTFontPasteboardType}, nullptr);
    ASSERT_TRUE(KLTFontWriteToPasteboard(font.get(), pasteboard));
    // Read straight from the pasteboard with no drag going on, so the font belongs to the
    // selection at 11 to 15. Character 12 is inside it and character 0 is not.
    EXPECT_TRUE(editor->readSelection(pasteboard, KLTFontPasteboardType));
    auto pointSizeAt = [&](std::size_t index) {
        auto* used = dynamicCast<Font>(editor->textStorage()->attributeAtIndex(NSFontAttributeName, index));
        // No font attribute counts as size 0, which still differs from 30, so unstyled text passes
        // the second check.
        return used ? used->pointSize() : 0.0f;
    };
    EXPECT_EQ(pointSizeAt(12), 30);
    EXPECT_NE(pointSizeAt(0), 30);
}

TEST_F(FieldEditorDrops, AColourDropColoursTheTextAndWithShiftItsBackground) {
    struct Case {
        unsigned modifiers;
        const char* coloured;
        const char* untouched;
    };
    for (Case c : {Case{0, NSForegroundColorAttributeName, NSBackgroundColorAttributeName},
                   Case{ShiftKeyMask, NSBackgroundColorAttributeName, NSForegroundColorAttributeName}}) {
        SCOPED_TRACE(c.coloured);
        // Both attributes are removed in each round, or a colour from the round before would make
        // the check of the untouched one fail.
        editor->textStorage()->removeAttribute(NSBackgroundColorAttributeName, {0, 25});
        editor->textStorage()->removeAttribute(NSForegroundColorAttributeName, {0, 25});
        editor->setSelectedRange({0, 2});
        pasteboard->declareTypes({NSColorPboardType}, nullptr);
        ColorWriteToPasteboard(Color::redColor().get(), pasteboard);
        // Dropped over character 20 although "Hi" is selected: the colour goes to characters 0 and
        // 1, and character 2, just past the selection, stays uncoloured.
        EXPECT_NE(dropOver(pasteboard, 20, c.modifiers), DragOperationNone);
        EXPECT_TRUE(editor->textStorage()->attributeAtIndex(c.coloured, 0));
        EXPECT_FALSE(editor->textStorage()->attributeAtIndex(c.untouched, 0));
        EXPECT_FALSE(editor->textStorage()->attributeAtIndex(c.coloured, 2));
    }
}

TEST_F(FieldEditor, MenuItemStatesFollowTheSelectionAndTheTyping) {
    // Only "Hi" is underlined. So {0, 3} takes in underlined and plain characters and is mixed,
    // {0, 2} is on and {2, 1} is off. The empty selection {1, 0} stands between underlined letters
    // but goes by the typing attributes alone, which is why it appears both off and on.
    editor->textStorage()->addAttribute(NSUnderlineStyleAttributeName, Number::withInt(1).get(), {0, 2});
    auto typing = make<MutableDictionary>();
    struct Case {
        const char* action;
        Range selection;
        Object* typingUnderline;
        int state;
    };
    // The cases hold plain pointers, so this reference keeps the number alive while they are used.
    Ref<Number> underlined = Number::withInt(1);
    const Case cases[] = {
        {"underline:", {0, 3}, nullptr, MixedState},       {"underline:", {0, 2}, nullptr, OnState},
        {"underline:", {2, 1}, nullptr, OffState},         {"underline:", {1, 0}, nullptr, OffState},
        {"underline:", {1, 0}, underlined.get(), OnState}, {"strikethrough:", {0, 3}, nullptr, OffState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.selection.location) + "," +
                     std::to_string(c.selection.length));
        editor->setSelectedRange(c.selection);
        auto attributes = make<MutableDictionary>();
        if (c.typingUnderline) attributes->setObjectForKey(c.typingUnderline, NSUnderlineStyleAttributeName);
        // Set after the selection, because changing the selection can itself reset the typing
        // attributes.
        editor->setTypingAttributes(attributes.get());
        auto item = MenuItem::itemWithTitle("Item", SEL(c.action));
        // A value that is none of the three states, so the state found afterwards must have been
        // set by the validation.
        item->setState(99);
        EXPECT_TRUE(fromObject<bool>(editor->performSelector("validateMenuItem:", item.get()).get()));
        EXPECT_EQ(item->state(), c.state);
    }
    // These commands are enabled but have no state of their own, so a state set beforehand has to
    // come through unchanged.
    for (const char* always :
         {"underlineAll:", "doubleStrikethroughWords:", "strikeoutAll:", "strikeoutWords:"}) {
        auto item = MenuItem::itemWithTitle("Item", SEL(always));
        item->setState(OnState);
        EXPECT_TRUE(fromObject<bool>(editor->performSelector("validateMenuItem:", item.get()).get()))
            << always;
        EXPECT_EQ(item->state(), OnState) << always;
    }
}

TEST_F(FieldEditor, CharacterItemsAreTitledByWhatTheyWouldDo) {
    struct Case {
        const char* action;
        bool shown;
        const char* title;
    };
    for (Case c : {Case{"toggleShowsInvisibleCharacters:", false, "Show Invisible Characters"},
                   Case{"toggleShowsInvisibleCharacters:", true, "Hide Invisible Characters"},
                   Case{"toggleShowsControlCharacters:", false, "Show Control Characters"},
                   Case{"toggleShowsControlCharacters:", true, "Hide Control Characters"}}) {
        // Only the setting that the action names takes the case's value, and the other is switched
        // off. In the second case invisible characters are shown and control characters are not,
        // so the item offers to hide the former.
        editor->setShowsInvisibleCharacters(std::string(c.action).find("Invisible") != std::string::npos &&
                                            c.shown);
        editor->setShowsControlCharacters(std::string(c.action).find("Control") != std::string::npos &&
                                          c.shown);
        auto item = MenuItem::itemWithTitle("Item", SEL(c.action));
        EXPECT_TRUE(fromObject<bool>(editor->performSelector("validateMenuItem:", item.get()).get()));
        EXPECT_EQ(item->title(), c.title);
    }
}

} // namespace
