/*
 * Holds print settings in one mutable dictionary behind typed accessors. Getters check what they
 * find and fall back to a default, because a property list or an archive can fill the dictionary
 * without passing through the setters. Paper name, size and orientation are separate entries:
 * setting the size rewrites the name and, unless the paper is square, the orientation, while
 * setting the orientation turns the size. The shared instance and the paper size validator sit in
 * one process-wide state that a process reset clears. Copies get their own dictionary, and keyed
 * archives store the dictionary as a whole.
 */
#include "appkit/PrintInfo.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ns {

NS_DEFINE_CLASS_NAMED(PrintInfo, "NSPrintInfo")

const char* const NSPrintPaperName = "NSPaperName";
const char* const NSPrintPaperSize = "NSPaperSize";
const char* const NSPrintOrientation = "NSOrientation";
const char* const NSPrintLeftMargin = "NSLeftMargin";
const char* const NSPrintRightMargin = "NSRightMargin";
const char* const NSPrintTopMargin = "NSTopMargin";
const char* const NSPrintBottomMargin = "NSBottomMargin";
const char* const NSPrintScalingFactor = "NSScalingFactor";
const char* const NSPrintHorizontalPagination = "NSHorizontalPagination";
const char* const NSPrintVerticalPagination = "NSVerticalPagination";
const char* const NSPrintHorizontallyCentered = "NSHorizontallyCentered";
const char* const NSPrintVerticallyCentered = "NSVerticallyCentered";
const char* const NSPrintJobDisposition = "NSJobDisposition";
const char* const NSPrintSavePath = "NSSavePath";
const char* const NSPrintCopies = "NSCopies";
const char* const NSPrintAllPages = "NSPrintAllPages";
const char* const NSPrintFirstPage = "NSFirstPage";
const char* const NSPrintLastPage = "NSLastPage";
// A value for the job disposition entry, not a key; it is what the constructor stores and what
// jobDisposition() falls back to.
const char* const NSPrintSpoolJob = "NSPrintSpoolingJob";
NS_DEFINE_STRINGS(NSPrintSaveJob, NSPrintPreviewJob);

namespace {

// The table is searched by name and, in setPaperSize, by size. A new entry needs a width no
// greater than its height, or the search by size cannot match it, and a size of its own, since the
// last match wins there.
struct NamedPaper {
    const char* name;
    Size size;
};

// Upright sizes in points (1/72 inch), ISO sizes rounded to whole points.
constexpr NamedPaper namedPapers[] = {
    {"Letter", {612, 792}},  {"Legal", {612, 1008}}, {"Tabloid", {792, 1224}}, {"Executive", {522, 756}},
    {"A3", {842, 1191}},     {"A4", {595, 842}},     {"A5", {420, 595}},       {"B5", {499, 709}},
};

// An empty state means no shared instance yet and no validator, so paper sizes get just the
// built-in checks.
struct PrintInfoShared {
    Ref<PrintInfo> info;
    PrintInfo::PaperSizeValidator validator;
};

// Built on first use, so it can be reached during static initialisation.
PrintInfoShared& sharedPrintInfoState() {
    static PrintInfoShared s;
    return s;
}

// The variable exists for its initialiser, which registers the reset while statics are being
// initialised. After a reset, the next sharedPrintInfo() builds fresh defaults.
[[maybe_unused]] const bool printInfoResetRegistered = [] {
    addProcessReset([] { sharedPrintInfoState() = PrintInfoShared{}; });
    return true;
}();

// Turns 792 by 612 into 612 by 792, so one table entry matches both orientations; a square stays
// as it is.
Size upright(Size size) {
    return size.width <= size.height ? size : Size{size.height, size.width};
}

} // namespace

void PrintInfo::describeClass(ClassBuilder<PrintInfo>& b) {
    NS_METHODS(b, sharedPrintInfo, setSharedPrintInfo, dictionary, imageablePageBounds)
        NS_PROPERTIES((paperName, setPaperName), (paperSize, setPaperSize))
        .property("orientation", &PrintInfo::orientationInt, &PrintInfo::setOrientationInt)
        NS_PROPERTIES((leftMargin, setLeftMargin), (rightMargin, setRightMargin), (topMargin, setTopMargin),
                      (bottomMargin, setBottomMargin), (scalingFactor, setScalingFactor),
                      (horizontalPagination, setHorizontalPagination),
                      (verticalPagination, setVerticalPagination))
        .property("horizontallyCentered", &PrintInfo::isHorizontallyCentered, &PrintInfo::setHorizontallyCentered)
        .property("verticallyCentered", &PrintInfo::isVerticallyCentered, &PrintInfo::setVerticallyCentered)
        .property("jobDisposition", &PrintInfo::jobDisposition, &PrintInfo::setJobDisposition)
        NS_MEMBERS(isHorizontallyCentered, isVerticallyCentered);
}

// Letter paper, portrait, with margins of 72 points (1 inch) at the sides and 90 (1.25 inches) at
// top and bottom. withDictionary and initWithCoder lay their entries over these, so a key they
// lack keeps the value set here.
PrintInfo::PrintInfo() : settings_(make<MutableDictionary>()) {
    settings_->setObjectForKey(String::with("Letter").get(), NSPrintPaperName);
    settings_->setObjectForKey(Value::with(Size{612, 792}).get(), NSPrintPaperSize);
    settings_->setObjectForKey(Number::withInt(PortraitOrientation).get(), NSPrintOrientation);
    settings_->setObjectForKey(Number::withDouble(72).get(), NSPrintLeftMargin);
    settings_->setObjectForKey(Number::withDouble(72).get(), NSPrintRightMargin);
    settings_->setObjectForKey(Number::withDouble(90).get(), NSPrintTopMargin);
    settings_->setObjectForKey(Number::withDouble(90).get(), NSPrintBottomMargin);
    settings_->setObjectForKey(Number::withDouble(1).get(), NSPrintScalingFactor);
    settings_->setObjectForKey(Number::withInt(ClipPagination).get(), NSPrintHorizontalPagination);
    settings_->setObjectForKey(Number::withInt(AutoPagination).get(), NSPrintVerticalPagination);
    settings_->setObjectForKey(Number::withBool(true).get(), NSPrintHorizontallyCentered);
    settings_->setObjectForKey(Number::withBool(true).get(), NSPrintVerticallyCentered);
    settings_->setObjectForKey(String::with(NSPrintSpoolJob).get(), NSPrintJobDisposition);
}

// Setters replace entries in the dictionary, so with a dictionary of its own the copy is not
// affected by later changes to the original, nor the original by changes to the copy.
PrintInfo::PrintInfo(const PrintInfo& other)
    : Object(), settings_(dynamicCast<MutableDictionary>(other.settings_->mutableCopy())) {}

// Created on first request, and again after a reset or after the shared object was set to null.
// The shared state owns the result, so a caller that keeps it across a replacement needs its own
// Ref.
PrintInfo* PrintInfo::sharedPrintInfo() {
    if (!sharedPrintInfoState().info) sharedPrintInfoState().info = withDefaults();
    return sharedPrintInfoState().info.get();
}

void PrintInfo::setSharedPrintInfo(PrintInfo* info) { sharedPrintInfoState().info = Ref<PrintInfo>(info); }

Ref<PrintInfo> PrintInfo::withDefaults() { return make<PrintInfo>(); }

namespace {

// Whether a value read from a property list can be archived again: a binary
// list may hold object references of a keyed archive (a whole archive read as
// settings does), which mean nothing outside their archive and cannot be saved.
// An archive may also make a setting refer back to the print info holding
// it, a cycle that would keep both alive: such a setting is left out too.
bool printSettingIsArchivable(const Object* value, const PrintInfo* owner) {
    // These tests apply at every depth, as the function calls itself for array items and for
    // dictionary keys and values. One unfit element rejects the whole setting: an array of nine
    // numbers and one archive reference is dropped, not shortened.
    if (!value || value == owner || dynamicCast<KeyedArchiveUID>(value)) return false;
    if (auto* array = dynamicCast<Array>(value))
        return std::all_of(array->begin(), array->end(),
                           [&](const Ref<Object>& item) { return printSettingIsArchivable(item.get(), owner); });
    if (auto* dictionary = dynamicCast<Dictionary>(value))
        return std::all_of(dictionary->begin(), dictionary->end(), [&](const auto& entry) {
            return printSettingIsArchivable(entry.first.get(), owner) && printSettingIsArchivable(entry.second.get(), owner);
        });
    // Everything else a property list or an archive gives is a value the archive writes.
    return true;
}

} // namespace

Ref<PrintInfo> PrintInfo::withDictionary(const Dictionary* settings) {
    // The defaults come first and accepted entries overwrite them. Values are stored without a
    // check of their type or range, which is left to the getters.
    auto info = withDefaults();
    // Settings the document could not save again are left out, so what is read is what is saved.
    if (settings)
        for (const auto& [key, value] : *settings)
            if (printSettingIsArchivable(key.get(), info.get()) && printSettingIsArchivable(value.get(), info.get()))
                info->settings_->setObjectForKey(value.get(), key.get());
    return info;
}

// The match is exact and case-sensitive: "A4" gives 595 by 842, "a4" gives no size. The result is
// upright, and setPaperName turns it when needed.
std::optional<Size> PrintInfo::sizeForPaperName(const std::string& name) {
    for (const NamedPaper& paper : namedPapers)
        if (name == paper.name) return paper.size;
    return std::nullopt;
}

const std::vector<std::string>& PrintInfo::paperNames() {
    // Filled once, in table order; the returned reference stays valid between calls.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const NamedPaper& paper : namedPapers) list.emplace_back(paper.name);
        return list;
    }();
    return names;
}

// Applies to every PrintInfo in the process. It is consulted by setPaperSize, and so by
// setPaperName too; an empty function removes the check.
void PrintInfo::setPaperSizeValidator(PaperSizeValidator validator) { sharedPrintInfoState().validator = std::move(validator); }

// Settings read from a file or archive may hold anything: a number that is
// not finite, or too large for the page's geometry (which is in floats),
// reads as the default, as a missing one does.
double PrintInfo::number(const char* key, double fallback) const {
    // An entry of another type, such as a string, casts to null and is treated like a missing one.
    // A finite 1e39 also ends as the fallback, being above the float limit of about 3.4e38.
    auto* value = dynamicCast<Number>(settings_->objectForKey(key));
    const double number = value ? value->doubleValue() : fallback;
    return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max() ? number : fallback;
}

void PrintInfo::setNumber(const char* key, double value) {
    settings_->setObjectForKey(Number::withDouble(value).get(), key);
}

bool PrintInfo::flag(const char* key, bool fallback) const {
    auto* value = dynamicCast<Number>(settings_->objectForKey(key));
    return value ? value->boolValue() : fallback;
}

// Empty for a size that matches no named paper, and also when the entry is missing or not a
// string.
std::string PrintInfo::paperName() const {
    Object* name = settings_->objectForKey(NSPrintPaperName);
    const std::string* text = name ? name->textIfString() : nullptr;
    return text ? *text : std::string();
}

bool PrintInfo::setPaperName(const std::string& name) {
    std::optional<Size> size = sizeForPaperName(name);
    if (!size) return false;
    // Table sizes are upright, and setPaperSize derives the orientation from the size it gets.
    // Without this turn, choosing A4 in landscape would switch the page to portrait; with it, 842
    // by 595 is stored.
    Size oriented = orientation() == LandscapeOrientation ? Size{size->height, size->width} : *size;
    return setPaperSize(oriented);
}

Size PrintInfo::paperSize() const {
    auto* value = dynamicCast<Value>(settings_->objectForKey(NSPrintPaperSize));
    // A missing entry, or a value that holds no size, becomes an empty size and so fails the check
    // below, like a stored zero.
    Size size = value && value->holdsSize() ? value->sizeValue() : Size{};
    // A paper of no size (or none a page could have) from read settings prints as the default.
    if (!(size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height)))
        return Size{612, 792};
    return size;
}

bool PrintInfo::setPaperSize(Size size) {
    // All checks, the validator included, come before the first write, so a refused size leaves
    // name, size and orientation as they were. The negated comparison also turns away NaN.
    if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) return false;
    if (const auto& validator = sharedPrintInfoState().validator; validator && !validator(size)) return false;
    settings_->setObjectForKey(Value::with(size).get(), NSPrintPaperSize);
    // A square says nothing about orientation, so the stored one stays.
    if (size.width != size.height)
        settings_->setObjectForKey(
            Number::withInt(size.width > size.height ? LandscapeOrientation : PortraitOrientation).get(),
            NSPrintOrientation);
    std::string name;
    // The name follows from the size: 1191 by 842 is compared as 842 by 1191 and becomes "A3".
    // With no match an empty name is stored, so the former paper's name does not linger.
    Size up = upright(size);
    for (const NamedPaper& paper : namedPapers)
        if (paper.size == up) name = paper.name;
    settings_->setObjectForKey(String::with(name).get(), NSPrintPaperName);
    return true;
}

// A missing, unusable or unknown number reads as portrait.
PrintingOrientation PrintInfo::orientation() const {
    return static_cast<int>(number(NSPrintOrientation, PortraitOrientation)) == LandscapeOrientation ? LandscapeOrientation
                                                                                   : PortraitOrientation;
}

void PrintInfo::setOrientation(PrintingOrientation orientation) {
    settings_->setObjectForKey(Number::withInt(orientation).get(), NSPrintOrientation);
    // The paper turns with the page; the turned size is the same paper, so
    // the validator is not asked again.
    Size size = paperSize();
    // Swaps just when the shape disagrees with the request: 612 by 792 set to landscape becomes
    // 792 by 612, and a second call changes nothing. Square paper has no sides to swap. The
    // margins stay with their named edges and do not turn.
    bool wide = size.width > size.height;
    if (wide != (orientation == LandscapeOrientation) && size.width != size.height)
        settings_->setObjectForKey(Value::with(Size{size.height, size.width}).get(), NSPrintPaperSize);
}

void PrintInfo::setOrientationInt(int orientation) {
    // The check has to precede the cast, since setOrientation stores whatever enum value it is
    // given.
    if (orientation != PortraitOrientation && orientation != LandscapeOrientation)
        raise(NSInvalidArgumentException, "NSPrintInfo: orientation %d is neither portrait (0) nor landscape (1)",
              orientation);
    setOrientation(static_cast<PrintingOrientation>(orientation));
}

// With the defaults this gives origin (72, 90) and size 612 - 144 = 468 by 792 - 180 = 612.
// Margins wider than the paper give a zero width or height, not a negative one, while the origin
// still follows the margins.
Rect PrintInfo::imageablePageBounds() const {
    Size paper = paperSize();
    double width = std::max(0.0, paper.width - leftMargin() - rightMargin());
    double height = std::max(0.0, paper.height - topMargin() - bottomMargin());
    return Rect{{static_cast<float>(leftMargin()), static_cast<float>(bottomMargin())},
                {static_cast<float>(width), static_cast<float>(height)}};
}

// Zero and negative factors read from outside count as 1, so callers get a positive factor.
double PrintInfo::scalingFactor() const {
    double factor = number(NSPrintScalingFactor, 1);
    return factor > 0 ? factor : 1;
}

void PrintInfo::setScalingFactor(double factor) {
    // An unusable factor is ignored without an error and the previous one stays.
    if (factor > 0 && std::isfinite(factor)) setNumber(NSPrintScalingFactor, factor);
}

PrintingPaginationMode PrintInfo::horizontalPagination() const {
    int mode = static_cast<int>(number(NSPrintHorizontalPagination, ClipPagination));
    // The range test relies on AutoPagination being the lowest mode and ClipPagination the
    // highest. An unknown mode falls back to clipping here but to automatic in verticalPagination,
    // matching the constructor's defaults.
    return mode >= AutoPagination && mode <= ClipPagination ? static_cast<PrintingPaginationMode>(mode) : ClipPagination;
}

PrintingPaginationMode PrintInfo::verticalPagination() const {
    int mode = static_cast<int>(number(NSPrintVerticalPagination, AutoPagination));
    return mode >= AutoPagination && mode <= ClipPagination ? static_cast<PrintingPaginationMode>(mode) : AutoPagination;
}

// A missing or non-numeric entry counts as centred, as in a new object.
bool PrintInfo::isHorizontallyCentered() const { return flag(NSPrintHorizontallyCentered, true); }
// The parameter hides the flag() method inside this body, as it does in setVerticallyCentered.
void PrintInfo::setHorizontallyCentered(bool flag) {
    settings_->setObjectForKey(Number::withBool(flag).get(), NSPrintHorizontallyCentered);
}
bool PrintInfo::isVerticallyCentered() const { return flag(NSPrintVerticallyCentered, true); }
void PrintInfo::setVerticallyCentered(bool flag) {
    settings_->setObjectForKey(Number::withBool(flag).get(), NSPrintVerticallyCentered);
}

std::string PrintInfo::jobDisposition() const {
    Object* value = settings_->objectForKey(NSPrintJobDisposition);
    const std::string* text = value ? value->textIfString() : nullptr;
    return text ? *text : std::string(NSPrintSpoolJob);
}

// Any string is accepted and stored as given, not just the known dispositions.
void PrintInfo::setJobDisposition(const std::string& disposition) {
    settings_->setObjectForKey(String::with(disposition).get(), NSPrintJobDisposition);
}

Ref<Object> PrintInfo::copy() const { return make<PrintInfo>(*this); }

// Keyed archives hold the settings dictionary under "NSAttributes".
void PrintInfo::encodeWithCoder(Coder* coder) const {
    // Raised before anything is written to the coder.
    if (!coder->allowsKeyedCoding()) raise(NSInvalidArgumentException, "NSPrintInfo: only keyed archives are supported");
    coder->encodeObject(settings_.get(), "NSAttributes");
}

// Works on an object whose constructor has already stored the defaults, so an archive without
// attributes yields those, while attributes of another type raise. Entries are filtered as in
// withDictionary, with this object as the owner that a setting must not refer back to.
Ref<Object> PrintInfo::initWithCoder(Coder* coder) {
    if (!coder->allowsKeyedCoding()) raise(NSInvalidArgumentException, "NSPrintInfo: only keyed archives are supported");
    Ref<Object> attributes = coder->decodeObjectForKey("NSAttributes");
    if (attributes && !dynamicCast<Dictionary>(attributes.get()))
        raise(NSInvalidArgumentException, "NSPrintInfo: the archived attributes are not a dictionary");
    if (auto* dictionary = dynamicCast<Dictionary>(attributes.get()))
        for (const auto& [key, value] : *dictionary)
            if (printSettingIsArchivable(key.get(), this) && printSettingIsArchivable(value.get(), this))
                settings_->setObjectForKey(value.get(), key.get());
    return Ref<Object>(this);
}

} // namespace ns
