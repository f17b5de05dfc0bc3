#pragma once
// The rotation tool: a drag turns the selected graphics about the axis
// marker (Command: each about its own centre to one common angle); Option
// snaps to 15 degrees, Option-Shift to whole degrees. A drag that starts on
// the marker moves the axis and a click on it puts it back at the
// selection's centre. The axis is kept in the key graphic's coordinates.
#include "QuiveraUI/tools/QVMarkerBasedTool.h"
#include "QuiveraUI/tools/QVRotationInfo.h"

#include "QVKBasicApplication/KLTSimpleRadialBlend.h"

#include <vector>

using QVRotationInfoList = std::vector<ns::Ref<QVRotationInfo>>;

// The angle a rotation drag gives with these modifiers: whole degrees with
// Option and Shift, multiples of 15 with Option alone, else unchanged.
NS_EXPORT float snapAngleForModifierFlags(unsigned flags, float degrees);

class NS_EXPORT QVRotationTool : public QVMarkerBasedTool {
    NS_OBJECT(QVRotationTool, QVMarkerBasedTool)
public:
    QV_TOOL_META(QVMarkerBasedTool, "Rotate")
    static void describeClass(ns::ClassBuilder<QVRotationTool>& b);
    ~QVRotationTool() override;

    enum AxisType : int { aboutAxis = 1, aboutEachCenter = 2 };

    ns::Cursor* cursor() const override;
    bool isEnabledForDocumentWindow(ZNRDocument* document, ns::Window* window) const override;

    void toolDidBecomeCurrent() override;
    void flagsChangedInPageView(ns::Event* event, ZNRPageView* view) override;
    int axisType() const { return axisType_; }
    void setAxisTypeForModifierFlagsInPageView(unsigned flags, ZNRPageView* view);
    void setAxisTypeInPageView(int type, ZNRPageView* view);

    ns::Point defaultAxisInPageView(ZNRPageView* view) const override;
    // The mean of the centres of the graphics' frames (zero for none).
    static ns::Point centerOfGraphics(const ZNRGraphicList& graphics);
    // One info per graphic that can be rotated, last graphic first.
    static QVRotationInfoList rotatableGraphicsInfo(const ZNRGraphicList& graphics);
    static ns::Point centerOfGraphicsInfo(const QVRotationInfoList& infos);
    ns::Point rotationAxisWithGraphicsInfoPageView(const QVRotationInfoList& infos, ZNRPageView* view) const;
    // 12 screen pixels square about the axis, in page-view coordinates.
    ns::Rect hubRectWithAxisInPageView(ns::Point axis, ZNRPageView* view) const;
    void drawMarkerInPageView(ZNRPageView* view) override;
    void updateAxisTipAtPointInPageView(ns::Point axis, ZNRPageView* view) override;

    void resetRotationAxisInPageView(ZNRPageView* view) { useDefaultAxisInPageView(view); }
    void resetRotationAngleInPageView(ZNRPageView* view);
    // Turns the rotatable selection about the rotation axis; names no step.
    void rotateSelectionByDegreesInPageView(float degrees, ZNRPageView* view);
    static void setGraphicsInfoRotation(const QVRotationInfoList& infos, float degrees);
    static void setGraphicsInfoRotationDeltaAboutCenter(const QVRotationInfoList& infos, float delta,
                                                        ns::Point axis);
    // The pointer's direction from `center` in the loop's limiting graphic.
    float angleForCurrentLocationWithCenter(ns::Point center);

    void mouseDownInPageView(ns::Event* event, ZNRPageView* view) override;
    void rotateAboutAxis(ns::Event* event, const QVRotationInfoList& infos, ZNRPageView* view);
    void rotateAboutCenter(ns::Event* event, const QVRotationInfoList& infos, ZNRPageView* view);
    void didDrawRectInPageView(ns::Rect rect, ZNRPageView* view) override;
    ns::Ref<ns::Menu> menuForEventInPageView(ns::Event* event, ZNRPageView* view) override;

protected:
    QVRotationTool() : QVMarkerBasedTool(QVToolBoxPlace{.displayOrder = 0.6f, .keyEquivalent = "r"}) {}

private:
    // The axis is kept in the key graphic's coordinates: the page's movement turned by its rotation.
    ns::Point axisOffsetForPageViewMovement(ns::Size d, ZNRPageView* view) const override;
    // The axis in page-view coordinates.
    ns::Point axisInPageView(ns::Point axis, ZNRPageView* view) const;
    void beginRotationLoop(ns::Event* event, ZNRPageView* view);

    ns::Ref<KLTSimpleRadialBlend> blend_;
    int axisType_ = aboutAxis;
};
