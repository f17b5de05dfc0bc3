#pragma once
// The metrics pane: where one selected graphic lies, its size (or a line's
// length), its rotation on a dial, and its place in its container's stack.
// Every edit goes through the engine, which records the undo step; the pane
// names it.
#include "QVKApplication/controls/KLTCircularSlider.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Button.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

class QVPositionInspector : public QVInspector {
    NS_OBJECT(QVPositionInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVPositionInspector>& b);

    QV_INSPECTOR_PANE
    std::vector<ns::Class*> inspectorsClassesSuperceeded() const override;
    // The last graphic of the selection.
    ns::Object* object() const override;

    void setOriginX(ns::Object* sender);
    void setOriginY(ns::Object* sender);
    void setWidth(ns::Object* sender);
    void setHeight(ns::Object* sender);
    void setRotation(ns::Object* sender);
    void sendToBack(ns::Object* sender);
    void sendBackward(ns::Object* sender);
    void bringForward(ns::Object* sender);
    void bringToFront(ns::Object* sender);

    NS_OUTLET(ns::TextField, originXField, setOriginXField)
    NS_OUTLET(ns::TextField, originYField, setOriginYField)
    NS_OUTLET(ns::TextField, widthPrompt, setWidthPrompt)
    NS_OUTLET(ns::TextField, heightPrompt, setHeightPrompt)
    NS_OUTLET(ns::TextField, widthField, setWidthField)
    NS_OUTLET(ns::TextField, heightField, setHeightField)
    NS_OUTLET(KLTCircularSlider, rotationSlider, setRotationSlider)
    NS_OUTLET(ns::Button, sendToBackButton, setSendToBackButton)
    NS_OUTLET(ns::Button, sendBackwardButton, setSendBackwardButton)
    NS_OUTLET(ns::Button, bringForwardButton, setBringForwardButton)
    NS_OUTLET(ns::Button, bringToFrontButton, setBringToFrontButton)

protected:
    QVPositionInspector();

private:
    ZNRGraphic* graphic() const;
    // The Y the pane shows for the graphic, and the origin y a typed Y stands for.
    static float shownY(ZNRGraphic* g);
    static float originYForShownY(ZNRGraphic* g, float y);
    // The field's text in document units; false (the pane reverted) when it cannot be read.
    bool readField(ns::Object* sender, float* value);
    void nameAction(ZNRGraphic* graphic, std::string_view format);
    void restack(bool (ZNRLayer::*move)(const std::vector<ns::Ref<ZNRGraphic>>&), std::string_view format);

    ns::Ref<ns::TextField> originXField_, originYField_, widthPrompt_, heightPrompt_, widthField_, heightField_;
    ns::Ref<KLTCircularSlider> rotationSlider_;
    ns::Ref<ns::Button> sendToBackButton_, sendBackwardButton_, bringForwardButton_, bringToFrontButton_;
};
