#pragma once
// The empty inspector the panel shows when no inspector is valid: the
// document icon, a title naming the application, no OK or Revert. Its display
// order keeps it out of discovery, so only the panel attaches it.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

class NS_EXPORT QVNoneInspector : public QVInspector {
    NS_OBJECT(QVNoneInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVNoneInspector>& b);

    std::string inspectorName() const override { return "None Inspector"; }
    std::string displayName() override;
    // A copy of the document icon at the inspectors' icon size, made once.
    ns::Image* inspectorImage() override;
    bool wantsButtons() const override { return false; }

protected:
    QVNoneInspector();

private:
    ns::Ref<ns::Image> icon_;
};
