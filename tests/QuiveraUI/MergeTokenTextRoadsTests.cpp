// A token put into a text box on the page, by whichever road a person takes
// (the tokens palette, pasting, undo and redo), shows its template on the
// page and prints one value, also after the document is saved and opened
// again. Return in a text box starts a new line.
#include "TextToolFixture.h"

#include "QuiveraUI/inspection/merge-tokens/QVNoneMergeTokenSource.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/Pasteboard.h"
#include "appkit/TextStorage.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Dictionary.h"
#include "support/ScratchFolder.h"

#include <functional>

using namespace ns;

namespace {

// Puts a text box on the page, opens it for typing and reads back what a merge would print. The
// token shows as <<Greeting>> on the page and takes its value from the record key "greeting", so
// the record built in printed has to use that same key. The palette is not told which box to fill,
// so editAtEnd must have opened one before anything is inserted.
struct MergeTokenTextRoads : TextToolFixture {
    Ref<ZNRMergeToken> greeting = ZNRMergeToken::mergeToken("Person", "greeting", ZNRValueClassNameString, "Greeting");
    Ref<QVNoneMergeTokenSource> palette = make<QVNoneMergeTokenSource>();

    MergeTokenTextRoads() { box->selectToolNamed("ParagraphText"); }

    Ref<ZNRParagraphText> addText(const std::string& text) {
        auto graphic = make<ZNRParagraphText>();
        // Autosizing goes off before the bounds and the text are set, so the box is not sized to
        // its short text.
        graphic->setAutosizeToText(false);
        graphic->setBounds({{100, 100}, {240, 80}});
        graphic->setAttributedString(AttributedString::with(text, nullptr).get());
        page(0)->addGraphic(graphic.get());
        // Adding the box must not count as a step: the Return test reads the name of the last undo
        // action, which has to come from the editing.
        undo()->removeAllActions();
        return graphic;
    }
    // Edits the text with the insertion point at its end.
    void editAtEnd(ZNRShape* shape) {
        textTool->editTextInGraphicInPageView(shape, view(0));
        // A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_EQ(document->editingGraphic(), shape);
        window->makeKeyAndOrderFront(nullptr);
        // An empty range at the length of the text is the insertion point after the last
        // character, {5, 0} for "Dear ".
        fieldEditor()->setSelectedRange({static_cast<unsigned>(fieldEditor()->string().size()), 0});
    }
    // Binds the tokens to a record with one entry and returns the plain string: "Dear " and one
    // token give "Dear Hello". The document is a parameter so that the reopened one goes through
    // the same check.
    static std::string printed(ZNRDocument* document, ZNRShape* shape) {
        auto record = make<MutableDictionary>();
        record->setObjectForKey(String::with("Hello"), "greeting");
        return ZNRMergePageSet::pageSet(document, 0, record.get())
            ->attributedStringByBindingTokens(shape->attributedString())
            ->string();
    }
};

TEST_F(MergeTokenTextRoads, ATokenPutInByAnyRoadPrintsOneValueBeforeAndAfterReopening) {
    struct Case {
        const char* road;
        std::function<void(MergeTokenTextRoads&)> put;
        const char* printed;
    } cases[] = {
        {"inserted from the palette", [](MergeTokenTextRoads& f) { f.palette->insertMergeToken(f.greeting.get()); },
         "Dear Hello"},
        {"inserted twice from the palette",
         [](MergeTokenTextRoads& f) {
             // Neither call passes a space, yet the expected text has one between the two values.
             f.palette->insertMergeToken(f.greeting.get());
             f.palette->insertMergeToken(f.greeting.get());
         },
         "Dear Hello Hello"},
        {"pasted as a token (dragged from the palette)",
         [](MergeTokenTextRoads& f) {
             // The token has to be on the general pasteboard before the field editor is told to
             // paste.
             ASSERT_TRUE(f.greeting->writeToPasteboard(Pasteboard::generalPasteboard()));
             f.fieldEditor()->paste(nullptr);
         },
         "Dear Hello"},
        {"inserted, cut and pasted back",
         [](MergeTokenTextRoads& f) {
             f.palette->insertMergeToken(f.greeting.get());
             const unsigned end = static_cast<unsigned>(f.fieldEditor()->string().size());
             // Selects all that follows the five characters of "Dear ", so the cut takes out
             // whatever the insertion put in.
             f.fieldEditor()->setSelectedRange({5, end - 5});
             f.fieldEditor()->cut(nullptr);
             ASSERT_EQ(f.fieldEditor()->string(), "Dear ");
             f.fieldEditor()->paste(nullptr);
         },
         "Dear Hello"},
        {"inserted, undone and redone",
         [](MergeTokenTextRoads& f) {
             f.palette->insertMergeToken(f.greeting.get());
             UndoManager* typing = f.documentWindow->editTextUndoManager();
             // With nothing to undo both loops would be idle, and the case would pass on the
             // insertion alone.
             ASSERT_TRUE(typing && typing->canUndo());
             while (typing->canUndo()) typing->undo();
             ASSERT_EQ(f.fieldEditor()->string(), "Dear ");
             while (typing->canRedo()) typing->redo();
         },
         "Dear Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Ref<ZNRParagraphText> text = addText("Dear ");
        editAtEnd(text.get());
        c.put(*this);
        // The shape's own text is read only once the editing has ended.
        endEditing();
        ASSERT_FALSE(isEditing());
        EXPECT_NE(textOf(text.get()).find("<<Greeting>>"), std::string::npos) << "the page shows the template";
        EXPECT_EQ(printed(document.get(), text.get()), c.printed);

        ScratchFolder folder;
        const std::string path = folder.path() + "/Letter.qvdoc";
        std::string error;
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;
        auto reopened = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), path, &error)) << error;
        // The box was the last graphic added before saving, so it is looked for at the end of the
        // reopened layer.
        ZNRLayer* layer = reopened->pageAtIndex(0)->selectedLayer();
        ASSERT_GT(layer->numberOfGraphics(), 0u);
        auto* read = dynamicCast<ZNRShape>(layer->graphicAtIndex(layer->numberOfGraphics() - 1));
        ASSERT_TRUE(read);
        EXPECT_EQ(printed(reopened.get(), read), c.printed) << "after saving and opening again";
        // Takes the box away so that the next case does not lay its own over it.
        page(0)->removeGraphic(text.get());
    }
}

TEST_F(MergeTokenTextRoads, ReturnStartsANewLineAndEnterOnTheKeypadEndsTheEditing) {
    Ref<ZNRParagraphText> text = addText("Ada Lovelace");
    editAtEnd(text.get());
    harness.typeKey(window.get(), CarriageReturnCharacter);
    harness.typeText(window.get(), "12 St James's Square");
    EXPECT_TRUE(isEditing()) << "Return keeps editing";
    harness.typeKey(window.get(), EnterCharacter);
    EXPECT_FALSE(isEditing()) << "Enter on the keypad ends the editing";
    // The typed carriage return is held in the text as a newline, and the Enter that ended the
    // editing leaves no character behind.
    EXPECT_EQ(textOf(text.get()), "Ada Lovelace\n12 St James's Square");
    EXPECT_EQ(undo()->undoActionName(), "set Text text");
}

} // namespace
