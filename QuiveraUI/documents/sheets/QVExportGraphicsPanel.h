#pragma once
// The export-graphics sheet: what to export from a page (the selected
// graphics, all graphics or the whole page), where to (a file or the
// pasteboard) and with which border. The choices made with OK carry over to
// the next export in any document. The "selected graphics" choice is offered
// exactly while the page has a selection. The link to the page view is
// weak, so a window closed under the shared panel is no fault.
#include "QVKApplication/windows/KLTNibPanel.h"

#include "QuiveraEngine/pages/ZNRLayer.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/Slider.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

class ZNRPageView;

class NS_EXPORT QVExportGraphicsPanel : public KLTNibPanel {
    NS_OBJECT(QVExportGraphicsPanel, KLTNibPanel)
    static void describeClass(ns::ClassBuilder<QVExportGraphicsPanel>& b);

    enum GraphicsTag : int { selectedGraphicsTag = 0, allGraphicsTag = 1, wholePageTag = 2 };
    static constexpr int fileDestinationTag = 1;

    static QVExportGraphicsPanel* sharedExportGraphicsPanel();
    static ns::Ref<QVExportGraphicsPanel> exportGraphicsPanelWithPageView(ZNRPageView* pageView);

    ZNRPageView* pageView() const { return pageView_.get(); }
    void setPageView(ZNRPageView* pageView) { pageView_ = pageView; }

    void beginSheetModalForWindow(ns::Window* window, ns::Object* delegate, ns::SEL didEndSelector,
                                  ns::Object* contextInfo);
    void sheetOKAction(ns::Object* sender);
    void sheetCancelAction(ns::Object* sender);
    void sheetDidEnd(ns::Window* sheet, int returnCode, ns::Object* contextInfo);
    void delayedSheetDidEnd();
    void revert();
    void saveUIState();
    void chooseSelection(ns::Object* sender);
    void updatedBorderState();

    // The answers after OK. `graphics` raises NSInternalInconsistencyException without a page view.
    ZNRGraphicList graphics() const;
    float borderWidth() const;
    bool saveToFile() const { return destinationTag_ == fileDestinationTag; }
    std::string exportFormat() const;
    int graphicsTag() const { return graphicsTag_; }
    int destinationTag() const { return destinationTag_; }

    NS_OUTLET(ns::Matrix, selectionMatrix, setSelectionMatrix)
    NS_OUTLET(ns::Matrix, destinationMatrix, setDestinationMatrix)
    NS_OUTLET(ns::Slider, borderWidthSlider, setBorderWidthSlider)
    NS_OUTLET(ns::Button, okButton, setOkButton)
    NS_OUTLET(ns::Button, cancelButton, setCancelButton)
    void awakeFromNib();

protected:
    QVExportGraphicsPanel() = default;

private:
    ns::Weak<ZNRPageView> pageView_;
    ns::Ref<ns::Matrix> selectionMatrix_, destinationMatrix_;
    ns::Ref<ns::Slider> borderWidthSlider_;
    ns::Ref<ns::Button> okButton_, cancelButton_;
    float borderWidth_ = 8.0f;
    int destinationTag_ = 0;
    int graphicsTag_ = 0;
    ns::Weak<ns::Object> modalDelegate_;
    ns::SEL didEndSelector_;
    int endedReturnCode_ = 0;
    ns::Ref<ns::Object> endedContext_;
    ns::Ref<QVExportGraphicsPanel> running_;
};
