/*
 * Checks that graphics keep their state through copying and keyed archiving, and that reading
 * refuses damaged archives. The first test walks the registered subclasses of ZNRGraphic, has
 * furnished give an instance state beyond its defaults, and compares the archives of the original,
 * its copy and its decoded form as strings. Later tests cover image placement, ownership of a
 * copied group's members and coordinates whose distance overflows a float. The refusal tests
 * archive an ArchiveForgery, which carries the class to be read back and a function that writes
 * the keys, and expect unarchiving to throw.
 */
#include "GraphicTestSupport.h"

#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/Color.h"

#include "appkit/AttributedString.h"
#include "appkit/BitmapImageRep.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <cmath>

#include <functional>
#include <map>
#include "support/ArchiveForgery.h"

#include <gtest/gtest.h>

namespace {
ns::Ref<ZNRRectangle> square(float x) {
    auto r = ns::make<ZNRRectangle>();
    r->setBounds({{x, 0}, {10, 10}});
    return r;
}

// State beyond the bounds and rotation that each family carries.
const std::map<std::string, std::function<void(ZNRGraphic*)>>& furnishers() {
    // The keys are class names, matched against cls->name() in furnished, and the static_casts
    // rely on the key naming the class they cast to. A class without an entry still gets bounds
    // and a rotation there. The map is static, so the returned reference stays valid.
    static const std::map<std::string, std::function<void(ZNRGraphic*)>> map = {
        {"ZNRRectangle", [](ZNRGraphic* g) { static_cast<ZNRRectangle*>(g)->setCornerRadius(4); }},
        {"ZNRParagraphText",
         [](ZNRGraphic* g) {
             static_cast<ZNRParagraphText*>(g)->setAttributedString(ns::AttributedString::with("Hello").get());
         }},
        {"ZNRPlainRectangle",
         [](ZNRGraphic* g) {
             auto* box = static_cast<ZNRPlainRectangle*>(g);
             box->setAttributedString(ns::AttributedString::with("Typed").get());
             box->setAutosizeToText(true);
         }},
        {"ZNRShape",
         [](ZNRGraphic* g) {
             auto* shape = static_cast<ZNRShape*>(g);
             shape->setAttributedString(ns::AttributedString::with("inside").get());
             shape->setTextPosition(ZNRTextPositionBottom);
             shape->setShouldShapeText(true);
         }},
        {"ZNRPolyCurveLabel", [](ZNRGraphic* g) { static_cast<ZNRPolyCurveLabel*>(g)->setLabelXOffset(0.5f); }},
        {"ZNRPath",
         [](ZNRGraphic* g) {
             auto path = ns::BezierPath::bezierPath();
             path->moveToPoint({0, 0});
             // The end point comes first, as in AppKit: the curve ends at (30, 0) with control
             // points (10, 20) and (20, 20).
             path->curveToPoint({30, 0}, {10, 20}, {20, 20});
             path->closePath();
             static_cast<ZNRPath*>(g)->setBezierPath(path.get());
         }},
        {"ZNRRectangle",
         [](ZNRGraphic* g) {
             auto* rectangle = static_cast<ZNRRectangle*>(g);
             rectangle->setBounds({{3, 4}, {50, 25}});
             rectangle->setCornerRadius(6);
             rectangle->setHasMaxCornerRadius(true);
             rectangle->setCornerType(ZNRRectangleCornerNotched);
             rectangle->setTextBoundsMode(ZNRRectangleTextBoundsClearOfCorners);
         }},
        {"ZNRLine",
         [](ZNRGraphic* g) {
             auto* line = static_cast<ZNRLine*>(g);
             line->addNode(ZNRLineNode::nodeWithLocation({1, 2}).get());
             line->addNode(ZNRLineNode::nodeWithLocation({30, 40}).get());
         }},
        {"ZNRPolyCurve",
         [](ZNRGraphic* g) {
             auto* curve = static_cast<ZNRPolyCurve*>(g);
             for (ns::Point p : {ns::Point{0, 0}, ns::Point{20, 30}, ns::Point{40, 0}})
                 curve->addNode(ZNRPolyCurveNode::nodeWithLocation(p, ZNRPolyCurveNodeCurve, true).get());
             // Gives the middle node a handle position of its own, so more than node places has to
             // survive. The downcast holds because the loop above adds nodes of this kind.
             curve->setHandleLocation(static_cast<ZNRPolyCurveNode*>(curve->nodeAtIndex(1)),
                                      ZNRControlPointNodeHandleOutFlag, {30, 35}, true);
             curve->makeLabel()->setLabelXOffset(0.25f);
         }},
        {"ZNRGraphicGroup",
         [](ZNRGraphic* g) {
             static_cast<ZNRGraphicGroup*>(g)->addGraphic(square(0).get());
             static_cast<ZNRGraphicGroup*>(g)->addGraphic(square(20).get());
         }},
        {"ZNRConditionalGroup",
         [](ZNRGraphic* g) {
             auto* group = static_cast<ZNRConditionalGroup*>(g);
             group->addGraphic(square(0).get());
             group->addGraphic(square(20).get());
             // Set after both graphics are added, so that index 1 names an existing member.
             group->setDisplayedGraphicIndex(1);
         }},
        {"ZNRTable",
         [](ZNRGraphic* g) {
             auto* table = static_cast<ZNRTable*>(g);
             table->addNewColumn()->setRepeatSameValue(false);
             table->addNewColumn()->setHeaderTextColor(ns::Color::blackColor().get());
             table->setRowHeight(20);
             table->setEndOfDataActions(ZNRTableMoveToBottomOnEndOfData);
             table->setHeaderStyle(ns::metaclassCast<ZNRTable>(ZNRTable::classObject())->defaultHeaderStyle().get());
         }},
        {"ZNRGridRegionGraphic",
         [](ZNRGraphic* g) { static_cast<ZNRGridRegionGraphic*>(g)->gridRegion()->setCellCountHorizontal(3); }},
    };
    return map;
}

// A local image resource of a 4 x 2 picture.
ns::Ref<ZNRImageResource> picture() {
    // The last two numbers must agree with the first four: 4 pixels of 4 one-byte samples make 16
    // bytes per row, and 4 samples of 8 bits make 32 bits per pixel.
    auto rep = ns::make<ns::BitmapImageRep>(4, 2, 8, 4, true, false, "NSDeviceRGBColorSpace", 16, 32);
    return ZNRImageResource::imageResourceWithData("picture.png", rep->representationUsingType(ns::PNGFileType).get());
}

// Builds an instance of cls with state worth archiving. Image graphics and matrices come from
// their factories, with a resource or a prototype in place, and return before the rotation is set.
// Other classes are created through the runtime, so cls must allow instances, which the caller
// checks.
ns::Ref<ZNRGraphic> furnished(ns::Class* cls) {
    if (cls == ZNRImageGraphic::classObject()) {
        auto image = ZNRImageGraphic::graphicWithImageResource(picture().get());
        image->setImageScaling(ZNRImageScaleNone);
        return image;
    }
    if (cls == ZNRMatrix::classObject()) {
        auto matrix = ZNRMatrix::matrixWithGraphic(square(5).get());
        matrix->setNumberOfRows(2);
        matrix->setNumberOfColumns(3);
        matrix->setSpacing({4, 6});
        return matrix;
    }
    auto graphic = ns::dynamicCast<ZNRGraphic>(cls->createInstance());
    auto it = furnishers().find(cls->name());
    if (it != furnishers().end()) it->second(graphic.get());
    // Runs after the furnisher, so a family that takes its extent from nodes, an outline or
    // members keeps it: a line from (1, 2) to (30, 40) already has a width. A graphic still at
    // width 0 gets 50 x 25.
    if (graphic->bounds().size.width == 0) graphic->setBounds({{3, 4}, {50, 25}});
    // A turn of 15 degrees makes the frame differ from the bounds, so the later frame comparison
    // also depends on the rotation being kept.
    graphic->setRotation(15);
    return graphic;
}
} // namespace

// Every graphic class the engine registers copies and archives its whole state.
TEST(ZNRGraphicArchive, EveryRegisteredGraphicClassCopiesAndRoundTrips) {
    int tested = 0;
    for (ns::Class* cls : ns::Class::subclassesOf(ZNRGraphic::classObject())) {
        // Leaves out classes that cannot be instantiated and those whose image path differs from
        // that of ZNRGraphic, such as subclasses registered by another binary.
        if (!cls->canCreateInstances() || cls->imagePath() != ZNRGraphic::classObject()->imagePath()) continue;
        SCOPED_TRACE(cls->name());
        ++tested;
        auto original = furnished(cls);
        // The yardstick for both the copy and the decoded object. Comparing archives covers
        // whatever keys the class writes without naming its properties here, but state that a
        // class leaves out of its archive goes unnoticed.
        const std::string archived = archiveOf(original.get());

        auto copy = ns::dynamicCast<ZNRGraphic>(original->copy());
        ASSERT_TRUE(copy);
        // The exact class is compared because the cast to ZNRGraphic would also accept an object
        // of a base class.
        EXPECT_EQ(copy->isa(), cls);
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(archiveOf(copy.get()), archived);

        auto data = ns::KeyedArchiver::archivedDataWithRootObject(original.get());
        auto decoded = ns::dynamicCast<ZNRGraphic>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->isa(), cls);
        EXPECT_EQ(archiveOf(decoded.get()), archived);
        // Frame and outline are computed from the decoded state, so they catch values that were
        // read but not put to use.
        EXPECT_EQ(decoded->frame(), original->frame());
        EXPECT_EQ(decoded->bezierPath()->bounds(), original->bezierPath()->bounds());
    }
    // Keeps the test from passing because the loop found few or no classes.
    EXPECT_GE(tested, 10);
}

TEST(ZNRImageGraphic, TakesThePicturesSizeAndPlacesItByItsScaling) {
    auto image = ZNRImageGraphic::graphicWithImageResource(picture().get());
    EXPECT_EQ(image->bounds().size, (ns::Size{4, 2}));
    image->setBounds({{0, 0}, {40, 40}});
    // The 4 x 2 picture grows by min(40 / 4, 40 / 2) = 10 to 40 x 20 and is centred, leaving (40 -
    // 20) / 2 = 10 below and above it.
    EXPECT_EQ(image->imageRect(), (ns::Rect{{0, 10}, {40, 20}}));
    image->setImageScaling(ZNRImageScaleNone);
    // Unscaled but still centred: (40 - 4) / 2 = 18 and (40 - 2) / 2 = 19.
    EXPECT_EQ(image->imageRect(), (ns::Rect{{18, 19}, {4, 2}}));
    // Proportional scaling alone shrinks a picture to fit but never enlarges it.
    image->setImageScaling(ZNRImageScaleProportionally);
    EXPECT_EQ(image->imageRect(), (ns::Rect{{18, 19}, {4, 2}}));
    image->setBounds({{0, 0}, {2, 2}});
    // The box is now smaller than the picture, so it shrinks by min(2 / 4, 2 / 2) = 0.5 to 2 x 1,
    // centred at y = (2 - 1) / 2.
    EXPECT_EQ(image->imageRect(), (ns::Rect{{0, 0.5f}, {2, 1}}));
    image->setImageScaling(ZNRImageScaleToFit);
    EXPECT_EQ(image->imageRect(), image->bounds());
    EXPECT_THROW(image->setImageScaling(4), ns::Exception);
    EXPECT_FALSE(ns::make<ZNRImageGraphic>()->isValid());
}

TEST(ZNRGraphicArchive, CopiesOwnTheirParts) {
    auto group = ZNRGraphicGroup::groupWithGraphics({square(0), square(20)});
    auto copy = ns::dynamicCast<ZNRGraphicGroup>(group->copy());
    EXPECT_NE(copy->graphicAtIndex(0), group->graphicAtIndex(0));
    // The copied member has to name the copy as its container; still naming the original, it would
    // point to a group that does not hold it.
    EXPECT_EQ(copy->graphicAtIndex(0)->containingGraphic(), copy.get());
    copy->graphicAtIndex(0)->moveBy({100, 0});
    EXPECT_EQ(group->graphicAtIndex(0)->bounds().origin.x, 0);
}

// What the setters take, the archive keeps and the reader opens: nodes or
// bounds far enough apart to overflow a float are held at the page's reach
// when set, never refused when the document is opened again.
TEST(ZNRGraphicArchive, PlacesBeyondReachAreHeldWhenSetSoTheSavedGraphicOpens) {
    // A float reaches about 3.4e38, so huge is finite by itself, but the distance from -huge to
    // huge, 6e38, overflows to infinity.
    const float huge = 3e38f, inf = INFINITY;
    // ASSERT_TRUE returns from this lambda alone, so a failed round trip does not end the test.
    auto roundTrips = [](ZNRGraphic* graphic) {
        auto data = ns::KeyedArchiver::archivedDataWithRootObject(graphic);
        auto decoded = ns::dynamicCast<ZNRGraphic>(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->bounds(), graphic->bounds());
    };
    const ns::Point far[][2] = {{{-huge, 0}, {huge, 10}}, {{0, -inf}, {10, inf}}, {{-huge, -huge}, {huge, huge}}};
    for (const auto& ends : far) {
        auto line = ns::make<ZNRLine>();
        line->addNode(ZNRLineNode::nodeWithLocation({1, 2}).get());
        line->addNode(ZNRLineNode::nodeWithLocation({30, 40}).get());
        // The nodes start at ordinary places and are moved afterwards, so it is setLocation that
        // has to hold them within reach.
        line->nodeAtIndex(0)->setLocation(ends[0]);
        line->nodeAtIndex(1)->setLocation(ends[1]);
        EXPECT_TRUE(std::isfinite(line->bounds().size.width) && std::isfinite(line->bounds().size.height))
            << ns::StringFromRect(line->bounds());
        roundTrips(line.get());
    }
    auto line = ns::make<ZNRLine>();
    line->addNode(ZNRLineNode::nodeWithLocation({0, 0}).get());
    line->addNode(ZNRLineNode::nodeWithLocation({10, 0}).get());
    line->nodeAtIndex(1)->setLocation({NAN, 5});
    // Each coordinate is judged by itself: x keeps its old 10, while the valid y of 5 is taken.
    EXPECT_EQ(line->nodeAtIndex(1)->location(), (ns::Point{10, 5})) << "not a number leaves the place as it was";
    line->setLength(huge);
    roundTrips(line.get());

    auto rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds({{-huge, 0}, {inf, 10}});
    // The left edge is held at -1e9 and the right one at 1e9, which makes the width 2e9. The
    // ordinary y and height stay as given.
    EXPECT_EQ(rectangle->bounds(), (ns::Rect{{-1e9f, 0}, {2e9f, 10}}));
    roundTrips(rectangle.get());
}

namespace {

// Writes the keys of valid bounds, 10 x 10 at the origin. Forgeries call it first so that what
// they add, or leave out, is the one thing wrong; a width of -5 makes the bounds themselves the
// damage.
void writeBounds(ns::Coder* coder, float width = 10) {
    coder->encodeFloat(0, "ZNRBoundsX");
    coder->encodeFloat(0, "ZNRBoundsY");
    coder->encodeFloat(width, "ZNRBoundsWidth");
    coder->encodeFloat(10, "ZNRBoundsHeight");
}
} // namespace

TEST(ZNRGraphicArchive, DamagedArchivesAreRefusedWithAClearError) {
    // Two nodes: a curve builds its outline from node pairs.
    auto lineNodes = ns::Array::with(std::vector<ns::Ref<ZNRLineNode>>{ZNRLineNode::nodeWithLocation({1, 1}),
                                                                      ZNRLineNode::nodeWithLocation({9, 5})});
    // Each entry pairs the class the archive claims to hold with the function that writes its
    // keys. Line nodes stand where a group needs graphics and where a poly curve needs its own
    // kind of node. Those lambdas capture lineNodes by reference, so it must outlive this table.
    const std::vector<std::pair<ns::Class*, std::function<void(ns::Coder*)>>> forgeries = {
        {ZNRRectangle::classObject(), [](ns::Coder* c) { writeBounds(c, -5); }},
        {ZNRRectangle::classObject(), [](ns::Coder* c) { writeBounds(c), c->encodeFloat(NAN, "ZNRRotation"); }},
        {ZNRRectangle::classObject(), [](ns::Coder* c) { writeBounds(c), c->encodeFloat(-1, "ZNRCornerRadius"); }},
        {ZNRRectangle::classObject(), [](ns::Coder* c) { writeBounds(c), c->encodeInt(4, "ZNRCornerType"); }},
        {ZNRRectangle::classObject(), [](ns::Coder* c) { writeBounds(c), c->encodeInt(-1, "ZNRTextBoundsMode"); }},
        {ZNRShape::classObject(), [](ns::Coder* c) { writeBounds(c), c->encodeInt(7, "ZNRTextPosition"); }},
        {ZNRGraphicGroup::classObject(),
         [&](ns::Coder* c) { writeBounds(c), c->encodeObject(lineNodes.get(), "ZNRGraphics"); }},
        {ZNRGraphicGroup::classObject(), [](ns::Coder* c) { writeBounds(c); }},
        {ZNRPolyCurve::classObject(), [&](ns::Coder* c) { writeBounds(c), c->encodeObject(lineNodes.get(), "ZNRNodes"); }},
        {ZNRPath::classObject(),
         [](ns::Coder* c) {
             writeBounds(c);
             const std::uint8_t lineFirst[] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
             c->encodeBytes(lineFirst, "ZNROutline");
         }},
        {ZNRPath::classObject(),
         [](ns::Coder* c) {
             writeBounds(c);
             const std::uint8_t cutShort[] = {0, 0, 0};
             c->encodeBytes(cutShort, "ZNROutline");
         }},
        {ZNRMatrix::classObject(), [](ns::Coder* c) { writeBounds(c), c->encodeInt64(0, "ZNRRows"); }},
        {ZNRGridRegion::classObject(), [](ns::Coder* c) { c->encodeInt64(1, "ZNRRows"), c->encodeInt64(1, "ZNRColumns"); }},
    };
    for (std::size_t i = 0; i < forgeries.size(); ++i) {
        SCOPED_TRACE(i);
        auto forgery = ns::make<ArchiveForgery>();
        forgery->as = forgeries[i].first;
        forgery->write = forgeries[i].second;
        // Archiving stays outside EXPECT_THROW: a forgery has to be written without error, and the
        // refusal must come from reading it.
        auto data = ns::KeyedArchiver::archivedDataWithRootObject(forgery.get());
        EXPECT_THROW(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()), ns::Exception);
    }
}

TEST(ZNRGraphicArchive, GroupsThatContainEachOtherAreRefused) {
    auto outer = ns::make<ArchiveForgery>();
    auto inner = ns::make<ArchiveForgery>();
    for (auto [self, other] : {std::pair{outer.get(), inner.get()}, std::pair{inner.get(), outer.get()}}) {
        self->as = ZNRGraphicGroup::classObject();
        // The init-capture copies the pointer, since the loop's bindings are gone when the
        // archiver calls this function. The pointer does not own its target: outer and inner hold
        // each other's writer, so owning captures would keep both alive for good.
        self->write = [other = other](ns::Coder* c) {
            writeBounds(c);
            c->encodeObject(ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::Ref<ns::Object>(other)}).get(), "ZNRGraphics");
        };
    }
    // Starting from outer reaches inner, whose members lead back to outer. Writing must come to an
    // end in spite of this loop; the reader is the one to refuse it.
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(outer.get());
    EXPECT_THROW(ns::KeyedUnarchiver::unarchiveObjectWithData(data.get()), ns::Exception);
}
