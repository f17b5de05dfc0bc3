#pragma once
// The application object: remembers the open documents before the platform
// reviews unsaved ones at quit, and keeps the colour panel's opacity slider
// in step with the current document.
#include "QuiveraUI/Support/KLTApplication.h"

class ZNRDocument;

class NS_EXPORT QuiveraApplication : public KLTApplication {
    NS_OBJECT(QuiveraApplication, KLTApplication)
    static void describeClass(ns::ClassBuilder<QuiveraApplication>& b);

    void terminate(ns::Object* sender);
    void orderFrontColorPanel(ns::Object* sender) override;
    // Acts only while the colour panel is visible.
    void setColorPanelShowsAlphaFromDocument(ZNRDocument* document);
    void setColorPanelShowsAlpha();
    // The find panel with its replace part, for the merge-token sources' find actions.
    void orderFrontFindPanel(ns::Object* sender);

protected:
    QuiveraApplication() = default;

private:
    void setColorPanelShowsAlphaFromDocumentNow(ZNRDocument* document);
};
