/*
 * Changes graphics held by an UndoRoot and checks that undo and redo restore each state exactly. A
 * table pairs a way to build a graphic with one change to it, and a single loop archives the
 * graphic before and after the change, then compares those archives after undoing and redoing.
 * Graphics reach the undo manager through the root that holds them, so they are added to it before
 * anything is recorded. Separate tests cover a graphic without a root and text edited in place,
 * where typing adds no steps and the end of the editing makes one.
 */
#include "GraphicTestSupport.h"

#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "foundation/text/String.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// One row of the table. make builds a new graphic that is in no root yet, so its set-up is not
// recorded; change later runs inside an undo group and may cast to the type that make returned.
struct Mutation {
    const char* name;
    std::function<ns::Ref<ZNRGraphic>()> make;
    std::function<void(ZNRGraphic*)> change;
};

ns::Ref<ZNRGraphic> plainRectangle() {
    auto r = ns::make<ZNRRectangle>();
    r->setBounds({{10, 10}, {40, 20}});
    return r;
}

// Three nodes, so that node 1 has a neighbour on both sides for the cases that move it or its
// handle.
ns::Ref<ZNRGraphic> curve() {
    auto c = ns::make<ZNRPolyCurve>();
    for (ns::Point p : {ns::Point{0, 0}, ns::Point{20, 30}, ns::Point{40, 0}})
        c->addNode(ZNRPolyCurveNode::nodeWithLocation(p, ZNRPolyCurveNodeCurve, true).get());
    return c;
}

// The first rectangle spans x 10 to 50 and the second, moved by 100, spans 110 to 150, so the
// members differ in place and the group has a gap inside it.
ns::Ref<ZNRGraphic> pair() {
    auto a = plainRectangle();
    auto b = plainRectangle();
    b->moveBy({100, 0});
    auto group = ns::make<ZNRConditionalGroup>();
    group->addGraphic(a.get());
    group->addGraphic(b.get());
    return group;
}

// Neither cast is checked: g must be a ZNRPolyCurve and i the index of one of its nodes.
ZNRPolyCurveNode* node(ZNRGraphic* g, std::size_t i) {
    return static_cast<ZNRPolyCurveNode*>(static_cast<ZNRPolyCurve*>(g)->nodeAtIndex(i));
}
} // namespace

// Each change is one undo step that puts the graphic back exactly, and redo
// makes it again.
TEST(ZNRGraphicUndo, EveryChangeUndoesAndRedoesExactly) {
    // A new row needs a change that shows in the graphic's archive, because the loop stops on one
    // that leaves the archive as it was.
    const Mutation mutations[] = {
        {"bounds", plainRectangle, [](ZNRGraphic* g) { g->setBounds({{0, 0}, {5, 5}}); }},
        {"rotation", plainRectangle, [](ZNRGraphic* g) { g->rotateByDegrees(30); }},
        {"move", plainRectangle, [](ZNRGraphic* g) { g->moveBy({3, 4}); }},
        {"styles", plainRectangle,
         [](ZNRGraphic* g) { g->addStyle(ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::blackColor().get()).get()); }},
        {"shadow", plainRectangle, [](ZNRGraphic* g) { g->setShadow(ZNRSimpleShadow::shadow().get()); }},
        {"corner radius", plainRectangle, [](ZNRGraphic* g) { static_cast<ZNRRectangle*>(g)->setCornerRadius(5); }},
        {"maximum corner radius", plainRectangle,
         [](ZNRGraphic* g) { static_cast<ZNRRectangle*>(g)->setHasMaxCornerRadius(true); }},
        {"corner type", plainRectangle, [](ZNRGraphic* g) { static_cast<ZNRRectangle*>(g)->setCornerType(2); }},
        {"text bounds mode", plainRectangle,
         [](ZNRGraphic* g) { static_cast<ZNRRectangle*>(g)->setTextBoundsMode(1); }},
        {"length", curve, [](ZNRGraphic* g) { g->setLength(float(static_cast<ZNRLine*>(g)->lineLength() * 2)); }},
        {"text", plainRectangle,
         [](ZNRGraphic* g) { static_cast<ZNRShape*>(g)->setAttributedString(ns::AttributedString::with("x").get()); }},
        {"text position", plainRectangle, [](ZNRGraphic* g) { static_cast<ZNRShape*>(g)->setTextPosition(2); }},
        {"node move", curve, [](ZNRGraphic* g) { node(g, 1)->setLocation({25, 50}); }},
        {"node insert", curve,
         [](ZNRGraphic* g) {
             // Index 1 puts the corner node between the first and second nodes, so the undo has to
             // close a gap in the middle of the list, not just drop the last node.
             static_cast<ZNRPolyCurve*>(g)->insertNode(
                 ZNRPolyCurveNode::nodeWithLocation({5, 5}, ZNRPolyCurveNodeCorner, false).get(), 1);
         }},
        {"node remove", curve, [](ZNRGraphic* g) { static_cast<ZNRPolyCurve*>(g)->removeNode(node(g, 0)); }},
        {"handle", curve,
         [](ZNRGraphic* g) {
             static_cast<ZNRPolyCurve*>(g)->setHandleLocation(node(g, 1), ZNRControlPointNodeHandleInFlag, {0, 40}, false);
         }},
        {"label", curve, [](ZNRGraphic* g) { static_cast<ZNRPolyCurve*>(g)->makeLabel(); }},
        {"group resize", pair, [](ZNRGraphic* g) { g->setBounds({{0, 0}, {300, 60}}); }},
        {"displayed member", pair,
         [](ZNRGraphic* g) { static_cast<ZNRConditionalGroup*>(g)->setDisplayedGraphicIndex(1); }},
        {"member removal", pair, [](ZNRGraphic* g) { static_cast<ZNRGraphicGroup*>(g)->removeGraphicAtIndex(0); }},
        {"matrix", [] { return ns::Ref<ZNRGraphic>(ZNRMatrix::matrixWithGraphic(plainRectangle().get())); },
         [](ZNRGraphic* g) {
             // Two setters in one change: a single undo must take back both, and a single redo
             // must bring both back.
             static_cast<ZNRMatrix*>(g)->setNumberOfColumns(4);
             static_cast<ZNRMatrix*>(g)->setSpacing({5, 5});
         }},
        {"matrix prototype", [] { return ns::Ref<ZNRGraphic>(ZNRMatrix::matrixWithGraphic(plainRectangle().get())); },
         [](ZNRGraphic* g) { static_cast<ZNRMatrix*>(g)->setPrototype(ns::make<ZNROval>().get()); }},
        {"iterate by group", [] { return ns::Ref<ZNRGraphic>(ZNRMatrix::matrixWithGraphic(plainRectangle().get())); },
         [](ZNRGraphic* g) { static_cast<ZNRMatrix*>(g)->setIterateByGroup(true); }},
        {"orientation", [] { return ns::Ref<ZNRGraphic>(ns::make<ZNROrientatedShape>()); },
         [](ZNRGraphic* g) { static_cast<ZNROrientatedShape*>(g)->setOrientation(ZNRShapeOrientationTopLeft); }},
        {"allowed orientations", [] { return ns::Ref<ZNRGraphic>(ns::make<ZNROrientatedShape>()); },
         [](ZNRGraphic* g) { static_cast<ZNROrientatedShape*>(g)->setAllowedOrientations(0x0C); }},
        {"printing condition", pair,
         [](ZNRGraphic* g) {
             // Changes a member rather than the group itself. The comparison still sees it,
             // because the archive of the group contains its members.
             static_cast<ZNRGraphicGroup*>(g)->graphicAtIndex(1)->setPrintingCondition(
                 ZNRPrintingCondition::printingConditionWithLeftTokenConstant(
                     ZNRMergeToken::mergeToken("Customer", "country", "NSString").get(), ns::String::with("NZ").get(),
                     "isEqualTo:")
                     .get());
         }},
        {"path stretch", [] {
             // The oval is 10 by 20 and the new bounds are 30 by 10, so the path is stretched
             // three times in width and halved in height, besides being moved.
             auto path = ns::BezierPath::bezierPathWithOvalInRect({{0, 0}, {10, 20}});
             return ns::Ref<ZNRGraphic>(ZNRPath::pathWithBezierPath(path.get()));
         },
         [](ZNRGraphic* g) { g->setBounds({{5, 5}, {30, 10}}); }},
    };
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(m.name);
        auto root = ns::make<UndoRoot>();
        auto graphic = m.make();
        // The graphic has to be inside the root before the change, or it would find no undo
        // manager to record into. Adding it is itself recorded, so the history is emptied next.
        root->step([&] { root->addGraphic(graphic.get()); });
        ns::UndoManager* undo = root->undoManager();
        undo->removeAllActions();
        // Taken after the graphic was added, so whatever joining the root changes in it is already
        // part of the state that undo must restore.
        const std::string before = archiveOf(graphic.get());

        undo->beginUndoGrouping();
        m.change(graphic.get());
        undo->endUndoGrouping();
        const std::string after = archiveOf(graphic.get());
        // Guards against a change that does nothing, for which the comparisons below would pass
        // without proving anything. Being fatal, it ends the test, and the rows after it do not
        // run.
        ASSERT_NE(after, before);
        ASSERT_TRUE(undo->canUndo());

        undo->undo();
        // Compares whole archives, so a leftover in any archived property fails the row, not just
        // one in the property changed.
        EXPECT_EQ(archiveOf(graphic.get()), before);
        undo->redo();
        EXPECT_EQ(archiveOf(graphic.get()), after);
    }
}

TEST(ZNRGraphicUndo, GraphicsOutsideADocumentRecordNothing) {
    auto r = plainRectangle();
    // No root and no document above it means a null undo manager, so code that records has to
    // allow for null.
    EXPECT_EQ(r->undoManager(), nullptr);
    r->moveBy({1, 1}); // nothing to record into, and nothing breaks
    // The rectangle starts at x 10, so the move by 1 ends at 11.
    EXPECT_EQ(r->bounds().origin.x, 11);
}

TEST(ZNRGraphicUndo, AnInPlaceTextEditIsOneStepBackToTheTextBefore) {
    auto root = ns::make<UndoRoot>();
    auto shape = ns::make<ZNRRectangle>();
    shape->setAttributedString(ns::AttributedString::with("before").get());
    root->step([&] { root->addGraphic(shape.get()); });
    // The whole editing session is one step. Two texts are set on the way, yet one undo has to go
    // back past both to the text from before the editing.
    root->step([&] {
        shape->beginEditingTextAtLocation({0, 0});
        shape->setEditedAttributedString(ns::AttributedString::with("typing").get());
        shape->setEditedAttributedString(ns::AttributedString::with("typed").get());
        shape->endEditingText();
    });
    EXPECT_EQ(shape->attributedString()->string(), "typed");
    // Ending the editing must also clear the editing state, or the second session below would
    // start inside the first.
    EXPECT_FALSE(shape->isEditingText());
    root->undoManager()->undo();
    EXPECT_EQ(shape->attributedString()->string(), "before");
    // Emptying the text leaves the shape without any.
    root->step([&] {
        shape->beginEditingTextAtLocation({0, 0});
        shape->setEditedAttributedString(ns::AttributedString::with("").get());
        shape->endEditingText();
    });
    // The result is null here, so callers must test the pointer before asking for its string.
    EXPECT_EQ(shape->attributedString(), nullptr);
}

TEST(ZNRGraphicUndo, TypingIntoAnAutosizedTextRecordsNoStepsOfItsOwn) {
    auto root = ns::make<UndoRoot>();
    auto text = ns::make<ZNRParagraphText>();
    text->setAttributedString(ns::AttributedString::with("a").get());
    // Keeps the height that the short text gave and fixes the width at 120, so a longer text has
    // to wrap and grow downwards.
    text->setBounds({{0, 0}, {120, text->bounds().size.height}});
    root->step([&] { root->addGraphic(text.get()); });
    // Kept from before the editing, because undo has to restore the height as well as the text.
    const ns::Rect before = text->bounds();
    root->undoManager()->removeAllActions();
    text->beginEditingTextAtLocation({0, 0});
    // The group is opened on purpose: anything that typing recorded would land in it and make
    // canUndo true. The check below finds nothing, although the box has already grown.
    root->step([&] {
        text->setEditedAttributedString(
            ns::AttributedString::with("a much longer text, which wraps in the box's width and takes lines").get());
    });
    EXPECT_GT(text->bounds().size.height, before.size.height);
    EXPECT_FALSE(root->undoManager()->canUndo());
    // This step is where the edit gets recorded. Undoing it brings back the old text and also the
    // old bounds, including the growth that happened earlier, during the typing.
    root->step([&] { text->endEditingText(); });
    root->undoManager()->undo();
    EXPECT_EQ(text->attributedString()->string(), "a");
    EXPECT_EQ(text->bounds(), before);
}
