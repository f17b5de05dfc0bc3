// Container kinds, framing boxes and orientated shapes.
#include "GraphicTestSupport.h"

#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <functional>
#include "support/ArchiveForgery.h"

#include <gtest/gtest.h>

namespace {
ns::Ref<ZNRRectangle> box(ns::Rect bounds) {
    auto r = ns::make<ZNRRectangle>();
    r->setBounds(bounds);
    return r;
}


// Archives a forgery of class as and returns what the unarchiver makes of it. Bounds of 10 x 10 at
// the origin are written first, then the caller's keys, so a caller supplies just what its case is
// about. Exceptions from reading pass through to the caller, which the refusal checks rely on.
ns::Ref<ns::Object> readEarlier(ns::Class* as, std::function<void(ns::Coder*)> write) {
    auto earlier = ns::make<ArchiveForgery>();
    earlier->as = as;
    // Holds its own copy of the caller's function, as the forgery keeps this lambda and runs it
    // later, during archiving.
    earlier->write = [write](ns::Coder* c) {
        c->encodeFloat(0, "ZNRBoundsX"), c->encodeFloat(0, "ZNRBoundsY");
        c->encodeFloat(10, "ZNRBoundsWidth"), c->encodeFloat(10, "ZNRBoundsHeight");
        write(c);
    };
    return ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(earlier.get()).get());
}
} // namespace

TEST(ZNRContainer, TheContainerFamiliesAreKindsOfContainerAndMatricesAndTablesIterate) {
    struct Case {
        ns::Ref<ZNRGraphic> graphic;
        // The flags tell the two kinds of container apart: groups accept added graphics, while
        // matrices and tables repeat their contents and refuse free additions.
        bool iterates, takesGraphics;
    };
    const Case cases[] = {
        {ZNRGraphicGroup::groupWithGraphics({box({{0, 0}, {5, 5}})}), false, true},
        {ns::make<ZNRConditionalGroup>(), false, true},
        {ZNRMatrix::matrixWithGraphic(box({{0, 0}, {5, 5}}).get()), true, false},
        {ZNRTable::tableWithColumns(2), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic->isa()->name());
        EXPECT_TRUE(ns::isa<ZNRContainer>(c.graphic.get()));
        EXPECT_TRUE(c.graphic->isContainer());
        EXPECT_EQ(ns::isa<ZNRIteratingContainer>(c.graphic.get()), c.iterates);
        EXPECT_EQ(c.graphic->canAddGraphics(), c.takesGraphics);
    }
    EXPECT_FALSE(ns::isa<ZNRContainer>(box({}).get()));
    // A table's contained graphics are its columns, one for each.
    EXPECT_EQ(ZNRTable::tableWithColumns(3)->containedGraphics().size(), 3u);
}

TEST(ZNRContainer, AMatrixHoldsOnePrototypeThatLeavesWhereItWas) {
    auto root = ns::make<UndoRoot>();
    auto first = box({{0, 0}, {10, 10}});
    auto second = box({{50, 0}, {20, 10}});
    auto matrix = ZNRMatrix::matrixWithGraphic(first.get());
    matrix->setNumberOfColumns(2);
    root->step([&] {
        // The order of adding matters below: second is at index 0 of the root, where undo has to
        // put it back.
        root->addGraphic(second.get());
        root->addGraphic(matrix.get());
    });
    // Forgets the set-up, leaving the change of prototype as the one step to undo.
    root->undoManager()->removeAllActions();

    root->step([&] { matrix->setPrototype(second.get()); });
    // One call has to do several things: second leaves the root and becomes the matrix's part, and
    // first is released without a container.
    EXPECT_EQ(matrix->prototype(), second.get());
    EXPECT_EQ(second->containingGraphic(), matrix.get());
    EXPECT_EQ(root->indexOfGraphic(second.get()), ns::NotFound);
    EXPECT_EQ(first->containingGraphic(), nullptr);
    // One row of two cells, each as large as the new prototype: 2 x 20 = 40 wide and 10 high,
    // starting where second stood at x = 50.
    EXPECT_EQ(matrix->bounds(), (ns::Rect{{50, 0}, {40, 10}})) << "the cells follow the new prototype";

    root->undoManager()->undo();
    EXPECT_EQ(matrix->prototype(), first.get());
    EXPECT_EQ(root->indexOfGraphic(second.get()), 0u) << "one step puts both back";
    // A matrix inside itself, directly or through a group that holds it, would make the chain of
    // containers endless.
    EXPECT_THROW(matrix->setPrototype(matrix.get()), ns::Exception);
    auto loose = ZNRMatrix::matrixWithGraphic(box({}).get());
    auto outer = ZNRGraphicGroup::groupWithGraphics({loose});
    EXPECT_THROW(loose->setPrototype(outer.get()), ns::Exception) << "a group that holds the matrix";

    // Parts move between containers that let them go; a table keeps its columns.
    auto group = ZNRGraphicGroup::groupWithGraphics({box({{0, 0}, {1, 1}})});
    // Undo made first the prototype again, so adding it to the group takes it out of the matrix,
    // which may be left without a prototype.
    root->step([&] { group->addGraphic(first.get()); });
    EXPECT_EQ(matrix->prototype(), nullptr);
    EXPECT_EQ(first->containingGraphic(), group.get());
    root->step([&] { matrix->setPrototype(first.get()); });
    EXPECT_EQ(group->indexOfGraphic(first.get()), ns::NotFound);
    auto table = ZNRTable::tableWithColumns(1);
    // Columns belong to their table for good, so neither a group nor a matrix can take one from
    // it.
    EXPECT_THROW(group->addGraphic(table->columnAtIndex(0)), ns::Exception);
    EXPECT_THROW(matrix->setPrototype(table->columnAtIndex(0)), ns::Exception);

    auto copy = ns::dynamicCast<ZNRMatrix>(matrix->copy());
    EXPECT_NE(copy->prototype(), first.get());
    // The copy has a prototype of its own, and that prototype names the copy as its container.
    EXPECT_EQ(copy->prototype()->containingGraphic(), copy.get());
}

// Archives written before matrices and tables became iterating containers
// (and so without their merge keys) still open.
TEST(ZNRContainer, ArchivesOfEarlierMatricesAndTablesOpen) {
    auto member = box({{1, 2}, {3, 4}});
    auto matrix = ns::dynamicCast<ZNRMatrix>(readEarlier(ZNRMatrix::classObject(), [&](ns::Coder* c) {
        // The prototype is stored as an array under the group's key, so reading has to accept an
        // array of one.
        c->encodeObject(ns::Array::with(std::vector<ns::Ref<ZNRGraphic>>{member}).get(), "ZNRGraphics");
        c->encodeInt64(2, "ZNRRows"), c->encodeInt64(3, "ZNRColumns");
    }));
    ASSERT_TRUE(matrix);
    ASSERT_TRUE(matrix->prototype());
    EXPECT_EQ(matrix->prototype()->bounds(), member->bounds());
    // The reader must also set the back link to the matrix, which the archive does not spell out.
    EXPECT_EQ(matrix->prototype()->containingGraphic(), matrix.get());
    EXPECT_EQ(matrix->numberOfColumns(), 3u);
    // The absent merge keys read as no grouping and an empty data source name, not as an error.
    EXPECT_FALSE(matrix->iterateByGroup());
    EXPECT_TRUE(matrix->mergeDataSourceName().empty());

    auto table = ns::dynamicCast<ZNRTable>(readEarlier(ZNRTable::classObject(), [](ns::Coder* c) {
        c->encodeObject(ns::Array::with(std::vector<ns::Ref<ZNRTableColumn>>{ns::make<ZNRTableColumn>()}).get(),
                        "ZNRColumns");
    }));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfColumns(), 1u);

    // Two matrices that must not open: one has two members where a matrix holds a single
    // prototype, the other has an empty member list and a number stored under the data source
    // name.
    for (auto write : std::vector<std::function<void(ns::Coder*)>>{
             [&](ns::Coder* c) {
                 c->encodeObject(ns::Array::with(std::vector<ns::Ref<ZNRGraphic>>{box({}), box({})}).get(), "ZNRGraphics");
                 c->encodeInt64(1, "ZNRRows"), c->encodeInt64(1, "ZNRColumns");
             },
             [](ns::Coder* c) {
                 c->encodeObject(ns::Array::with(std::vector<ns::Ref<ZNRGraphic>>{}).get(), "ZNRGraphics");
                 c->encodeInt64(1, "ZNRRows"), c->encodeInt64(1, "ZNRColumns");
                 c->encodeInt64(5, "ZNRMergeDataSourceName");
             }})
        EXPECT_THROW(readEarlier(ZNRMatrix::classObject(), write), ns::Exception);
}

TEST(ZNRGraphic, TheFramingBoxHoldsStrokesShadowsAndTurnsInPageCoordinates) {
    // Builds an undashed black stroke. Half its width lies on either side of the outline, and that
    // half is what enlarges the framing boxes below.
    auto stroke = [](float width) {
        return ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::blackColor().get(), width, nullptr);
    };
    struct Case {
        const char* name;
        // A function and not a finished graphic, so each graphic is built under the trace that
        // names its case.
        std::function<ns::Ref<ZNRGraphic>()> make;
        ns::Rect expected;
    };
    const Case cases[] = {
        {"bare", [] { return ns::Ref<ZNRGraphic>(box({{10, 20}, {100, 50}})); }, {{10, 20}, {100, 50}}},
        {"stroked",
         [&] {
             auto r = box({{10, 20}, {100, 50}});
             r->addStyle(stroke(2).get());
             // The wider stroke decides and the two are not added up: half of 4 is 2, so the box
             // grows by 2 on each side to (8, 18) and 104 x 54.
             r->addStyle(stroke(4).get());
             return ns::Ref<ZNRGraphic>(r);
         },
         {{8, 18}, {104, 54}}},
        {"turned", [] {
             auto r = box({{10, 20}, {100, 50}});
             // The centre (60, 45) stays put while width and height trade places: 60 - 25 = 35 and
             // 45 - 50 = -5.
             r->setRotation(90);
             return ns::Ref<ZNRGraphic>(r);
         },
         {{35, -5}, {50, 100}}},
        {"shadowed", [] {
             auto r = box({{10, 20}, {100, 50}});
             // The shadow reaches 4 + 1 = 5 around the box after its shift of (3, -3). That covers
             // x from 10 + 3 - 5 = 8 to 110 + 3 + 5 = 118 and y from 20 - 3 - 5 = 12 to 70 - 3 + 5
             // = 72, which takes in the rectangle itself.
             r->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({3, -3}, 4, ns::Color::blackColor().get()).get());
             return ns::Ref<ZNRGraphic>(r);
         },
         // The blurred mask reaches a pixel past the radius.
         {{8, 12}, {110, 60}}},
        // A mitred corner reaches past half the width: at a corner of
        // about 22.6 degrees, 5.1 half-widths along its bisector.
        {"sharp mitred corner", [&] {
             auto line = ZNRLine::lineFrom({0, 0}, {100, 20});
             // The line doubles back from (100, 20), making the sharp corner. With a half-width of
             // 2 its tip reaches 100 + 5.099 x 2 = 110.198, and the left side starts at -2, so the
             // width is 112.198. The lines' ends are framed by the half-width alone, from y = -2
             // to 42.
             line->addNode(ZNRLineNode::nodeWithLocation({0, 40}).get());
             line->setStyles({stroke(4)});
             return ns::Ref<ZNRGraphic>(line);
         },
         {{-2, -2}, {112.198f, 44}}},
        // A square cap's corners stand out diagonally from a slanted line's ends.
        {"square caps on a slant", [&] {
             auto line = ZNRLine::lineFrom({0, 0}, {100, 100});
             // The cap goes 2 beyond the end and 2 to the side. On a slant of 45 degrees each
             // contributes 1.4142 to the same axis, so a corner stands out by 2.8284, and the box
             // measures 100 + 2 x 2.8284 across.
             line->setStyles({ZNRGraphicLineStyle::strokeStyleWithStyleCap(stroke(4).get(), ns::SquareLineCapStyle)});
             return ns::Ref<ZNRGraphic>(line);
         },
         {{-2.8284f, -2.8284f}, {105.657f, 105.657f}}},
        {"group of a stroked member", [&] {
             auto r = box({{10, 20}, {100, 50}});
             r->addStyle(stroke(4).get());
             // The group has no stroke of its own, so its box has to come from its member's
             // framing box and not from the member's bounds.
             return ns::Ref<ZNRGraphic>(ZNRGraphicGroup::groupWithGraphics({r}));
         },
         {{8, 18}, {104, 54}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ns::Rect found = c.make()->framingBox();
        EXPECT_NEAR(found.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(found.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(found.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(found.size.height, c.expected.size.height, 1e-3);
    }
    // A member inside a turned, moved group answers in the page's coordinates.
    auto member = box({{0, 0}, {10, 10}});
    auto group = ZNRGraphicGroup::groupWithGraphics({member, box({{30, 0}, {10, 10}})});
    group->setRotation(180);
    // The group spans 40 x 10 about (20, 5). Half a turn takes the member from x 0 to 10 over to x
    // 30 to 40, while y stays from 0 to 10.
    const ns::Rect turned = member->framingBox();
    EXPECT_NEAR(turned.origin.x, 30, 1e-3);
    EXPECT_NEAR(turned.origin.y, 0, 1e-3);
    EXPECT_NEAR(turned.size.width, 10, 1e-3);
}

// The tip of the arrow lies at the edge or corner its direction names, and
// not at the opposite one.
TEST(ZNROrientatedShape, PointsAtTheEdgeOrCornerOfItsOrientation) {
    auto shape = ns::make<ZNROrientatedShape>();
    shape->setBounds({{0, 0}, {100, 60}});
    for (int code = 0; code < ZNRShapeOrientationCount; ++code) {
        SCOPED_TRACE(code);
        shape->setOrientation(code);
        const ns::Point step = ZNROrientatedShape::directionOfOrientation(code);
        // Measured from the centre (50, 30), the edges are 50 and 30 away, so 47 and 27 put the
        // point 3 inside the edge or corner named by the step.
        const ns::Point tip{50 + step.x * 47, 30 + step.y * 27};
        ns::Point opposite{50 - step.x * 47, 30 - step.y * 27};
        // A side arrow's shaft reaches the opposite edge, so look beside it there.
        if (step.x == 0 || step.y == 0) opposite = {opposite.x - step.y * 20, opposite.y + step.x * 20};
        EXPECT_TRUE(shape->bezierPath()->containsPoint(tip));
        EXPECT_FALSE(shape->bezierPath()->containsPoint(opposite));
        // Turning the arrow must not push its outline beyond the bounds, whatever the direction.
        EXPECT_TRUE(ns::ContainsRect(shape->bounds(), shape->bezierPath()->bounds()));
    }
}

TEST(ZNROrientatedShape, KeepsToItsAllowedDirections) {
    auto shape = ns::make<ZNROrientatedShape>();
    EXPECT_EQ(shape->numberOfAllowedOrientations(), 8u);
    // Picks a corner on purpose, since the mask set next allows sides alone and must force a
    // change.
    shape->setOrientation(ZNRShapeOrientationBottomLeft);
    shape->setAllowedOrientations(ZNRShapeOrientationSidesMask);
    EXPECT_EQ(shape->numberOfAllowedOrientations(), 4u);
    EXPECT_EQ(shape->orientation(), ZNRShapeOrientationRight) << "a way no longer allowed turns to the first allowed";
    // The corners fail because the mask excludes them, while -1 and 8 lie outside the range of
    // codes altogether.
    for (int code : std::initializer_list<int>{ZNRShapeOrientationBottomRight, ZNRShapeOrientationBottomLeft, ZNRShapeOrientationTopLeft,
                     ZNRShapeOrientationTopRight, -1, 8}) {
        EXPECT_FALSE(shape->allowsOrientation(code)) << code;
        EXPECT_THROW(shape->setOrientation(code), ns::Exception) << code;
    }
    EXPECT_THROW(shape->setAllowedOrientations(0), ns::Exception);
    // The codes run from 0 to 7, so bit 8 stands for no direction. An empty mask is refused as
    // well, as it would leave the shape no valid orientation.
    EXPECT_THROW(shape->setAllowedOrientations(0x100), ns::Exception);
    // Top is still accepted, so the refused masks above did not replace the sides mask.
    shape->setOrientation(ZNRShapeOrientationTop);
    // The methods also have to be reachable by selector, where the colon marks the one that takes
    // an argument.
    EXPECT_TRUE(shape->respondsToSelector("allowsOrientation:"));
    EXPECT_TRUE(shape->respondsToSelector("numberOfAllowedOrientations"));

    // Damaged archives: a direction the shape does not allow, or no directions at all.
    for (auto [orientation, allowed] : {std::pair{4, 0x0F}, std::pair{0, 0}, std::pair{9, 0x1FF}}) {
        // Direction 4 has no bit in 0x0F, which covers 0 to 3. A mask of 0 allows nothing, not
        // even direction 0. In the last pair, 0x1FF sets a ninth bit and 9 is past the last code.
        EXPECT_THROW(readEarlier(ZNROrientatedShape::classObject(),
                                 [orientation = orientation, allowed = allowed](ns::Coder* c) {
                                     c->encodeInt(orientation, "ZNROrientation");
                                     c->encodeInt64(allowed, "ZNRAllowedOrientations");
                                 }),
                     ns::Exception)
            << orientation;
    }
}

namespace {
// A plug-in's shape that points only sideways.
class SidewaysShape : public ZNROrientatedShape {
    NS_OBJECT(SidewaysShape, ZNROrientatedShape)
public:
    struct Meta : ZNROrientatedShape::Meta {
        // Bit n of the mask allows direction code n. A new shape starts from this mask, so
        // overriding it here is enough to restrict the class.
        unsigned defaultAllowedOrientations() const override { return 1u << ZNRShapeOrientationLeft | 1u << ZNRShapeOrientationRight; }
    };
};
NS_DEFINE_CLASS(SidewaysShape)
} // namespace

TEST(ZNROrientatedShape, ANewShapeTakesItsClasssDirections) {
    auto shape = ns::make<SidewaysShape>();
    EXPECT_EQ(shape->numberOfAllowedOrientations(), 2u);
    // The starting direction has to come from the class's mask too: Right is the first one
    // allowed.
    EXPECT_EQ(shape->orientation(), ZNRShapeOrientationRight);
    EXPECT_FALSE(shape->allowsOrientation(ZNRShapeOrientationTop));
    // Moves away from the starting direction, so that the copy's Left can come from the original
    // and not from the class default.
    shape->setOrientation(ZNRShapeOrientationLeft);
    auto copy = ns::dynamicCast<ZNROrientatedShape>(shape->copy());
    EXPECT_EQ(copy->orientation(), ZNRShapeOrientationLeft);
    EXPECT_EQ(copy->allowedOrientations(), shape->allowedOrientations());
}
