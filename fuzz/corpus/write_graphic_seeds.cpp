// Writes the seeds of fuzz_graphic_archive: a keyed archive of every kind of
// graphic with its parts, and of a grid manager with a region. Built by hand
// against a tests build and run from the source folder by
// fuzz/corpus/make_corpus.sh.
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/text/String.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <filesystem>
#include <fstream>

namespace {

// Archives one object into a file named after the seed, replacing an earlier file of that name.
// The archived data is a temporary that lives until the end of the statement, so its view stays
// valid while it is written.
void write(const std::string& name, ns::Object* object) {
    const std::string folder = "fuzz/corpus/fuzz_graphic_archive";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name, std::ios::binary) << ns::KeyedArchiver::archivedDataWithRootObject(object)->view();
}

// A 10 by 8 rectangle at the given x with rounded corners, a fill and a line style, so every
// graphic built on it also archives its styles. Each call makes a new object, which lets one graph
// hold several without sharing.
ns::Ref<ZNRRectangle> rectangle(float x) {
    auto r = ns::make<ZNRRectangle>();
    r->setBounds({{x, 0}, {10, 8}});
    r->setCornerRadius(2);
    r->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::redColor().get()), ZNRGraphicLineStyle::strokeStyle()});
    return r;
}

} // namespace

int main() {
    // Rotation and text are added on top of the styles, so this one archive covers a graphic with
    // all of these parts.
    auto rotated = rectangle(3);
    rotated->setRotation(30);
    rotated->setAttributedString(ns::AttributedString::with("text").get());
    write("rectangle", rotated.get());
    auto oval = ns::make<ZNROval>();
    oval->setBounds({{1, 2}, {20, 10}});
    write("oval", oval.get());
    auto text = ns::make<ZNRParagraphText>();
    text->setAttributedString(ns::AttributedString::with("Hello").get());
    write("paragraph-text", text.get());
    // The path is derived from the oval's outline, so the oval needs its bounds before this step.
    write("path", ZNRPath::pathWithGraphic(oval.get()).get());
    auto curve = ns::make<ZNRPolyCurve>();
    for (ns::Point p : {ns::Point{0, 0}, ns::Point{10, 20}, ns::Point{30, 5}})
        curve->addNode(ZNRPolyCurveNode::nodeWithLocation(p, ZNRPolyCurveNodeCurve, true).get());
    // The label is made on a curve that already has its three nodes, and its offset is set so that
    // the archive carries a value for it.
    curve->makeLabel()->setLabelXOffset(0.5f);
    write("poly-curve", curve.get());
    write("line", ZNRLine::lineFrom({0, 0}, {10, 10}).get());
    auto group = ns::make<ZNRConditionalGroup>();
    group->addGraphic(rectangle(0).get());
    // Nests a plain group of two rectangles inside the conditional one, so the archive holds
    // groups at two levels.
    group->addGraphic(ZNRGraphicGroup::groupWithGraphics({rectangle(20), rectangle(40)}).get());
    // The condition goes on the first member, the lone rectangle, and compares the customer's
    // country with the constant "NZ". This puts a merge token, a constant and an operator name
    // into the archive.
    group->graphicAtIndex(0)->setPrintingCondition(ZNRPrintingCondition::printingConditionWithLeftTokenConstant(
        ZNRMergeToken::mergeToken("Customer", "country", "NSString").get(), ns::String::with("NZ").get(), "isEqualTo:")
        .get());
    write("conditional-group", group.get());
    auto arrow = ns::make<ZNROrientatedShape>();
    arrow->setBounds({{0, 0}, {30, 20}});
    arrow->setAllowedOrientations(ZNRShapeOrientationSidesMask);
    arrow->setOrientation(ZNRShapeOrientationTop);
    write("orientated-shape", arrow.get());
    // One rectangle serves as the model; 2 rows by 3 columns make a matrix of six places.
    auto matrix = ZNRMatrix::matrixWithGraphic(rectangle(0).get());
    matrix->setNumberOfRows(2);
    matrix->setNumberOfColumns(3);
    write("matrix", matrix.get());
    write("table", ZNRTable::tableWithColumns(3).get());
    // Hostile ones: a shadow far beyond any surface, and cell text whose
    // attributes hold the cell or its column (cycles the reader refuses).
    auto shadowed = rectangle(0);
    // 1.7e10 is finite and fits a float, but is well above 2147483647, so it cannot be held in a
    // 32-bit integer. The offset uses both signs to reach past opposite edges.
    shadowed->setShadow(ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({1.7e10f, -1.7e10f}, 1.7e10f,
                                                                       ns::Color::blackColor().get())
                            .get());
    write("rectangle-shadow-beyond-every-surface", shadowed.get());
    // Makes two cycles of different length. With false, the cell's text has an attribute that
    // holds the cell; with true, it holds the column, so the way back passes through the column
    // and then its cell.
    for (bool holdsColumn : {false, true}) {
        auto table = ZNRTable::tableWithColumns(1);
        ZNRTableColumn* column = table->columnAtIndex(0);
        auto attributes = ns::make<ns::MutableDictionary>();
        // The cast gives both branches one common pointer type, which the conditional expression
        // needs.
        attributes->setObjectForKey(holdsColumn ? static_cast<ns::Object*>(column) : column->dataCell(),
                                    "value");
        column->dataCell()->setAttributedString(ns::AttributedString::with("text", attributes.get()).get());
        write(holdsColumn ? "table-cell-text-holds-its-column" : "table-cell-text-valued-by-the-cell",
              table.get());
        // Plain text replaces the cyclic one once the archive is written, because counted
        // references in a ring would keep these objects alive after the loop.
        column->dataCell()->setAttributedString(ns::AttributedString::with("text").get());
    }
    auto grid = ZNRGridManager::gridManager();
    grid->addGridRegion(ZNRGridRegionGraphic::graphicWithRegion({0, 0}, {5, 5}, 3, 2)->gridRegion(), false);
    write("grid-manager", grid.get());
    return 0;
}
