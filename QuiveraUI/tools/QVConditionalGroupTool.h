#pragma once
// The tool "ConditionalGroup": a group's tool whose context menu also
// chooses which member of the conditional group is displayed.
#include "QuiveraUI/tools/QVGroupTool.h"

class NS_EXPORT QVConditionalGroupTool : public QVGroupTool {
    NS_OBJECT(QVConditionalGroupTool, QVGroupTool)
public:
    struct NS_EXPORT Meta : QVGroupTool::Meta {
        std::string toolName() const override { return "ConditionalGroup"; }
    };
    static void describeClass(ns::ClassBuilder<QVConditionalGroupTool>& b);

    // The group tool's menu and "Display Graphic" with one item per member.
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;

protected:
    QVConditionalGroupTool() = default;
};

class ZNRPageEditorView;
namespace ns {
class MenuItem;
}
// The action of the member items: the item's conditional group displays the
// member of the item's tag.
NS_EXPORT void ZNRPageEditorViewSetConditionalGroupDisplayedItem(ZNRPageEditorView* view, ns::MenuItem* item);
