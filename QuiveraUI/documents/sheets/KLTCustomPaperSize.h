#pragma once
// The document paper-size sheet. It edits a copy of the document's print
// info: the user picks an aspect ratio, then one of its standard sizes or a
// width or height of their own; under a fixed ratio, typing one side
// computes the other. Ratios and sizes come from the property lists
// "KLTCustomPaperSizeProperties" and "KLTCustomPaperSizeNames". The sheet's
// link to its document is weak, so a document closed under it is no fault.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

#include <string>

namespace ns {
class Array;
class Bundle;
class Button;
class Dictionary;
class Matrix;
class MenuItem;
class Notification;
class PopUpButton;
class PrintInfo;
class TextField;
class View;
class Window;
template <class T>
class ClassBuilder;
} // namespace ns
class KLTCustomPaperSizeView;
class ZNRDocument;

class NS_EXPORT KLTCustomPaperSize : public ns::Object {
    NS_OBJECT(KLTCustomPaperSize, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTCustomPaperSize>& b);

    static constexpr const char* propertiesResource = "KLTCustomPaperSizeProperties";
    static constexpr const char* namesResource = "KLTCustomPaperSizeNames";

    // A sheet for the document, its lists read from `bundle` (the framework's
    // when nil). Nil when the nib does not load or the ratio list cannot be
    // read; then `error` names the resource.
    static ns::Ref<KLTCustomPaperSize> customPaperSizeWithDocument(ZNRDocument* document,
                                                                 ns::Bundle* bundle = nullptr,
                                                                 std::string* error = nullptr);
    ~KLTCustomPaperSize() override;

    // Runs the sheet on `window` with a copy of `printInfo`; when it ends the
    // delegate gets `didEndSelector` with (this sheet, return code, context).
    void beginSheetWithPrintInfo(ns::PrintInfo* printInfo, ns::Window* window, ns::Object* delegate,
                                 ns::SEL didEndSelector, ns::Object* contextInfo);
    void sheetOKAction(ns::Object* sender);
    void sheetCancelAction(ns::Object* sender);
    void sheetDidEnd(ns::Window* sheet, int returnCode, ns::Object* contextInfo);

    ns::PrintInfo* printInfo() const { return printInfo_.get(); }
    KLTCustomPaperSizeView* view() const { return view_.get(); }
    ns::Window* window() const { return window_.get(); }
    ZNRDocument* document() const { return document_.get(); }

    // The ratio list.
    long numberOfRatios() const;
    ns::Ref<ns::Dictionary> ratioAtIndex(long index) const;
    ns::Dictionary* ratioDictionaryWithName(const std::string& name) const;
    ns::Size ratioSizeWithName(const std::string& name) const;
    float ratioValueWithName(const std::string& name) const;
    const std::string& selectedRatioName() const { return selectedRatioName_; }
    void setSelectedRatioName(const std::string& name) { selectedRatioName_ = name; }
    ns::Dictionary* selectedRatioDictionary() const { return ratioDictionaryWithName(selectedRatioName_); }
    float selectedRatioValue() const { return ratioValueWithName(selectedRatioName_); }
    std::string displayedRatioName() const;
    float displayedRatioValue() const;
    ns::Size aspectRatio() const;
    ns::Size sizeFromDictionary(ns::Dictionary* size) const;
    long sizeIndexFromAspectDictionaryForSize(ns::Dictionary* ratio, ns::Size size) const;
    // The list entry for a paper size: a ratio it agrees with (turned too),
    // preferring one that lists the size itself, else the first free entry;
    // NotFound for none.
    long aspectRatioIndexForSize(ns::Size size) const;
    static bool shouldUseNameForRatio(ns::Dictionary* ratio);
    // Two ratios agree when equal or, both non-zero, within 0.5 % of each other.
    static bool ratiosAgree(double a, double b);

    // Control actions.
    void setAspectRatio(ns::Object* sender);
    void setPaperSize(ns::Object* sender);
    void setPaperWidth(ns::Object* sender);
    void setPaperHeight(ns::Object* sender);
    void setOrientation(ns::Object*) {}
    void setMessage(const std::string& message);
    void revert();
    void revertDefaultSizesPullDown();
    void revertSizeFieldsWithSize(ns::Size size);
    void updateOKButton();
    void setPrintInfoPaperSize(ns::Size size);
    bool validateMenuItem(ns::MenuItem* item);
    void controlTextDidChange(ns::Notification* notification);

    // Outlets, set by the nib.
    void setWindow(ns::Window* window);
    void setWindowAccessoryView(ns::View* view);
    void setOkButton(ns::Button* button);
    void setCancelButton(ns::Button* button);
    void setView(KLTCustomPaperSizeView* view);
    void setAspectRatioPopUp(ns::PopUpButton* popUp);
    void setDefaultSizesPullDown(ns::PopUpButton* pullDown);
    void setSizeDescriptionField(ns::TextField* field);
    void setOrientationMatrix(ns::Matrix* matrix);
    void setWidthField(ns::TextField* field);
    void setHeightField(ns::TextField* field);
    void setMessageField(ns::TextField* field);
    ns::Button* okButton() const { return okButton_.get(); }
    ns::Matrix* orientationMatrix() const { return orientationMatrix_.get(); }
    ns::Button* cancelButton() const { return cancelButton_.get(); }
    ns::PopUpButton* aspectRatioPopUp() const { return aspectRatioPopUp_.get(); }
    ns::PopUpButton* defaultSizesPullDown() const { return defaultSizesPullDown_.get(); }
    ns::TextField* sizeDescriptionField() const { return sizeDescriptionField_.get(); }
    ns::TextField* widthField() const { return widthField_.get(); }
    ns::TextField* heightField() const { return heightField_.get(); }
    ns::TextField* messageField() const { return messageField_.get(); }
    void awakeFromNib();

protected:
    KLTCustomPaperSize() = default;

private:
    void fillAspectRatioPopUp();
    // Reads the typed side; false, with the side's message shown, when it is not positive.
    bool readPaperSide(ns::TextField* field, const char* messageKey, const char* defaultMessage, float* points);
    void setOrderedPaperSize(float width, float height);

    ns::Weak<ZNRDocument> document_;
    ns::Ref<ns::PrintInfo> printInfo_;
    ns::Ref<ns::Array> properties_;
    ns::Ref<ns::Dictionary> names_;
    std::string selectedRatioName_;
    ns::Ref<ns::Window> window_;
    ns::Ref<ns::View> windowAccessoryView_;
    ns::Ref<ns::Button> okButton_, cancelButton_;
    ns::Ref<KLTCustomPaperSizeView> view_;
    ns::Ref<ns::PopUpButton> aspectRatioPopUp_, defaultSizesPullDown_;
    ns::Ref<ns::TextField> sizeDescriptionField_, widthField_, heightField_, messageField_;
    ns::Ref<ns::Matrix> orientationMatrix_;
    ns::Weak<ns::Object> modalDelegate_;
    ns::SEL didEndSelector_;
    ns::Ref<KLTCustomPaperSize> running_;
};
