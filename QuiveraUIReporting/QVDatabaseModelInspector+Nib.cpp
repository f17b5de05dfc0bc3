// The nib "QVDatabaseModelInspector", built in code: the entity browser, the
// report-group list with its New and Delete buttons, and the editing area
// (the tab viewer or one of three notes) stacked in a split view.
#include "QuiveraUIReporting/QVDatabaseModelInspector.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKApplication/controls/KLTTabViewer.h"
#include "QVKApplication/controls/KLTViewSelector.h"
#include "QVKApplication/dragging/KLTCustomBrowser.h"
#include "appkit/Browser.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/SplitView.h"
#include "appkit/TextField.h"

using namespace ns;

namespace {

constexpr float modelPaneWidth = 320, modelPaneHeight = 430;
// The upper two panes' heights. The editing area gets the rest: 430 - 110 - 118 = 202, less two
// dividers.
constexpr float modelEntityHeight = 110, modelGroupsHeight = 118;

// Makes a note with one centred label, 40 high and 10 in from each side. In a view 200 high the
// label starts at 200 / 2 - 20 = 80 and ends at 120. Flexible margins above and below keep it in
// the middle when the pane is resized.
Ref<View> modelNoteView(Size size, const std::string& text) {
    Ref<View> note = make<View>(Rect{{0, 0}, size});
    note->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    Ref<TextField> label = QVMakePaneLabel(Rect{{10, size.height / 2 - 20}, {size.width - 20, 40}},
                                           QVDatabaseModelInspectorString(text), TextAlignment::Center);
    label->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin | ViewMaxYMargin);
    note->addSubview(label.get());
    return note;
}

// Adds one labelled row and returns its field. The label spans 4 to 88 and the field starts at 92
// with a width of 320 - 124 = 196, so it ends at 288. The flexible bottom margin holds the row at
// the top as the view grows, and only the field widens.
Ref<TextField> modelField(View* into, float y, const std::string& title) {
    Ref<TextField> label = QVMakePaneLabel(Rect{{4, y}, {84, 22}}, QVDatabaseModelInspectorString(title));
    label->setAutoresizingMask(ViewMinYMargin);
    into->addSubview(label.get());
    Ref<TextField> field = make<TextField>(Rect{{92, y}, {modelPaneWidth - 124, 22}});
    field->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    into->addSubview(field.get());
    return field;
}

// Builds the three panes, stacks them in the split view, then connects the outlets. The panes'
// frames all start at 0, 0 because the split view places them; their heights are what counts.
void buildDatabaseModelInspectorNib(NibBuilder& nib) {
    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, {modelPaneWidth, modelPaneHeight}}, TitledWindowMask);
    window->setReleasedWhenClosed(false);
    Ref<SplitView> split = make<SplitView>(Rect{{0, 0}, {modelPaneWidth, modelPaneHeight}});
    split->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);

    Ref<Browser> entities = make<Browser>(Rect{{0, 0}, {modelPaneWidth, modelEntityHeight}});
    entities->setTitled(true);
    entities->setMaxVisibleColumns(2);
    entities->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);

    // A container for the list and its buttons, so that the split view treats them as one pane.
    Ref<View> groupsPane = make<View>(Rect{{0, 0}, {modelPaneWidth, modelGroupsHeight}});
    groupsPane->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    groupsPane->setAutoresizesSubviews(true);
    // Its rows drag out onto pages by themselves (a table or matrix of the group).
    Ref<Browser> groups = make<KLTCustomBrowser>(Rect{{0, 28}, {modelPaneWidth, modelGroupsHeight - 28}});
    groups->setTitled(true);
    groups->setMaxVisibleColumns(1);
    groups->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    // The buttons sit in the strip of 28 left free below the list: 3 + 22 = 25. Their flexible top
    // margin keeps them at the bottom while the list takes the extra height. The second starts at
    // 4 + 70 + 4 = 78.
    Ref<Button> newButton = make<Button>(Rect{{4, 3}, {70, 22}});
    newButton->setTitle(QVDatabaseModelInspectorString("New"));
    newButton->setAutoresizingMask(ViewMaxYMargin);
    Ref<Button> deleteButton = make<Button>(Rect{{78, 3}, {70, 22}});
    deleteButton->setTitle(QVDatabaseModelInspectorString("Delete"));
    deleteButton->setAutoresizingMask(ViewMaxYMargin);
    for (View* view : std::initializer_list<View*>{groups.get(), newButton.get(), deleteButton.get()})
        groupsPane->addSubview(view);

    // Three panes have two dividers between them, so both thicknesses are taken off.
    float editingHeight = modelPaneHeight - modelEntityHeight - modelGroupsHeight - 2 * split->dividerThickness();
    Size editingSize{modelPaneWidth, editingHeight};
    Ref<KLTViewSelector> switchView = make<KLTViewSelector>(Rect{{0, 0}, editingSize});
    switchView->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    // The tab viewer, the general view and the three notes get no superview here. They reach the
    // inspector only through their outlets, and the split view holds just the empty selector.
    Ref<KLTTabViewer> tabs = make<KLTTabViewer>(Rect{{0, 0}, editingSize});
    tabs->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);

    // Built 20 narrower and 40 lower than the editing area. It resizes both ways, so the size
    // mainly sets the starting point for the rows below.
    Ref<View> general = make<View>(Rect{{0, 0}, {modelPaneWidth - 20, editingHeight - 40}});
    general->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    // The first row starts 28 below the view's top edge, and each later one is 28 lower: a field
    // of 22 and a gap of 6.
    float top = editingHeight - 40 - 28;
    Ref<TextField> name = modelField(general.get(), top, "Name:");
    Ref<TextField> entity = modelField(general.get(), top - 28, "Entity:");
    Ref<TextField> keyPath = modelField(general.get(), top - 56, "Key Path:");
    Ref<TextField> fetchLimit = modelField(general.get(), top - 84, "Fetch Limit:");
    // The check box's title is longer than the fields are wide: it starts under the labels.
    Ref<Button> alert = make<Button>(Rect{{4, top - 110}, {modelPaneWidth - 36, 20}});
    // The box is 20 high and starts at top - 110, so it ends 6 below the last field at top - 84.
    // Its width of 320 - 36 = 284 brings it to 288, in line with the fields' right edge.
    alert->setButtonType(SwitchButton);
    alert->setTitle(QVDatabaseModelInspectorString("Alert at the limit"));
    alert->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    general->addSubview(alert.get());

    // All three notes take the full editing size, so any of them can fill the area in place of the
    // tab viewer.
    Ref<View> notApplicable = modelNoteView(editingSize, "Not applicable");
    Ref<View> noGroups = modelNoteView(editingSize, "Click an entity to make the master report group");
    Ref<View> noSelection = modelNoteView(editingSize, "No report group selected");

    // The order of adding is the order of stacking: entities, report groups, editing area. The
    // panes are adjusted only once all three are in.
    split->addSubview(entities.get());
    split->addSubview(groupsPane.get());
    split->addSubview(switchView.get());
    split->adjustSubviews();
    window->contentView()->addSubview(split.get());
    nib.add(window);

    using I = QVDatabaseModelInspector;
    // Each outlet passes one object to the inspector's setter. A control added to the page above
    // needs its own line here, or the inspector has no reference to it.
    nib.outlet(&QVInspector::setWindow, window.get());
    nib.outlet(&I::setSplitView, split.get());
    nib.outlet(&I::setEntityBrowser, entities.get());
    nib.outlet(&I::setReportGroupBrowser, groups.get());
    nib.outlet(&I::setReportGroupNewButton, newButton.get());
    nib.outlet(&I::setReportGroupDeleteButton, deleteButton.get());
    nib.outlet(&I::setSwitchView, switchView.get());
    nib.outlet(&I::setTabViewer, tabs.get());
    nib.outlet(&I::setGeneralView, general.get());
    nib.outlet(&I::setReportGroupNameField, name.get());
    nib.outlet(&I::setReportGroupEntityField, entity.get());
    nib.outlet(&I::setReportGroupKeyPathField, keyPath.get());
    nib.outlet(&I::setReportGroupFetchLimitField, fetchLimit.get());
    nib.outlet(&I::setReportGroupFetchLimitAlertSwitch, alert.get());
    nib.outlet(&I::setNotApplicable, notApplicable.get());
    nib.outlet(&I::setNoReportGroups, noGroups.get());
    nib.outlet(&I::setNoSelection, noSelection.get());
}

} // namespace

QVDatabaseModelInspector::QVDatabaseModelInspector()
    : QVInspector(QVImmediatePane("Database Model Inspector", 5.1f)) {
    // The builder is passed as a function and not called here; the pane is registered under this
    // name and class.
    QVRegisterPaneNib("QVDatabaseModelInspector", QVDatabaseModelInspector::classObject(),
                      &buildDatabaseModelInspectorNib);
}
