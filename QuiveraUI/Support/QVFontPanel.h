#pragma once
// The application's font panel: its accessory button shows the engine's
// default font for graphics in the panel.
#include "appkit/FontPanel.h"

namespace ns {
class Button;
}

class NS_EXPORT QVFontPanel : public ns::FontPanel {
    NS_OBJECT(QVFontPanel, ns::FontPanel)
    static void describeClass(ns::ClassBuilder<QVFontPanel>& b);

    void setDefaultFont(ns::Object* sender);
    ns::Button* defaultFontButton() const { return button_.get(); }

protected:
    QVFontPanel();

private:
    ns::Ref<ns::Button> button_;
};
