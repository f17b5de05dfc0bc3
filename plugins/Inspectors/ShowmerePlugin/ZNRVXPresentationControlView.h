#pragma once
// The content view of a presentation window: turns keys and clicks into
// the presentation manager's commands.
#include "appkit/View.h"

class ZNRVXPresentationManager;

class ZNRVXPresentationControlView : public ns::View {
    NS_OBJECT(ZNRVXPresentationControlView, ns::View)
    static void describeClass(ns::ClassBuilder<ZNRVXPresentationControlView>& b);

    static ns::Ref<ZNRVXPresentationControlView> controlViewWithFrame(ns::Rect frame);

    ZNRVXPresentationManager* presentationManager() const { return presentationManager_.get(); }
    void setPresentationManager(ZNRVXPresentationManager* manager);

    bool acceptsFirstResponder() override { return true; }
    bool becomeFirstResponder() override { return true; }
    bool acceptsFirstMouse(ns::Event*) override { return true; }
    void keyDown(ns::Event* event) override;
    bool performKeyEquivalent(ns::Event* event) override;
    // A character of the key table: answers whether it was one; with hints
    // on, any other beeps and brings up the help.
    bool actionForCharacter(char16_t character);
    bool respondToCharacter(char16_t character);
    void mouseDown(ns::Event* event) override;
    void rightMouseDown(ns::Event* event) override;
    void cancelOperation(ns::Object* sender);
    void _cancelKey(ns::Object* sender);

protected:
    explicit ZNRVXPresentationControlView(ns::Rect frame) : View(frame) {}

private:
    // The manager owns the windows this view lives in.
    ns::Weak<ZNRVXPresentationManager> presentationManager_;
};
