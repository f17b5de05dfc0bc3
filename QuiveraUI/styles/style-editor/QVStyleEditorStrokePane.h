#pragma once
// The style editor's pane for stroke styles: ink colour, width (the
// line-width slider with its value edited in place), dash, cap, join and
// clip. Each control action makes a new stroke style from the editor's
// current one with one attribute changed and hands it to the editor.
//
// The dash pop-up shows samples drawn with the style's cap and join. A pane
// switch draws only the chosen dash's sample; the others are drawn when the
// menu is about to open, once per cap and join.
#include "QuiveraUI/styles/controls/KLTLineWidthSlider.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "appkit/ColorWell.h"
#include "appkit/Image.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Array.h"

#include <vector>

namespace ns {
class Notification;
}

class NS_EXPORT QVStyleEditorStrokePane : public QVStyleEditorPane, public KLTLineWidthSliderMeasurementParsing {
    NS_OBJECT(QVStyleEditorStrokePane, QVStyleEditorPane)
    struct Meta : QVStyleEditorPane::Meta {
        ns::Class* styleClass() const override { return ZNRGraphicLineStyle::classObject(); }
    };
    static void describeClass(ns::ClassBuilder<QVStyleEditorStrokePane>& b);

    // The size of a dash sample in the pop-up, and the sample's vertical inset.
    static constexpr ns::Size dashSampleSize{76, 13};
    static constexpr float dashSampleInset = 2.0f;

    bool isPaneForStyle(ZNRGraphicStyle* style) const override;
    static ns::Ref<ns::Image> imageNamedInBundle(const std::string& name, const ns::Bundle* bundle);
    // Rebuilds `popUp` as a pop-up of images (small, no focus ring), tag i for
    // the image at i, standing for the object at i when objects are given.
    void configurePopUpButtonImagesRepresentedObjects(ns::PopUpButton* popUp,
                                                      const std::vector<ns::Ref<ns::Image>>& images,
                                                      const std::vector<ns::Ref<ZNRDash>>* objects);
    // Puts the images on the existing items one for one; raises
    // NSInternalInconsistencyException when the counts differ.
    void setPopUpButtonImages(ns::PopUpButton* popUp, const std::vector<ns::Ref<ns::Image>>& images);
    void configureCapPopUp();
    void configureJoinPopUp();
    void configureClipPopUp();
    void configureDashPopUp(ns::Object* ignored);
    static ns::Ref<ns::Image> sampleImageForDashCapJoinSize(ZNRDash* dash, int cap, int join, ns::Size size);
    // One image per dash; with a selected dash, only it is drawn and the
    // others share one blank image.
    std::vector<ns::Ref<ns::Image>> sampleImagesForDashesCapJoinSelectedDash(
        const std::vector<ns::Ref<ZNRDash>>& dashes, int cap, int join, ZNRDash* selected);
    void populateDashPopUp(ZNRGraphicStyle* style);
    void awakeFromNib() override;
    void revertStyle(ZNRGraphicStyle* style) override;
    // The pop-ups' tool tips: the localised prefix and name.
    static std::string capToolTip(int cap);
    static std::string joinToolTip(int join);
    static std::string clipToolTip(bool clip);
    void endEditing() override;
    void editorViewWillDetach() override { endEditing(); }
    void lineDashPopUpWillPopUp(ns::Notification* notification);

    // Group Control: enabling and the edits.
    void setStrokeColorEnabled(bool flag);
    static ns::Ref<ns::Color> textColorForState(bool enabled);
    void setStrokeDashEnabled(bool flag);
    void setStrokeCapEnabled(bool flag);
    void setStrokeJoinEnabled(bool flag);
    void setStrokeClipEnabled(bool flag);
    void setStrokeWidthEnabled(bool flag);
    void setStrokeStyle(ZNRGraphicStyle* style);
    void setStrokeColor(ns::ColorWell* sender);
    // The width, never below the engine's minimum; a value that is no finite number changes nothing.
    void setLineWidthTo(float width);
    void setLineWidthFromField(ns::Control* sender);
    void setLineWidth(ns::Control* sender);
    void setLineDash(ns::PopUpButton* sender);
    void setLineCap(ns::PopUpButton* sender);
    void setLineJoin(ns::PopUpButton* sender);
    void setLineClip(ns::PopUpButton* sender);

    // The width slider's delegate.
    std::string stringFromMeasurementForLineWidthSliderCell(KLTLineWidthSliderCell* cell);
    bool lineWidthSliderCellMeasurementForStringValue(KLTLineWidthSliderCell* cell, float* value,
                                                      const std::string& text) override;
    void lineWidthSliderCellSetMeasurement(KLTLineWidthSliderCell* cell, float value);

    // Outlets.
    NS_OUTLET(ns::ColorWell, strokeColorWell, setStrokeColorWell)
    NS_OUTLET(ns::TextField, strokeDashPrompt, setStrokeDashPrompt)
    NS_OUTLET(ns::PopUpButton, strokeDashPopUp, setStrokeDashPopUp)
    NS_OUTLET(ns::TextField, strokeCapPrompt, setStrokeCapPrompt)
    NS_OUTLET(ns::PopUpButton, strokeCapPopUp, setStrokeCapPopUp)
    NS_OUTLET(ns::TextField, strokeJoinPrompt, setStrokeJoinPrompt)
    NS_OUTLET(ns::PopUpButton, strokeJoinPopUp, setStrokeJoinPopUp)
    NS_OUTLET(ns::TextField, strokeClipPrompt, setStrokeClipPrompt)
    NS_OUTLET(ns::PopUpButton, strokeClipSwitch, setStrokeClipSwitch)
    NS_OUTLET(KLTLineWidthSlider, strokeWidthSlider, setStrokeWidthSlider)

    bool dashSamplesLoaded() const { return dashSamplesLoaded_; }
    unsigned lastCap() const { return lastCap_; }
    unsigned lastJoin() const { return lastJoin_; }

protected:
    QVStyleEditorStrokePane() = default;
    ~QVStyleEditorStrokePane() override;

private:
    ZNRGraphicLineStyle* lineStyle() const;
    void configureImagePopUp(ns::PopUpButton* popUp, std::initializer_list<const char*> names, ns::SEL action);
    void setPromptEnabled(ns::TextField* prompt, ns::PopUpButton* popUp, bool flag);
    void drawChosenDashSampleIfBlank(ZNRGraphicLineStyle* style);

    ns::Ref<ns::ColorWell> strokeColorWell_;
    ns::Ref<ns::TextField> strokeDashPrompt_, strokeCapPrompt_, strokeJoinPrompt_, strokeClipPrompt_;
    ns::Ref<ns::PopUpButton> strokeDashPopUp_, strokeCapPopUp_, strokeJoinPopUp_, strokeClipSwitch_;
    ns::Ref<KLTLineWidthSlider> strokeWidthSlider_;
    ns::Ref<ns::Image> blankDashSample_;
    bool dashSamplesLoaded_ = false;
    bool observingDashPopUp_ = false;
    unsigned lastCap_ = static_cast<unsigned>(-1);
    unsigned lastJoin_ = static_cast<unsigned>(-1);
};
