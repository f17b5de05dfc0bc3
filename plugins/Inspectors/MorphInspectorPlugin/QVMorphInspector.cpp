/*
 * Lists the graphic classes of the selected graphic's family, with picture and name, and turns the
 * graphic into the class chosen. revert finds the family from the graphic's abstract superclass,
 * filters and sorts its loaded subclasses, and selects the row of the graphic's present class. The
 * table reads the list back through the data source methods, and a click or Return leads to
 * morphGraphic. Since reverts are frequent, the family and the loaded classes behind the last list
 * are remembered, and the list is rebuilt only when either differs; setSubclasses forgets both.
 */
#include "QVMorphInspector.h"

#include "QVMorphInspectorPlugin.h"

#include "QVKFoundation/Array+KLTArrayFilter.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraUI/styles/controls/QVVerticalAlignedTextFieldCell.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "appkit/Nib.h"
#include "appkit/ScrollView.h"
#include "appkit/Scroller.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace ns;

NS_DEFINE_CLASS(QVMorphInspector)

void QVMorphInspector::describeClass(ClassBuilder<QVMorphInspector>& b) {
    NS_METHODS(b, setSubclasses, subclassAtIndex, numberOfSubclasses, indexOfSubclass, morphGraphic,
               numberOfRowsInTableView, tableViewColumnDidMove)
        .method("tableView:objectValueForTableColumn:row:", &QVMorphInspector::objectValueForTableColumn)
        .method("tableView:keyDown:", &QVMorphInspector::tableViewKeyDown)
        NS_PROPERTIES((scrollView, setScrollView), (tableView, setTableView));
}

std::string QVMorphInspector::inspectorDisplayName() { return QVMorphInspectorString("Morph Inspector"); }

namespace {

// The cast gives access to the class-level methods of ZNRGraphic, such as graphicName; a null
// class gives null.
ZNRGraphic::Meta* morphMeta(Class* cls) { return cls ? metaclassCast<ZNRGraphic>(cls) : nullptr; }

} // namespace

bool QVMorphInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*,
                                                                const QVInspectorSelection& selection) {
    if (selection.size() != 1 || !selection.front()) return false;
    ZNRGraphic::Meta* meta = morphMeta(selection.front()->isa());
    // The class must be one a user can make and must not be its own abstract superclass, since the
    // list is drawn from the subclasses of that superclass.
    return meta && meta->isUserGraphicType() && meta->abstractGraphicSuperclass() != selection.front()->isa();
}

Object* QVMorphInspector::object() const {
    const QVInspectorSelection& selection = currentSelection();
    return selection.empty() ? nullptr : selection.back().get();
}

ZNRGraphic* QVMorphInspector::graphic() const { return dynamicCast<ZNRGraphic>(object()); }

void QVMorphInspector::awakeFromNib() {
    QVInspector::awakeFromNib();
    subclasses_ = make<MutableArray>();
    // Room set aside in advance, not a limit on the list.
    subclasses_->storage().reserve(30);
    if (scrollView_ && scrollView_->verticalScroller()) scrollView_->verticalScroller()->setControlSize(ControlSize::Small);
    if (!tableView_) return;
    // The name column comes with the pane and just gets a new cell here, while the image column is
    // made below.
    if (TableColumn* names = tableView_->tableColumnWithIdentifier(String::with("className").get())) {
        Ref<QVVerticalAlignedTextFieldCell> cell = QVVerticalAlignedTextFieldCell::textCell("");
        cell->setVerticalPosition(1);
        names->setDataCell(cell.get());
    }
    Ref<TableColumn> images = TableColumn::withIdentifier(String::with("image").get());
    images->headerCell()->setStringValue("");
    images->setWidth(30.0f);
    images->setResizingMask(TableColumnNoResizing);
    Ref<ImageCell> imageCell = ImageCell::imageCell(nullptr);
    imageCell->setImageFrameStyle(ImageFrameNone);
    imageCell->setImageAlignment(ImageAlignCenter);
    images->setDataCell(imageCell.get());
    tableView_->addTableColumn(images.get());
    // A new column is added at the end, so it is moved to the front. With one column there before,
    // the count is now 2 and column 1 moves to 0.
    tableView_->moveColumn(tableView_->numberOfColumns() - 1, 0);
    tableView_->setRowHeight(24.0f);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // The table sends this action when clicked, so one click on a row morphs the graphic.
    setTargetAction(tableView_.get(), this, NS_ACTION(QVMorphInspector::morphGraphic));
}

void QVMorphInspector::revert(Object* sender) {
    ZNRGraphic* inspected = graphic();
    // The class is read before the inherited revert runs, and the rest of the method works from
    // this one value.
    Class* cls = inspected ? inspected->isa() : nullptr;
    QVInspector::revert(sender);
    Class* abstract = cls ? morphMeta(cls)->abstractGraphicSuperclass() : nullptr;
    std::vector<Class*> loaded = abstract ? KLTSubclassesOfClass(abstract) : std::vector<Class*>{};
    // Reverts come with every change of the document. Which classes pass and
    // their names are fixed for a class, so while no class of the family was
    // loaded since, the list built last time still holds.
    const bool sameList = abstract && abstract == listedFamily_ && loaded == listedFrom_;
    if (!sameList) {
        Ref<Array> family;
        if (abstract) {
            std::vector<Ref<Object>> candidates(loaded.begin(), loaded.end());
            Ref<Array> kept = KLTArrayByFilteringUsingSelectors(Array::with(candidates).get(),
                                                                {"isUserGraphicType", "graphicImage"});
            // The order compareName: gives, each class's name looked up once
            // rather than twice for every comparison.
            std::vector<std::pair<std::string, Ref<Object>>> named;
            for (std::size_t i = 0; i < kept->count(); ++i) {
                auto* subclass = static_cast<Class*>(kept->objectAtIndex(i));
                named.emplace_back(morphMeta(subclass)->graphicName(), Ref<Object>(subclass));
            }
            // Stable, so classes with equal names keep the order in which they were found. The
            // comparison is by character code, which puts "Z" before "a".
            std::stable_sort(named.begin(), named.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<Ref<Object>> sorted;
            for (auto& entry : named) sorted.push_back(std::move(entry.second));
            family = Array::with(sorted);
        }
        // Must come before the two assignments below: setSubclasses clears both fields, and in the
        // other order sameList would never hold and each revert would rebuild the list.
        setSubclasses(family.get());
        listedFamily_ = abstract;
        listedFrom_ = std::move(loaded);
    }
    if (!tableView_) return;
    const int row = indexOfSubclass(cls);
    // The same list with the same row chosen leaves the table as it shows.
    if (sameList && row >= 0 && tableView_->numberOfSelectedRows() == 1 && tableView_->selectedRow() == row) return;
    // Reloaded before the row is chosen, so that the row is selected and scrolled to in the new
    // list.
    tableView_->reloadData();
    if (row >= 0) {
        tableView_->selectRow(row, false);
        tableView_->scrollRowToVisible(row);
    } else {
        // The graphic's class is not in the list, for instance because the filter dropped it, so
        // no row may look like the current one.
        tableView_->deselectAll(nullptr);
    }
}

void QVMorphInspector::setSubclasses(Array* subclasses) {
    // A list set from outside was not built from the loaded classes.
    listedFamily_ = nullptr;
    // With the family null, the next revert takes the list as out of date and builds its own.
    listedFrom_.clear();
    if (!subclasses_) subclasses_ = make<MutableArray>();
    // The contents are replaced inside the inspector's own array; a null list empties it.
    if (subclasses) subclasses_->setArray(subclasses);
    else subclasses_->removeAllObjects();
}

Class* QVMorphInspector::subclassAtIndex(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge index. Callers rely
    // on null for a row outside the list.
    if (!subclasses_ || index < 0 || std::size_t(index) >= subclasses_->count()) return nullptr;
    return dynamicCast<Class>(subclasses_->objectAtIndex(std::size_t(index)));
}

int QVMorphInspector::numberOfSubclasses() const { return subclasses_ ? int(subclasses_->count()) : 0; }

int QVMorphInspector::indexOfSubclass(Class* cls) const {
    const int count = numberOfSubclasses();
    for (int i = 0; cls && i < count; ++i)
        if (subclasses_->objectAtIndex(std::size_t(i)) == cls) return i;
    return -1;
}

void QVMorphInspector::morphGraphic(Object* sender) {
    auto* table = dynamicCast<TableView>(sender);
    // Hold the graphic: the page lets go of it when it puts the new one in its place.
    Ref<ZNRGraphic> old(graphic());
    ZNRPage* page = currentPage();
    // A sender that is not a table counts as no row chosen, and the method then returns without a
    // change.
    const int row = table ? table->selectedRow() : -1;
    if (!old || !page || row < 0) return;
    Class* cls = subclassAtIndex(row);
    // Choosing the row of the present class does nothing, so no empty undo step is named.
    if (!cls || cls == old->isa()) return;
    // When the page refuses, the method stops here, before an undo name could land on an earlier
    // step.
    if (!page->morphGraphicIntoClass(old.get(), cls)) return;
    // The undo name is made of the old graphic's name and the new class's name, so old is still
    // used after the page has replaced it.
    if (UndoManager* undo = page->undoManager())
        KLTSetActionNameWithFormat(undo, QVMorphInspectorString("morph %@ into %@"), old->localizedNameForUndo(),
                                   morphMeta(cls)->graphicName());
    ok(this);
}

int QVMorphInspector::numberOfRowsInTableView(TableView*) { return numberOfSubclasses(); }

Ref<Object> QVMorphInspector::objectValueForTableColumn(TableView*, TableColumn* column, int row) {
    Class* cls = subclassAtIndex(row);
    if (!cls) return nullptr;
    auto* identifier = column ? column->identifier() : nullptr;
    const std::string* name = identifier ? identifier->textIfString() : nullptr;
    if (name && *name == "image") {
        // A reference to the class's slot in the map, so filling it below stores the picture for
        // later calls and for later lists with the same class. A class without a picture leaves
        // the slot empty and is asked again next time.
        Ref<Image>& image = rowImages_[cls];
        if (!image)
            if (Ref<Image> picture = morphMeta(cls)->graphicImage()) {
                // Flipped on a copy, so that the picture the class hands out keeps its own
                // orientation.
                image = dynamicCast<Image>(picture->copy());
                if (image) image->setFlipped(true);
            }
        return image;
    }
    if (name && *name == "className") return String::with(morphMeta(cls)->graphicName());
    // Shown for a column with an unknown or missing identifier, where a wrong identifier is easy
    // to spot.
    return String::with("???");
}

bool QVMorphInspector::tableViewKeyDown(TableView* table, Event* event) {
    if (!event) return false;
    const char16_t key = event->firstCharacter();
    if (key != CarriageReturnCharacter && key != EnterCharacter) return false;
    // The table is passed as the sender because morphGraphic reads the selected row from it, just
    // as after a click. The key counts as handled even if nothing was morphed.
    morphGraphic(table);
    return true;
}
