#pragma once
// The display of tests and of runs without a screen: each window draws into
// an image of its frame's size, nothing is shown, and only the program posts
// events (the screens, cursors and pasteboard keep their in-process defaults).
#include "appkit/display/DisplayBackend.h"

namespace ns {

class NS_EXPORT HeadlessDisplay final : public DisplayBackend {
public:
    bool isHeadless() const override { return true; }
    void attach(Application&) override {}
    Ref<GraphicsContext> makeContext(Window* window) override;

    bool drawsWindows() const override { return drawsWindows_; }
    // A program run without a display, whose windows nobody can see or
    // read, draws none of them (tests of drawing keep the default: drawn).
    void setDrawsWindows(bool draws) { drawsWindows_ = draws; }

private:
    bool drawsWindows_ = true;
};

} // namespace ns
