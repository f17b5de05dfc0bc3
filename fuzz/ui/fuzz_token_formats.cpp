// A user's "DateFormats.plist" and "NumberFormats.plist" (any property list
// form), as the token formatter inspector reads them into its tables of
// common formats: whatever the file holds, it is skipped or read whole, the
// date formats are listed each once, and every formatter read formats a
// sample without failing.
//
// The editors come from the built plug-in, loaded as the program loads it.
#include "appkit/Application.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"

#include "../FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

ns::Class* editorClass(const char* name) {
    static const bool loaded = [] {
        ns::Application::sharedApplication();
        std::string error;
        ns::Bundle* bundle = ns::Bundle::bundleWithPath(QUIVERA_TOKEN_FORMATTER_PLUGIN);
        if (bundle && bundle->load(&error)) return true;
        std::fprintf(stderr, "cannot load the token formatter inspector from %s: %s\n", QUIVERA_TOKEN_FORMATTER_PLUGIN,
                     error.c_str());
        std::abort();
    }();
    (void)loaded;
    ns::Class* cls = ns::Class::named(name);
    if (!cls) std::abort();
    return cls;
}

void formatEach(ns::Object* list, ns::Object* sample) {
    auto* formatters = ns::dynamicCast<ns::Array>(list);
    if (!formatters) std::abort();
    for (ns::Object* each : *formatters) {
        auto* formatter = ns::dynamicCast<ns::Formatter>(each);
        if (!formatter) std::abort();
        (void)formatter->stringForObjectValue(sample);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzfiles::Folder folder("token-formats");
    const std::string path = folder.write("Formats.plist", data, size);
    ns::Ref<ns::Object> file = ns::String::with(path);

    ns::Class* dates = editorClass("QVDateFormatterEditor");
    dates->performSelector(ns::SEL("getFormats"));
    dates->performSelector(ns::SEL("_addCommonFormatsFromFile:"), file.get());
    auto formats = ns::fromObject<std::vector<std::string>>(dates->performSelector(ns::SEL("commonDateFormats")).get());
    if (std::set<std::string>(formats.begin(), formats.end()).size() != formats.size()) std::abort();
    // Each listed format makes the editor's formatter of its table.
    ns::Ref<ns::CalendarDate> sample = ns::CalendarDate::dateWithYear(2001, 1, 2, 1, 23, 45, nullptr);
    for (const std::string& format : formats) (void)ns::make<ns::DateFormatter>(format, false)->stringForObjectValue(sample.get());

    ns::Class* numbers = editorClass("QVNumberFormatterEditor");
    numbers->performSelector(ns::SEL("buildCommonFormatters"));
    numbers->performSelector(ns::SEL("_addCommonFormatsFromFile:"), file.get());
    formatEach(numbers->performSelector(ns::SEL("commonFormatters")).get(),
               ns::DecimalNumber::decimalNumberWithString("-1234.5678").get());
    return 0;
}
