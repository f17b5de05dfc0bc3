/*
 * Fetches images and localized texts from the bundle of the framework's class. Images go through
 * one map shared by the process, filled on request and emptied by a process reset.
 */
#include "QuiveraUIReporting/QuiveraUIReportingFramework.h"

#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"

#include <map>

NS_DEFINE_CLASS(QuiveraUIReportingFramework)

using namespace ns;

namespace {

std::map<std::string, Ref<Image>, std::less<>>& reportingFrameworkImages() {
    static std::map<std::string, Ref<Image>, std::less<>> images;
    return images;
}

[[maybe_unused]] const bool reportingFrameworkResetRegistered = [] {
    addProcessReset([] { reportingFrameworkImages().clear(); });
    return true;
}();

} // namespace

void QuiveraUIReportingFramework::describeClass(ClassBuilder<QuiveraUIReportingFramework>& b) {
    b.classMethod("entityImage", &QuiveraUIReportingFramework::entityImage);
}

// A name without a usable image is stored as null too, so it is looked up in the bundle just once.
// The map owns the images: a caller that keeps one past a process reset needs a Ref of its own.
Image* QuiveraUIReportingFramework::imageNamed(const std::string& name) {
    auto& images = reportingFrameworkImages();
    if (auto found = images.find(name); found != images.end()) return found->second.get();
    Ref<Image> image;
    if (Bundle* bundle = metaclassCast<QuiveraUIReportingFramework>(classObject())->bundle())
        if (auto path = bundle->pathForImageResource(name)) image = Image::initWithContentsOfFile(*path);
    if (image && !image->isValid()) image = nullptr;
    return images.emplace(name, image).first->second.get();
}

Image* QuiveraUIReportingFramework::entityImage() {
    return imageNamed("Entity");
}

std::string QuiveraUIReportingFramework::mergeTokenSelectionString(std::string_view key, std::string_view value) {
    Bundle* bundle = metaclassCast<QuiveraUIReportingFramework>(classObject())->bundle();
    // The fallback is the key itself when no value is given, and it is also the result when there
    // is no bundle.
    std::string_view shown = value.empty() ? key : value;
    return bundle ? bundle->localizedStringForKey(key, shown, "MergeTokenSelection") : std::string(shown);
}
