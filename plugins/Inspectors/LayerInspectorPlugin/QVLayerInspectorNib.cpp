// The pane, built in code: the layer well and the action pull-down along the
// top, and the list of layers below them with its name, display, print,
// lock and selected-layer columns.
#include "QVLayerInspector.h"

#include "QVLayerDragMatrix.h"
#include "QVLayerInspectorPlugin.h"
#include "QVLayersTableView.h"

#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runloop/Notification.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/Window.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// The views are placed by hand in this size: the list spans x 8 to 242 and y 8 to 252, leaving 8
// points at the sides and bottom, and the top row starts above it at y 258. A change here means
// moving those frames too.
constexpr Size layerPaneSize{250, 300};

void buildLayerPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, layerPaneSize});
    Ref<QVLayerDragMatrix> well = QVLayerDragMatrix::withFrame(Rect{{8, 258}, {44, 34}});
    well->setCellSize({44, 34});
    pane->addSubview(QVMakePaneLabel(Rect{{56, 266}, {110, 18}}, QVLayerInspectorString("New Layer"),
                                     TextAlignment::Left).get());
    Ref<PopUpButton> actions = PopUpButton::withFrame(Rect{{146, 262}, {96, 26}}, true);

    Ref<KLTAccessoryScrollView> scroll = make<KLTAccessoryScrollView>(Rect{{8, 8}, {234, 244}});
    scroll->setHasVerticalScroller(true);
    // Framed after the vertical scroller is switched on, so that contentSize can leave room for
    // it.
    Ref<QVLayersTableView> table = QVLayersTableView::withFrame(Rect{{0, 0}, scroll->contentSize()});
    table->setRowHeight(18);
    const struct {
        const char* identifier;
        const char* title;
        float width;
    } columns[] = {{"name", "Name", 92}, {"display", "Show", 20}, {"print", "Print", 20}, {"locked", "Lock", 20},
                   {"selected", "Active", 20}};
    // The identifiers are fixed keys that code looks columns up by, as QVLayersTableView::keyDown
    // does with "name", so they must not be translated; the titles go through the string table.
    for (const auto& c : columns) {
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(c.identifier).get());
        column->headerCell()->setStringValue(QVLayerInspectorString(c.title));
        column->setWidth(c.width);
        // Wrapped in std::string to compare the text; two char pointers would compare addresses.
        // Just the name is typed in, the other columns being switches.
        column->setEditable(std::string(c.identifier) == "name");
        table->addTableColumn(column.get());
    }
    scroll->setDocumentView(table.get());

    pane->addSubview(well.get());
    pane->addSubview(actions.get());
    pane->addSubview(scroll.get());
    // The table goes in as the scroll view's document view, not as a subview of the pane, yet it
    // gets an outlet of its own.
    nib.outlet(&QVLayerInspector::setLayerMatrix, well.get());
    nib.outlet(&QVLayerInspector::setActionPullDown, actions.get());
    nib.outlet(&QVLayerInspector::setScrollView, scroll.get());
    nib.outlet(&QVLayerInspector::setLayersTableView, table.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

// The body builds no views: it registers buildLayerPane under the class's own name.
QVLayerInspector::QVLayerInspector() : QVInspector(QVImmediatePane("Layer Inspector", 20)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildLayerPane);
}
