#pragma once
// The settings of a print job: paper, orientation, margins, scaling,
// pagination and where the job goes. They live in a mutable dictionary under
// the platform's keys (NSPaperName, NSPaperSize, NSOrientation, ...), which
// `dictionary` answers live, so code that edits the dictionary edits the
// print info. A process-wide paper-size validator stands in for the printer
// driver, which may refuse sizes it cannot print.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class Dictionary;
class MutableDictionary;
template <class T>
class ClassBuilder;

enum PrintingOrientation : int { PortraitOrientation = 0, LandscapeOrientation = 1 };
enum PrintingPaginationMode : int { AutoPagination = 0, FitPagination = 1, ClipPagination = 2 };

NS_EXPORT_STRINGS(NSPrintPaperName, NSPrintPaperSize, NSPrintOrientation, NSPrintLeftMargin,
                  NSPrintRightMargin, NSPrintTopMargin, NSPrintBottomMargin, NSPrintScalingFactor,
                  NSPrintHorizontalPagination, NSPrintVerticalPagination, NSPrintHorizontallyCentered,
                  NSPrintVerticallyCentered, NSPrintJobDisposition, NSPrintSavePath, NSPrintCopies,
                  NSPrintAllPages, NSPrintFirstPage, NSPrintLastPage);
// Job dispositions.
NS_EXPORT_STRINGS(NSPrintSpoolJob, NSPrintSaveJob, NSPrintPreviewJob);

class NS_EXPORT PrintInfo : public Object {
    NS_OBJECT(PrintInfo, Object)
    static void describeClass(ClassBuilder<PrintInfo>& b);

    // The process's print info, made with the defaults on first use.
    static PrintInfo* sharedPrintInfo();
    static void setSharedPrintInfo(PrintInfo* info);
    // Defaults: Letter portrait, margins 72 left/right and 90 top/bottom,
    // scale 1, horizontal clip and vertical auto pagination, centred.
    static Ref<PrintInfo> withDefaults();
    // Starts from the defaults and takes the entries of `settings` it could archive again.
    static Ref<PrintInfo> withDictionary(const Dictionary* settings);

    // Named paper sizes in points, upright (width <= height).
    static std::optional<Size> sizeForPaperName(const std::string& name);
    static const std::vector<std::string>& paperNames();

    // Decides whether a paper size can be printed; nil accepts every positive size.
    using PaperSizeValidator = std::function<bool(Size)>;
    static void setPaperSizeValidator(PaperSizeValidator validator);

    // The live settings dictionary.
    MutableDictionary* dictionary() const { return settings_.get(); }

    // Paper. A size the validator refuses, or one without a positive width
    // and height, leaves the paper as it was (false). A taken size sets the
    // orientation from its shape and the name of the named size it matches
    // in either orientation ("" for a size of one's own).
    std::string paperName() const;
    bool setPaperName(const std::string& name);
    Size paperSize() const;
    bool setPaperSize(Size size);
    // Portrait puts the shorter side across, landscape the longer.
    PrintingOrientation orientation() const;
    void setOrientation(PrintingOrientation orientation);
    void setOrientationInt(int orientation);
    int orientationInt() const { return orientation(); }

    double leftMargin() const { return number(NSPrintLeftMargin, 72); }
    void setLeftMargin(double margin) { setNumber(NSPrintLeftMargin, margin); }
    double rightMargin() const { return number(NSPrintRightMargin, 72); }
    void setRightMargin(double margin) { setNumber(NSPrintRightMargin, margin); }
    double topMargin() const { return number(NSPrintTopMargin, 90); }
    void setTopMargin(double margin) { setNumber(NSPrintTopMargin, margin); }
    double bottomMargin() const { return number(NSPrintBottomMargin, 90); }
    void setBottomMargin(double margin) { setNumber(NSPrintBottomMargin, margin); }
    // The paper less the margins, in paper coordinates (origin bottom left).
    Rect imageablePageBounds() const;

    // Factors that are not positive are refused, and read as 1 from settings
    // that hold one.
    double scalingFactor() const;
    void setScalingFactor(double factor);
    PrintingPaginationMode horizontalPagination() const;
    void setHorizontalPagination(PrintingPaginationMode mode) { setNumber(NSPrintHorizontalPagination, mode); }
    PrintingPaginationMode verticalPagination() const;
    void setVerticalPagination(PrintingPaginationMode mode) { setNumber(NSPrintVerticalPagination, mode); }
    bool isHorizontallyCentered() const;
    void setHorizontallyCentered(bool flag);
    bool isVerticallyCentered() const;
    void setVerticallyCentered(bool flag);

    std::string jobDisposition() const;
    void setJobDisposition(const std::string& disposition);

    Ref<Object> copy() const override;
    NS_CODING_SUPPORTED

protected:
    PrintInfo();
    PrintInfo(const PrintInfo& other);

private:
    double number(const char* key, double fallback) const;
    void setNumber(const char* key, double value);
    bool flag(const char* key, bool fallback) const;

    Ref<MutableDictionary> settings_;
};

} // namespace ns
