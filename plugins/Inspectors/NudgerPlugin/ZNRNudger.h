#pragma once
// The printing-offset nudger: a small panel that shows the offset the engine
// moves every printed page by, and changes it a point at a time or to a typed
// value. The offset is the engine's, kept for the user rather than for any
// one document; the current document's undo manager is only given a name.
#include "appkit/TextField.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Geometry.h"

#include <string_view>

namespace ns {
template <class T>
class ClassBuilder;
class Button;
class UndoManager;
} // namespace ns
class QVNudgerPanel;

class ZNRNudger : public ns::Object {
    NS_OBJECT(ZNRNudger, ns::Object)
public:
    struct Meta : ns::Object::Meta {
        // Made on first use with its nib "Nudger" loaded.
        ZNRNudger* sharedNudger() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRNudger>& b);

    void refreshPanel() { showPrintingOffset(); }
    void setNudgerPanelEnabled(bool enabled);
    QVNudgerPanel* nudgerPanel() const { return nudgerPanel_.get(); }

    void nudgeUp(ns::Object* sender);
    void nudgeDown(ns::Object* sender);
    void nudgeLeft(ns::Object* sender);
    void nudgeRight(ns::Object* sender);
    void setPrintingOffsetFromH(ns::Object* sender);
    void setPrintingOffsetFromV(ns::Object* sender);

    ns::Point printingOffset() const;
    void setPrintingOffset(ns::Point offset);
    float printingOffsetH() const { return printingOffset().x; }
    float printingOffsetV() const { return printingOffset().y; }
    void setPrintingOffsetH(float x);
    void setPrintingOffsetV(float y);
    void showPrintingOffset();
    // The current document's; nil without one.
    ns::UndoManager* undoManager() const;

    // Outlets.
    NS_OUTLET(ns::TextField, printingOffsetHTextField, setPrintingOffsetHTextField)
    NS_OUTLET(ns::TextField, printingOffsetVTextField, setPrintingOffsetVTextField)
    ns::Button* nudgeUpButton() const { return nudgeUp_.get(); }
    void setNudgeUpButton(ns::Button* button);
    ns::Button* nudgeDownButton() const { return nudgeDown_.get(); }
    void setNudgeDownButton(ns::Button* button);
    ns::Button* nudgeLeftButton() const { return nudgeLeft_.get(); }
    void setNudgeLeftButton(ns::Button* button);
    ns::Button* nudgeRightButton() const { return nudgeRight_.get(); }
    void setNudgeRightButton(ns::Button* button);
    NS_OUTLET(ns::TextField, nudgerDisabledTextField, setNudgerDisabledTextField)
    NS_OUTLET(ns::TextField, hLabelTextField, setHLabelTextField)
    NS_OUTLET(ns::TextField, vLabelTextField, setVLabelTextField)
    void setNudgerPanel(QVNudgerPanel* panel);

protected:
    ZNRNudger() = default;

private:
    static void initializeClass();
    void nudge(float dx, float dy, std::string_view undoName);
    void setCoordinateFrom(ns::Object* sender, bool horizontal, std::string_view undoName);
    void nameUndo(const std::string& name) const;

    ns::Ref<ns::TextField> printingOffsetHTextField_, printingOffsetVTextField_;
    ns::Ref<ns::Button> nudgeUp_, nudgeDown_, nudgeLeft_, nudgeRight_;
    ns::Ref<ns::TextField> nudgerDisabledTextField_, hLabelTextField_, vLabelTextField_;
    ns::Ref<QVNudgerPanel> nudgerPanel_;
};

// Registers the nib "Nudger" in the bundle of ZNRNudger, once.
void ZNRRegisterNudgerNib();
