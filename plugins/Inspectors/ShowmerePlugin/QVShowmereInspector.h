/*
 * Declares a pane that keeps no settings of its own: its state is one owned presentation manager
 * and the references to its controls. The manager is set in awakeFromNib, and the action methods
 * use it without a check, so they may run only after that. Refreshing runs from revert to
 * revertDocument while a show is on.
 */
#pragma once
// The presentation pane: the document's presentation settings (timer,
// seconds per page, loop, background colour, start page), the process's
// small-window and hints choices, and the buttons that start, page and stop
// a presentation.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <string>

// A declaration is enough because the constructor and destructor are defined in source files that
// include the manager's header; keep them there, since releasing the Ref needs the full type.
class ZNRVXPresentationManager;

class QVShowmereInspector : public QVInspector {
    NS_OBJECT(QVShowmereInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVShowmereInspector>& b);

    ~QVShowmereInspector() override;

    std::string displayName() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*, const QVInspectorSelection&) override {
        // The pane is offered even without a document, so revertDocument must cope with null.
        return true;
    }
    void awakeFromNib() override;
    void revert(ns::Object* sender) override;

    // Every control from the manager and `document`.
    void revertDocument(ZNRDocument* document);
    // Null until awakeFromNib has run; the inspector keeps ownership.
    ZNRVXPresentationManager* presentationManager() const { return presentationManager_.get(); }
    // The number in the page field, 0 without a field; it can differ from the manager's until the
    // edit is sent.
    int pageNumber() const;

    // These four ignore their sender, so code may call them directly, as setPageNumber does for
    // paging.
    void selectNextPage(ns::Object* sender);
    void selectPreviousPage(ns::Object* sender);
    void startPresentation(ns::Object* sender);
    void stopPresentation(ns::Object* sender);
    // From here on the value comes from the sender, which must be the matching kind of control.
    void setUseTimer(ns::Object* sender);
    void setTiming(ns::Object* sender);
    void setBackgroundColor(ns::Object* sender);
    void setSmallWindow(ns::Object* sender);
    void setOnScreenHints(ns::Object* sender);
    void setRunInLoop(ns::Object* sender);
    void setPageNumber(ns::Object* sender);

    // Outlets.
    NS_OUTLET(ns::Button, nextPageButton, setNextPageButton)
    NS_OUTLET(ns::Button, previousPageButton, setPreviousPageButton)
    NS_OUTLET(ns::Button, startPresentationButton, setStartPresentationButton)
    NS_OUTLET(ns::Button, stopPresentationButton, setStopPresentationButton)
    NS_OUTLET(ns::Button, useTimerTickBox, setUseTimerTickBox)
    NS_OUTLET(ns::Button, smallWindowTickBox, setSmallWindowTickBox)
    NS_OUTLET(ns::Slider, timerAdjustmentSlider, setTimerAdjustmentSlider)
    NS_OUTLET(ns::TextField, timerAdjustmentTextField, setTimerAdjustmentTextField)
    NS_OUTLET(ns::Button, loopTickBox, setLoopTickBox)
    NS_OUTLET(ns::Button, onScreenHintsTickBox, setOnScreenHintsTickBox)
    NS_OUTLET(ns::ColorWell, backgroundColorWell, setBackgroundColorWell)
    NS_OUTLET(ns::TextField, pageCounterTextField, setPageCounterTextField)

protected:
    QVShowmereInspector();

private:
    void nameUndoAction(const char* name);

    ns::Ref<ZNRVXPresentationManager> presentationManager_;
    // Any of these may be null, and the code checks each before use.
    ns::Ref<ns::Button> nextPageButton_, previousPageButton_, startPresentationButton_, stopPresentationButton_;
    ns::Ref<ns::Button> useTimerTickBox_, smallWindowTickBox_, loopTickBox_, onScreenHintsTickBox_;
    ns::Ref<ns::Slider> timerAdjustmentSlider_;
    ns::Ref<ns::TextField> timerAdjustmentTextField_, pageCounterTextField_;
    ns::Ref<ns::ColorWell> backgroundColorWell_;
};
