// The morph pane: offered for one user graphic with a family; it lists the
// family's user classes that have a picture, by name, with the graphic's own
// class selected; a click on another row morphs the graphic as one undo step
// named after the old graphic and the new class.
#include "PluginPanes.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRLayer.h"

#include "appkit/Image.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/text/String.h"

#include <algorithm>

using namespace ns;

namespace {

// Family, picture, type and name are questions put to a graphic class, not to an instance, so the
// tests ask them through this cast.
ZNRGraphic::Meta* morphGraphicMeta(Class* cls) { return metaclassCast<ZNRGraphic>(cls); }

// A shape of the user's kind that ships no picture.
class MorphUnpicturedShape : public ZNRShape {
    NS_OBJECT(MorphUnpicturedShape, ZNRShape)
public:
    static void describeClass(ClassBuilder<MorphUnpicturedShape>&) {}

protected:
    MorphUnpicturedShape() = default;
};
NS_DEFINE_CLASS(MorphUnpicturedShape)

// A shape with a picture that is no user graphic.
class MorphSystemShape : public ZNRShape {
    NS_OBJECT(MorphSystemShape, ZNRShape)
public:
    // Overrides the class's answers: the type takes it out of the user graphics, while the
    // borrowed rectangle picture makes sure that the missing picture is not what keeps it off the
    // list.
    struct Meta : ZNRShape::Meta {
        std::string graphicType() const override { return ZNRGraphicTypeSystem; }
        Ref<Image> graphicImage() const override { return Ref<Image>(Image::imageNamed("ZNRRectangle")); }
    };
    static void describeClass(ClassBuilder<MorphSystemShape>&) {}

protected:
    MorphSystemShape() = default;
};
NS_DEFINE_CLASS(MorphSystemShape)

} // namespace

// Starts with one selected rectangle on the page and reads the pane through its own selectors, so
// the class list can be compared with what the table shows.
struct MorphPane : PluginPanes {
    Ref<ZNRRectangle> rectangle = place<ZNRRectangle>(Rect{{40, 50}, {120, 80}});
    ZNRLayer* layer() const { return page()->userLayers().front().get(); }
    TableView* table(QVInspector* pane) const { return outlet<TableView>(pane, "tableView"); }
    // Answers -1 for a class that the pane does not list.
    int rowOf(QVInspector* pane, Class* cls) const {
        Ref<Object> row = pane->performSelector("indexOfSubclass:", cls);
        return fromObject<int>(row.get());
    }
    // Asks for the count and then for the classes one by one, in row order, so index i here is row
    // i of the table.
    std::vector<Class*> listed(QVInspector* pane) const {
        std::vector<Class*> classes;
        const int count = fromObject<int>(pane->performSelector("numberOfSubclasses").get());
        for (int i = 0; i < count; ++i)
            classes.push_back(dynamicCast<Class>(pane->performSelector("subclassAtIndex:", Number::withInt(i)).get()));
        return classes;
    }
    // Clicks `row` of the pane's table (-1: a click below the rows).
    std::optional<std::string> clickRow(QVInspector* pane, int row) {
        TableView* t = table(pane);
        return step([&] {
            // Clicking below the rows leaves nothing selected, so the action runs with a selected
            // row of -1.
            if (row < 0) t->deselectAll(nullptr);
            else t->selectRow(row, false);
            // Selecting a row from code does not send the table's action, so it is sent here as a
            // click would.
            harness.app()->sendAction(t->action(), t->target(), t);
        });
    }
    bool offeredHere() {
        std::vector<std::string> names = offered();
        return std::count(names.begin(), names.end(), "Morph Inspector") == 1;
    }
};

TEST_F(MorphPane, OfferedForOneUserGraphicWithAFamily) {
    EXPECT_TRUE(offeredHere());
    // place() selects what it adds unless told otherwise, so the selection now has two graphics.
    place<ZNROval>(Rect{{200, 50}, {40, 40}});
    EXPECT_FALSE(offeredHere()) << "two graphics";
    page()->deselectAllGraphics();
    // An image graphic is not offered by the tool box: it is its own family.
    ASSERT_EQ(morphGraphicMeta(ZNRImageGraphic::classObject())->abstractGraphicSuperclass(), ZNRImageGraphic::classObject());
    place<ZNRImageGraphic>(Rect{{10, 10}, {30, 30}});
    EXPECT_FALSE(offeredHere()) << "a class that is its own abstract superclass";
    page()->deselectAllGraphics();
    place<MorphSystemShape>(Rect{{10, 10}, {30, 30}});
    EXPECT_FALSE(offeredHere()) << "no user graphic";
}

TEST_F(MorphPane, ListsTheFamilysPicturedUserClassesByNameWithItsOwnSelected) {
    QVInspector* pane = attach("Morph Inspector");
    ASSERT_NE(pane, nullptr);
    std::vector<Class*> classes = listed(pane);
    for (Class* expected : {ZNRRectangle::classObject(), ZNROval::classObject(), ZNROrientatedShape::classObject()})
        EXPECT_NE(std::find(classes.begin(), classes.end(), expected), classes.end()) << expected->name();
    // Three reasons to be left out: no picture, not a user graphic, and a line, which does have a
    // picture but belongs to another family.
    for (Class* left : {MorphUnpicturedShape::classObject(), MorphSystemShape::classObject(), ZNRLine::classObject()})
        EXPECT_EQ(std::find(classes.begin(), classes.end(), left), classes.end()) << left->name();
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end(),
                               [](Class* a, Class* b) { return morphGraphicMeta(a)->compareName(b) < 0; }));

    TableView* t = table(pane);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->numberOfRows(), int(classes.size()));
    // The pane's own lookup of a class must agree with its position in the list, as the selected
    // row depends on it.
    const int own = rowOf(pane, ZNRRectangle::classObject());
    EXPECT_EQ(classes[std::size_t(own)], ZNRRectangle::classObject());
    EXPECT_EQ(t->selectedRow(), own);
    EXPECT_EQ(rowOf(pane, MorphUnpicturedShape::classObject()), -1);
    // The picture column comes first; any column but the two shows "???".
    ASSERT_EQ(t->numberOfColumns(), 2);
    TableColumn* pictures = t->tableColumns()[0].get();
    EXPECT_EQ(pictures->width(), 30.0f);
    EXPECT_EQ(t->rowHeight(), 24.0f);
    EXPECT_TRUE(dynamicCast<Image>(t->objectValueForCell(pictures, own).get()));
    EXPECT_EQ(t->objectValueForCell(t->tableColumns()[1].get(), own)->description(), "Rectangle");
    // A column that the table does not own, used to reach the answer for unknown identifiers.
    Ref<TableColumn> stray = TableColumn::withIdentifier(String::with("stray").get());
    EXPECT_EQ(t->objectValueForCell(stray.get(), own)->description(), "???");
}

TEST_F(MorphPane, EveryShippedUserClassHasAPictureAndItsFamilyListsIt) {
    // Added by hand because the loop below takes just the classes that are their own tool box
    // class.
    std::vector<Class*> shipped = {ZNROrientatedShape::classObject()};
    for (Class* cls : KLTSubclassesOfClass(ZNRGraphic::classObject()))
        if (morphGraphicMeta(cls)->isUserGraphicType() && morphGraphicMeta(cls)->toolBoxClass() == cls) shipped.push_back(cls);
    // Guards the loop further down: were the search to find too few classes, its checks would pass
    // without testing much.
    for (const char* expected : {"ZNRRectangle", "ZNROval", "ZNRLine", "ZNRPolyCurve", "ZNRTable"})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), Class::named(expected)), shipped.end()) << expected;
    for (Class* cls : shipped) {
        SCOPED_TRACE(cls->name());
        EXPECT_TRUE(morphGraphicMeta(cls)->graphicImage());
        // The pane is offered for a single graphic, so the one from the previous round must leave
        // the selection first.
        page()->deselectAllGraphics();
        auto graphic = dynamicCast<ZNRGraphic>(cls->createInstance());
        graphic->setBounds(Rect{{300, 300}, {60, 40}});
        addToPage(graphic.get(), true);
        // A class that is its own family is offered no morph pane, so its picture is the last
        // thing to check.
        if (morphGraphicMeta(cls)->abstractGraphicSuperclass() == cls) continue;
        QVInspector* pane = attach("Morph Inspector");
        ASSERT_NE(pane, nullptr);
        EXPECT_GE(rowOf(pane, cls), 0);
        EXPECT_EQ(table(pane)->selectedRow(), rowOf(pane, cls));
    }
}

TEST_F(MorphPane, AClickMorphsAsOneNamedStepThatUndoes) {
    // A second, unselected graphic in the same layer, so that the index check below can show the
    // morph keeping its place in the stacking order.
    place<ZNROval>(Rect{{200, 50}, {40, 40}}, false);
    QVInspector* pane = attach("Morph Inspector");
    ASSERT_NE(pane, nullptr);
    // Taken before the morph, because the rectangle leaves the layer and could not be looked up
    // afterwards.
    const unsigned index = layer()->indexOfGraphic(rectangle.get());

    // The own row and no row change nothing and name no step.
    EXPECT_EQ(clickRow(pane, rowOf(pane, ZNRRectangle::classObject())), std::nullopt);
    EXPECT_EQ(clickRow(pane, -1), std::nullopt);
    EXPECT_EQ(layer()->graphicAtIndex(index), rectangle.get());

    EXPECT_EQ(clickRow(pane, rowOf(pane, ZNROval::classObject())), "morph Rectangle into Oval");
    auto* oval = dynamicCast<ZNROval>(layer()->graphicAtIndex(index));
    ASSERT_NE(oval, nullptr);
    // The new graphic takes over the old frame, here 120 by 80 at (40, 50).
    EXPECT_EQ(oval->bounds(), rectangle->bounds());
    EXPECT_EQ(page()->selectedGraphics().size(), 1u);
    EXPECT_EQ(page()->selectedGraphics().front().get(), oval);
    // The pane follows the new graphic.
    EXPECT_EQ(pane->object(), oval);
    EXPECT_EQ(table(pane)->selectedRow(), rowOf(pane, ZNROval::classObject()));

    UndoManager* undo = document->undoManager();
    undo->undo();
    EXPECT_EQ(layer()->graphicAtIndex(index), rectangle.get()) << "one step brings the rectangle itself back";
    // Nothing is left to undo, so the swap and the change of selection were recorded together as
    // one step.
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    // Redo is checked by class, not by identity, so it does not matter here whether the same oval
    // comes back.
    EXPECT_TRUE(dynamicCast<ZNROval>(layer()->graphicAtIndex(index)));
}

TEST_F(MorphPane, ALineMorphsIntoEveryClassItsFamilyListsAndBack) {
    page()->deselectAllGraphics();
    // Held for the whole test, so that each undo can be checked against this very line.
    Ref<ZNRLine> line = place<ZNRLine>(Rect{{20, 20}, {100, 60}});
    QVInspector* pane = attach("Morph Inspector");
    ASSERT_NE(pane, nullptr);
    // Copied before the loop, since the pane is attached anew on each round.
    const std::vector<Class*> family = listed(pane);
    // The list holds the line's own class, which the loop skips; with fewer than two entries no
    // morph would be tried.
    ASSERT_GE(family.size(), 2u);
    UndoManager* undo = document->undoManager();
    for (Class* cls : family) {
        if (cls == ZNRLine::classObject()) continue;
        SCOPED_TRACE(cls->name());
        // The morph and its undo have changed the selected graphic, so the pane is attached again
        // to the line.
        pane = attach("Morph Inspector");
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(clickRow(pane, rowOf(pane, cls)), "morph Line into " + morphGraphicMeta(cls)->graphicName());
        ASSERT_EQ(page()->selectedGraphics().size(), 1u);
        // Compares the exact class, so a subclass of the wanted one would not pass.
        EXPECT_EQ(page()->selectedGraphics().front()->isa(), cls);
        // Brings the line back, so each morph starts from the original and not from the result of
        // the one before.
        undo->undo();
        ASSERT_EQ(page()->selectedGraphics().size(), 1u);
        EXPECT_EQ(page()->selectedGraphics().front().get(), line.get());
    }
}
