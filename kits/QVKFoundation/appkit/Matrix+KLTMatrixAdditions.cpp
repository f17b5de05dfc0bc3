/*
 * Finds and selects matrix cells by represented object or title, and compares cells by their
 * objects' display order. The lookups share firstCell and differ in the test they pass; the
 * comparison reads the order through a selector, so represented objects need no common base class
 * for it.
 */
#include "QVKFoundation/appkit/Matrix+KLTMatrixAdditions.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"

namespace {

// Goes along each row before the next, so with two columns (0,1) comes before (1,0). Places
// without a cell are skipped, and `test` is never given nil.
template <class Test>
ns::Cell* firstCell(const ns::Matrix* matrix, Test test) {
    for (long row = 0; row < matrix->numberOfRows(); ++row)
        for (long column = 0; column < matrix->numberOfColumns(); ++column)
            if (ns::Cell* cell = matrix->cellAtRow(row, column); cell && test(cell)) return cell;
    return nullptr;
}

double displayOrderOf(ns::Object* object) {
    static const ns::SEL displayOrder("displayOrder");
    // The selector is sent only to objects that answer it; the boxed answer is then read as a
    // double.
    if (!object || !object->respondsToSelector(displayOrder)) return 0;
    return ns::fromObject<double>(object->performSelector(displayOrder).get());
}

} // namespace

ns::Cell* KLTCellWithRepresentedObject(const ns::Matrix* matrix, ns::Object* object) {
    return firstCell(matrix, [object](ns::Cell* cell) {
        ns::Object* represented = cell->representedObject();
        // Comparing pointers first lets nil match nil: asking for nil finds the first cell that
        // represents nothing.
        return represented == object || (represented && object && represented->isEqual(object));
    });
}

ns::Cell* KLTCellWithTitle(const ns::Matrix* matrix, const std::string& title) {
    return firstCell(matrix, [&title](ns::Cell* cell) { return cell->title() == title; });
}

bool KLTSelectCellWithRepresentedObject(ns::Matrix* matrix, ns::Object* object) {
    ns::Cell* cell = KLTCellWithRepresentedObject(matrix, object);
    return cell && matrix->selectCell(cell);
}

// A nil `other` counts as 0, but `cell` must not be nil. Orders 1.5 and 2 give Ascending, and a
// negative order comes before objects that have none.
ns::ComparisonResult KLTCompareRepresentedObjectDisplayOrder(const ns::Cell* cell, const ns::Cell* other) {
    double a = displayOrderOf(cell->representedObject());
    double b = other ? displayOrderOf(other->representedObject()) : 0;
    return a < b ? ns::ComparisonResult::Ascending : a > b ? ns::ComparisonResult::Descending : ns::ComparisonResult::Same;
}

NS_DEFINE_CATEGORY(KLTRegisterMatrixAdditions) {
    ns::Category<ns::Matrix>()
        .method("cellWithRepresentedObject:", &KLTCellWithRepresentedObject)
        .method("cellWithTitle:", &KLTCellWithTitle)
        .method("selectCellWithRepresentedObject:", &KLTSelectCellWithRepresentedObject);
    ns::Category<ns::Cell>().method("compareRepresentedObjectDisplayOrder:", &KLTCompareRepresentedObjectDisplayOrder);
}
