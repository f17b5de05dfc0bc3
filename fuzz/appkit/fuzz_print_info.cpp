// Page layout and print settings from outside: a keyed archive of a print
// info, or a property list of its settings. Whatever they hold, the paper
// has a finite positive size, the margins, scale and printable area are
// finite numbers, and the page-layout sheet shows the settings and writes
// them back on OK.
#include "appkit/PageLayout.h"
#include "appkit/PrintInfo.h"
#include "appkit/Window.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"

#include <cmath>
#include <cstdlib>
#include <span>

namespace {

// Tries the input as a keyed archive, then as a property list, so one corpus serves both forms. An
// ns::Exception counts as a refusal of that form, and an archive that decodes to some other object
// also falls through to the second attempt. Null means neither form gave a print info.
ns::Ref<ns::PrintInfo> printInfoFrom(std::span<const std::uint8_t> input) {
    try {
        ns::Ref<ns::Object> root = ns::KeyedUnarchiver::unarchiveObjectWithData(input);
        if (auto* info = ns::dynamicCast<ns::PrintInfo>(root.get())) return ns::Ref<ns::PrintInfo>(info);
    } catch (const ns::Exception&) {
    }
    try {
        ns::Ref<ns::Object> list = ns::PropertyListSerialization::propertyListWithData(input);
        if (auto* settings = ns::dynamicCast<ns::Dictionary>(list.get())) return ns::PrintInfo::withDictionary(settings);
    } catch (const ns::Exception&) {
    }
    return nullptr;
}

void checkSettings(const ns::PrintInfo* info) {
    const ns::Size paper = info->paperSize();
    // The whole condition is negated so that NaN fails it: NaN > 0 is false, whereas a test for
    // width <= 0 would let NaN through.
    if (!(paper.width > 0 && paper.height > 0 && std::isfinite(paper.width) && std::isfinite(paper.height)))
        std::abort();
    const ns::Rect printable = info->imageablePageBounds();
    // Zero and negative values pass here; these numbers need only be finite.
    for (double number : {info->leftMargin(), info->rightMargin(), info->topMargin(), info->bottomMargin(),
                          double(printable.origin.x), double(printable.origin.y), double(printable.size.width),
                          double(printable.size.height)})
        if (!std::isfinite(number)) std::abort();
    if (!(info->scalingFactor() > 0 && std::isfinite(info->scalingFactor()))) std::abort();
    (void)info->paperName();
    (void)info->orientation();
    (void)info->horizontalPagination();
    (void)info->verticalPagination();
    (void)info->jobDisposition();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    ns::Ref<ns::PrintInfo> info = printInfoFrom({bytes, size});
    if (!info) return 0;
    checkSettings(info.get());
    auto window = ns::Window::withContentRect(ns::MakeRect(0, 0, 600, 500), ns::TitledWindowMask);
    auto layout = ns::PageLayout::pageLayout();
    // The sheet gets no delegate or selector, so ok() is called directly to end it. It writes into
    // the same info, which is why the settings are checked again afterwards.
    layout->beginSheetWithPrintInfo(info.get(), window.get(), nullptr, ns::SEL(), nullptr);
    layout->ok(nullptr);
    checkSettings(info.get());
    ns::Ref<ns::Object> again;
    try {
        again = ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(info.get())->span());
    } catch (const ns::Exception&) {
        // A refusal aborts here, unlike in printInfoFrom, because these bytes were archived from
        // an info already accepted.
        std::abort();
    }
    auto* reread = ns::dynamicCast<ns::PrintInfo>(again.get());
    if (!reread || reread->paperSize() != info->paperSize()) std::abort();
    return 0;
}
