// Where a shape's text sits in its box, which is also the in-place editor's
// frame: a text that wraps in the box takes the height of all its lines.
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "appkit/AttributedString.h"
#include "appkit/LayoutManager.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"

#include <gtest/gtest.h>

using namespace ns;

TEST(ZNRShapeText, AWrappedTextTakesTheHeightOfAllItsLinesAndTheEditorShowsThem) {
    Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
    box->setAutosizeToText(false);
    box->setBounds({{90, 90}, {120, 200}});
    Ref<AttributedString> word = AttributedString::with("Dear");
    Ref<AttributedString> wrapped = AttributedString::with("Dear reader, the harvest came early this year, and well");
    const float line = word->size().height;
    ASSERT_GT(line, 0);

    struct Case {
        AttributedString* text;
        int position;
        float lowestLines, highestLines; // the text's height, in lines
    } cases[] = {
        {word.get(), ZNRTextPositionTop, 1, 1},
        {wrapped.get(), ZNRTextPositionTop, 3, 5},
        {wrapped.get(), ZNRTextPositionMiddle, 3, 5},
        {wrapped.get(), ZNRTextPositionBottom, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " " + c.text->string());
        box->setAttributedString(c.text);
        box->setTextPosition(c.position);
        Rect text = box->textBounds();
        EXPECT_GE(text.size.height, line * c.lowestLines - 0.5f);
        EXPECT_LE(text.size.height, line * c.highestLines + 0.5f);
        // Inside the box, at the edge its position names (y points up).
        Rect bounds = box->bounds();
        EXPECT_GE(text.origin.y, bounds.origin.y - 0.5f);
        EXPECT_LE(text.origin.y + text.size.height, bounds.origin.y + bounds.size.height + 0.5f);
        const float below = text.origin.y - bounds.origin.y;
        const float above = bounds.origin.y + bounds.size.height - (text.origin.y + text.size.height);
        if (c.position == ZNRTextPositionMiddle) {
            EXPECT_NEAR(below, above, 1);
        }
    }

    // The field editor editing the wrapped text is as tall as its lines, and
    // wider by its padding, so that its lines break where the box's do.
    box->setAttributedString(wrapped.get());
    box->setTextPosition(ZNRTextPositionTop);
    Ref<TextView> editor = make<TextView>(Rect{{0, 0}, {10, 10}});
    const float padding = editor->textContainer()->lineFragmentPadding();
    box->beginEditingTextAtLocation({0, 0});
    box->configureFieldEditor(editor.get(), {2000, 2000});
    EXPECT_GE(editor->frame().size.height, line * 3 - 0.5f);
    EXPECT_NEAR(editor->frame().size.width, box->textBounds().size.width + 2 * padding, 0.5f);
    EXPECT_NEAR(editor->frame().origin.x, box->textBounds().origin.x - padding, 0.5f);
    box->endEditingText();
}

// A box sized to its text holds it on one line; the editor must too.
TEST(ZNRShapeText, TheEditorOfATextThatJustFitsKeepsItOnOneLine) {
    Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
    box->setAttributedString(AttributedString::with("Dear reader, the harvest came early").get());
    Ref<TextView> editor = make<TextView>(Rect{{0, 0}, {10, 10}});
    box->beginEditingTextAtLocation({0, 0});
    box->configureFieldEditor(editor.get(), {2000, 2000});
    editor->textStorage()->setAttributedString(box->attributedString());
    EXPECT_LE(editor->layoutManager()->usedRectForTextContainer(editor->textContainer()).size.height,
              editor->frame().size.height + 0.5f)
        << "the editor breaks the text into more lines than it has room for";
    box->endEditingText();
}

// A box that sizes itself to its text keeps its width: what is typed wraps
// there, as the editor and the printed page break it, and the box takes the
// height of all its lines, its top edge staying put. Size to Fit then draws
// its sides in to the widest line.
TEST(ZNRShapeText, AnAutosizingBoxKeepsItsWidthAndTakesTheHeightOfItsWrappedLines) {
    Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
    box->setBounds({{90, 90}, {180, 48}});
    const float top = 138;
    const float line = AttributedString::with("Hello")->size().height;
    struct Case {
        const char* text;
        int lines;
    } cases[] = {
        {"Hello from a new user of this program, typed into a box made by a click", 3},
        {"Hello", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<AttributedString> text = AttributedString::with(c.text);
        box->setAttributedString(text.get());
        const Rect bounds = box->bounds();
        EXPECT_EQ(bounds.size.width, 180) << "the box narrowed to one line of its text";
        EXPECT_NEAR(bounds.size.height, line * c.lines, c.lines) << "the box is not as tall as its lines";
        EXPECT_NEAR(bounds.origin.y + bounds.size.height, top, 0.01f);
        EXPECT_NEAR(text->boundingRectWithSize({180, 1e6f}, StringDrawingUsesLineFragmentOrigin).size.height,
                    bounds.size.height, 1)
            << "the box and the text drawn in it break the lines differently";
    }
    box->sizeToFit();
    EXPECT_NEAR(box->bounds().size.width, AttributedString::with("Hello")->size().width, 1);
    EXPECT_NEAR(box->bounds().origin.y + box->bounds().size.height, top, 0.01f);
}

// An editor cut to the page's size still starts where the text starts: it
// draws its lines from its top, so a box whose text runs far below the page
// shows its first lines in place, at every position the text may take.
TEST(ZNRShapeText, AnEditorCutToItsLimitKeepsTheTextsTopEdge) {
    std::string paragraph;
    while (paragraph.size() < 4000) paragraph += "The river ran past the old mill where the miller kept his accounts. ";
    Ref<AttributedString> text = AttributedString::with(paragraph);
    for (int position : {ZNRTextPositionTop, ZNRTextPositionMiddle, ZNRTextPositionBottom}) {
        SCOPED_TRACE(position);
        Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
        box->setBounds({{100, 250}, {300, 400}});
        box->setAutosizeToText(true);
        box->setTextPosition(position);
        box->setAttributedString(text.get());
        const Rect whole = box->textBounds();
        ASSERT_GT(whole.size.height, 800) << "the text does not run past the limit";
        Ref<TextView> editor = make<TextView>(Rect{{0, 0}, {10, 10}});
        box->beginEditingTextAtLocation({0, 0});
        box->configureFieldEditor(editor.get(), {612, 792});
        EXPECT_EQ(editor->frame().size.height, 792);
        EXPECT_NEAR(editor->frame().origin.y + editor->frame().size.height, whole.origin.y + whole.size.height, 0.01f);
        box->endEditingText();
    }
}
