#pragma once
// The fixture plug-in's database model inspector (the rentals model, plain
// report groups) attached to a one-page document described as a rentals
// report, and the ways a person works it: clicking rows of its browsers,
// typing into its fields, pressing its buttons, dragging tokens onto its
// editors.
#include "InspectorFixture.h"

#include "QuiveraUIReporting/QVDatabaseModelInspector.h"
#include "QuiveraUIReporting/QVReportGroupEditor.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ModelInspectorFixture : InspectorPaneFixture {
    QVDatabaseModelInspector* inspector = nullptr;

    ModelInspectorFixture();
    ~ModelInspectorFixture() override;
    // Clicks the row titled `title` in `column` of the entity browser, as one
    // step on the document's undo manager.
    std::optional<std::string> clickEntity(long column, const std::string& title);
    // The rows of the report-group list as shown, and the selected one's group.
    std::vector<std::string> groupRows() const;
    ZNRBaseReportGroup* selectedGroup() const { return inspector->selectedReportGroup(); }
    // Selects the list's row of `group` as a click does.
    void selectGroup(ZNRBaseReportGroup* group);
    // Runs `edit` as one step of the document; when it recorded one, the
    // panel is updated as the document's change makes the manager do.
    std::optional<std::string> act(const std::function<void()>& edit);
    // Presses a button outlet of the inspector, as one step.
    std::optional<std::string> press(const std::string& key);
    // The name of the last step on the group's own undo manager, or nothing.
    static std::optional<std::string> lastGroupStep(ZNRBaseReportGroup* group);
    // The editor named `name` ("Sorting", "Break Items", ...), its tab shown.
    QVReportGroupEditor* showEditor(const std::string& name);
    // Drags `token` from elsewhere over `view` at the points (the view's
    // coordinates), dropping at the last one; the operation of the drop.
    ns::DragOperation dragToken(ZNRMergeToken* token, ns::View* view, const std::vector<ns::Point>& points);
    // The master group over customers, made as a click on the entity does.
    ZNRBaseReportGroup* makeMaster();
};
