#pragma once
// The browser's panel: always closable (closing only hides it), with the
// textured look where windows offer it.
#include "appkit/Panel.h"

class ITunesPanel : public ns::Panel {
    NS_OBJECT(ITunesPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<ITunesPanel>& b);

protected:
    ITunesPanel() = default;
    ITunesPanel(ns::Rect contentRect, unsigned styleMask);
};
