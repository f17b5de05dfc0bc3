#pragma once
// The presentation pane: the document's presentation settings (timer,
// seconds per page, loop, background colour, start page), the process's
// small-window and hints choices, and the buttons that start, page and stop
// a presentation.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include <string>

namespace ns {
class Button;
class ColorWell;
class Slider;
class TextField;
} // namespace ns
class ZNRVXPresentationManager;

class QVShowmereInspector : public QVInspector {
    NS_OBJECT(QVShowmereInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVShowmereInspector>& b);

    ~QVShowmereInspector() override;

    std::string inspectorName() const override { return "Presentation Inspector"; }
    std::string displayName() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage*, const QVInspectorSelection&) override {
        return true;
    }
    float displayOrder() const override { return 21.01f; }
    bool wantsButtons() const override { return false; }
    void awakeFromNib() override;
    void revert(ns::Object* sender) override;

    // Every control from the manager and `document`.
    void revertDocument(ZNRDocument* document);
    ZNRVXPresentationManager* presentationManager() const { return presentationManager_.get(); }
    int pageNumber() const;

    void selectNextPage(ns::Object* sender);
    void selectPreviousPage(ns::Object* sender);
    void startPresentation(ns::Object* sender);
    void stopPresentation(ns::Object* sender);
    void setUseTimer(ns::Object* sender);
    void setTiming(ns::Object* sender);
    void setBackgroundColor(ns::Object* sender);
    void setSmallWindow(ns::Object* sender);
    void setOnScreenHints(ns::Object* sender);
    void setRunInLoop(ns::Object* sender);
    void setPageNumber(ns::Object* sender);

    // Outlets.
    ns::Button* nextPageButton() const { return nextPageButton_.get(); }
    void setNextPageButton(ns::Button* button);
    ns::Button* previousPageButton() const { return previousPageButton_.get(); }
    void setPreviousPageButton(ns::Button* button);
    ns::Button* startPresentationButton() const { return startPresentationButton_.get(); }
    void setStartPresentationButton(ns::Button* button);
    ns::Button* stopPresentationButton() const { return stopPresentationButton_.get(); }
    void setStopPresentationButton(ns::Button* button);
    ns::Button* useTimerTickBox() const { return useTimerTickBox_.get(); }
    void setUseTimerTickBox(ns::Button* button);
    ns::Button* smallWindowTickBox() const { return smallWindowTickBox_.get(); }
    void setSmallWindowTickBox(ns::Button* button);
    ns::Slider* timerAdjustmentSlider() const { return timerAdjustmentSlider_.get(); }
    void setTimerAdjustmentSlider(ns::Slider* slider);
    ns::TextField* timerAdjustmentTextField() const { return timerAdjustmentTextField_.get(); }
    void setTimerAdjustmentTextField(ns::TextField* field);
    ns::Button* loopTickBox() const { return loopTickBox_.get(); }
    void setLoopTickBox(ns::Button* button);
    ns::Button* onScreenHintsTickBox() const { return onScreenHintsTickBox_.get(); }
    void setOnScreenHintsTickBox(ns::Button* button);
    ns::ColorWell* backgroundColorWell() const { return backgroundColorWell_.get(); }
    void setBackgroundColorWell(ns::ColorWell* well);
    ns::TextField* pageCounterTextField() const { return pageCounterTextField_.get(); }
    void setPageCounterTextField(ns::TextField* field);

protected:
    QVShowmereInspector();

private:
    void nameUndoAction(const char* name);

    ns::Ref<ZNRVXPresentationManager> presentationManager_;
    ns::Ref<ns::Button> nextPageButton_, previousPageButton_, startPresentationButton_, stopPresentationButton_;
    ns::Ref<ns::Button> useTimerTickBox_, smallWindowTickBox_, loopTickBox_, onScreenHintsTickBox_;
    ns::Ref<ns::Slider> timerAdjustmentSlider_;
    ns::Ref<ns::TextField> timerAdjustmentTextField_, pageCounterTextField_;
    ns::Ref<ns::ColorWell> backgroundColorWell_;
};
