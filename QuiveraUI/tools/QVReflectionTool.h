#pragma once
// The reflection tool: a line through an axis point at the reflection angle.
// A drag from the point's diamond moves the point, a click on it puts it
// back at its default place, and a drag elsewhere turns the line towards
// the pointer. Return reflects the selection about the line and
// Option-Return adds a reflected copy. The point is kept in page-view
// coordinates; the angle belongs to the tool and outlives documents.
#include "QuiveraUI/tools/QVMarkerBasedTool.h"

class NS_EXPORT QVReflectionTool : public QVMarkerBasedTool {
    NS_OBJECT(QVReflectionTool, QVMarkerBasedTool)
public:
    struct NS_EXPORT Meta : QVMarkerBasedTool::Meta {
        std::string toolName() const override { return "Reflect"; }
        std::string toolDisplayName() const override;
        // The framework's "QVReflectionCursor" with its hot spot at (7, 7), made once.
        ns::Cursor* reflectCursor() const;
    };
    static void describeClass(ns::ClassBuilder<QVReflectionTool>& b);
    ~QVReflectionTool() override;

    ns::Cursor* cursor() const override;
    bool isEnabledForDocumentWindow(ZNRDocument* document, ns::Window* window) const override;
    // YES when any of them is a path.
    static bool graphicsCanBeReflected(const ZNRGraphicList& graphics);

    ns::Point reflectionAxisInPageView(ZNRPageView* view) const { return currentAxisInPageView(view); }
    ns::Point defaultAxisInPageView(ZNRPageView* view) const override;
    float reflectionAngleInPageView(ZNRPageView*) const { return reflectionAngle_; }
    // Stores the angle in [0, 360) and redraws; the axis point stays.
    void setReflectionAngleInPageView(float degrees, ZNRPageView* view);
    void resetReflectionAxisInPageView(ZNRPageView* view) { useDefaultAxisInPageView(view); }
    void reflectSelectionInPageView(ZNRPageView* view);
    void mirrorSelectionInPageView(ZNRPageView* view);
    void insertNewlineInPageView(ZNRPageView* view) { reflectSelectionInPageView(view); }
    void insertNewlineIgnoringFieldEditorInPageView(ZNRPageView* view) { mirrorSelectionInPageView(view); }

    ns::Rect hubRectWithAxisInPageView(ns::Point axis, ZNRPageView* view) const;
    void drawMarkerInPageView(ZNRPageView* view) override;
    void updateAxisTipAtPointInPageView(ns::Point axis, ZNRPageView* view) override;
    void updateAngleTipAtPointInPageView(ns::Point axis, ZNRPageView* view);

    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void rotateReflectionAxisAtInPageView(ns::Event* event, ns::Point axis, ZNRPageView* view);
    void didDrawRectInPageView(ns::Rect rect, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;

protected:
    QVReflectionTool() : QVMarkerBasedTool(QVToolBoxPlace{.displayOrder = 0.6f, .keyEquivalent = "o"}) {}

private:
    float reflectionAngle_ = 0;
};
