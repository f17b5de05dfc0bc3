#pragma once
// The appearance palette: one floating panel for the process, made on first request.
#include "appkit/Panel.h"

class NS_EXPORT QVAppearancePanel : public ns::Panel {
    NS_OBJECT(QVAppearancePanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVAppearancePanel>& b);

    static QVAppearancePanel* appearancePanel();
    // Whether the palette was ever made (the quit saves appearances only then).
    static bool appearancePanelExists();

protected:
    QVAppearancePanel();
};
