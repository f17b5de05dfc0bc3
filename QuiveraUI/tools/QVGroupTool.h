#pragma once
// The tool "Group": a double-click on a group enters it (the group becomes
// the key graphic) and acts once more as a single click inside it; the
// context menu adds "Ungroup".
#include "QuiveraUI/tools/QVGraphicTool.h"

class NS_EXPORT QVGroupTool : public QVGraphicTool {
    NS_OBJECT(QVGroupTool, QVGraphicTool)
public:
    struct NS_EXPORT Meta : QVGraphicTool::Meta {
        std::string toolName() const override { return "Group"; }
    };
    static void describeClass(ns::ClassBuilder<QVGroupTool>& b);

    void mouseDownGraphicInPageView(ns::Event* event, ZNRGraphic* graphic, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;

protected:
    QVGroupTool() = default;
};
