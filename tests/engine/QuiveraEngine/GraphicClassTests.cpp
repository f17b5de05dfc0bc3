/*
 * Checks what graphic classes answer as classes, and how appearance moves between instances. The
 * first test reads each class's metaclass through the meta helper and compares its type, its tool
 * box offer and its naming with a table, including a subclass defined here that overrides nothing.
 * The second fills a rectangle with its class's default styles, recolours the fill, and hands the
 * resulting appearance to an oval.
 */
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRGridRegionGraphic.h"
#include "QuiveraEngine/graphics/ZNRKnobbie.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"

#include "appkit/Color.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

namespace {
ZNRGraphic::Meta* meta(ns::Class* cls) { return ns::metaclassCast<ZNRGraphic>(cls); }

// A plug-in's kind of rectangle that inherits its family's class side.
class PluginRectangle : public ZNRRectangle {
    NS_OBJECT(PluginRectangle, ZNRRectangle)
};
NS_DEFINE_CLASS(PluginRectangle)
} // namespace

TEST(ZNRGraphicClass, TheToolBoxOffersTheConcreteUserKinds) {
    struct Case {
        ns::Class* cls;
        const char* type;
        bool offered;
    };
    const Case cases[] = {
        {ZNRGraphic::classObject(), ZNRGraphicTypeUser, false},
        {ZNRRectangle::classObject(), ZNRGraphicTypeUser, true},
        {ZNROval::classObject(), ZNRGraphicTypeUser, true},
        {ZNRPlainRectangle::classObject(), ZNRGraphicTypeUser, false},
        {ZNRGraphicGroup::classObject(), ZNRGraphicTypeUser, false},
        {ZNRGridRegionGraphic::classObject(), ZNRGraphicTypeGrid, true},
        {PluginRectangle::classObject(), ZNRGraphicTypeUser, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->name());
        EXPECT_EQ(meta(c.cls)->graphicType(), c.type);
        // An offered kind lists a single class, which the next check shows to be itself; the
        // others give an empty array, not null.
        EXPECT_EQ(meta(c.cls)->toolBoxClasses()->count(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_EQ(meta(c.cls)->toolBoxClass(), c.cls);
        }
        EXPECT_FALSE(meta(c.cls)->graphicName().empty());
    }
    // The search passes over the concrete ZNRRectangle and stops at ZNRShape.
    EXPECT_EQ(meta(PluginRectangle::classObject())->abstractGraphicSuperclass(), ZNRShape::classObject());
    // In Foundation's ordering 1 means descending: the rectangle's name sorts after the oval's.
    EXPECT_EQ(meta(ZNRRectangle::classObject())->compareName(ZNROval::classObject()), 1);
    // Everything the tool box reads is reachable by name.
    for (const char* sel : {"graphicType", "toolBoxClasses", "toolName", "graphicImage", "graphicName", "displayOrder"})
        EXPECT_TRUE(ZNRRectangle::classObject()->classMethodForSelector(ns::SEL(sel))) << sel;
    EXPECT_EQ(ns::metaclassCast<ZNRKnobbie>(ZNRKnobbie::classObject())->maxImageSize(), (ns::Size{9, 9}));
}

TEST(ZNRGraphicClass, AppearanceAndColoursChangeTheRightStyles) {
    auto r = ns::make<ZNRRectangle>();
    r->setStylesArray(meta(ZNRRectangle::classObject())->defaultStyles().get());
    // These two assertions come before the indexing below, which relies on the fill being style 0
    // and the stroke style 1.
    ASSERT_TRUE(r->hasFillStyle());
    ASSERT_TRUE(r->hasStrokeStyle());
    auto red = ns::Color::colorWithCalibratedRed(1, 0, 0, 1);
    r->setFillStyleColour(red.get());
    EXPECT_TRUE(r->styles()[0]->ink()->isEqual(red.get()));
    EXPECT_FALSE(r->styles()[1]->ink()->isEqual(red.get()));

    auto other = ns::make<ZNROval>();
    // The shadow must be set before appearance() is read, or the oval could not receive it.
    r->setShadow(ZNRSimpleShadow::shadow().get());
    other->setAppearance(r->appearance().get());
    // The shadow travels with the appearance but is not counted among the two styles.
    EXPECT_EQ(other->numberOfStyles(), 2u);
    EXPECT_TRUE(other->shadow());
    auto bogus = ns::make<ns::MutableDictionary>();
    EXPECT_THROW(other->setAppearance(bogus.get()), ns::Exception);
    // An empty dictionary is refused before anything is replaced, so the oval keeps the styles it
    // had.
    EXPECT_EQ(other->numberOfStyles(), 2u);
}
