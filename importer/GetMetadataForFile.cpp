// The import itself: five values of the document package's Info.plist,
// copied into search attributes.
#include "MetadataImporter.h"

#include "ImporterEntry.h"

#include "foundation/values/Array.h"
#include "foundation/values/Geometry.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "metadata/PropertyListFile.h"

namespace {

constexpr std::string_view notesAttribute = "com_quivera_quivera_qvdoc_notes";

// A value of the wrong type counts as missing: the index must not hold, say,
// a number where it expects text.
ns::String* stringValue(const ns::Dictionary* info, std::string_view key) {
    return ns::dynamicCast<ns::String>(info->objectForKey(key));
}

ns::Ref<ns::Object> orNull(ns::Ref<ns::Object> value) {
    return value ? value : ns::Ref<ns::Object>(ns::Null::null());
}

ns::Ref<ns::Object> descriptionValue(const ns::Dictionary* info) {
    ns::String* text = stringValue(info, "ZNRDocumentDescription");
    return text && !text->string().empty() ? ns::Ref<ns::Object>(text) : nullptr;
}

ns::Ref<ns::Object> authorsValue(const ns::Dictionary* info) {
    ns::String* author = stringValue(info, "ZNRDocumentLastSavedBy");
    return author ? ns::make<ns::Array>(ns::Array::Storage{author}) : nullptr;
}

ns::Ref<ns::Object> numberOfPagesValue(const ns::Dictionary* info) {
    ns::Object* value = info->objectForKey("ZNRDocumentNumberOfPages");
    if (auto* number = ns::dynamicCast<ns::Number>(value)) return ns::Number::withInt(number->longLongValue());
    if (auto* text = ns::dynamicCast<ns::String>(value)) return ns::Number::withInt(text->longLongValue());
    return nullptr;
}

void setAttributes(ns::MutableDictionary* attributes, const ns::Dictionary* info) {
    attributes->setObjectForKey(orNull(descriptionValue(info)), ns::kMDItemDescription);
    attributes->setObjectForKey(orNull(authorsValue(info)), ns::kMDItemAuthors);
    attributes->setObjectForKey(orNull(numberOfPagesValue(info)), ns::kMDItemNumberOfPages);

    ns::Ref<ns::Object> width, height;
    if (ns::String* paperSize = stringValue(info, "ZNRDocumentPaperSize")) {
        const ns::Size size = ns::SizeFromString(paperSize->string());
        width = ns::Ref<ns::Object>(ns::Number::withFloat(size.width));
        height = ns::Ref<ns::Object>(ns::Number::withFloat(size.height));
    }
    attributes->setObjectForKey(orNull(width), ns::kMDItemPageWidth);
    attributes->setObjectForKey(orNull(height), ns::kMDItemPageHeight);

    attributes->setObjectForKey(orNull(info->objectForKey("notes")), notesAttribute);
}

} // namespace

ns::Boolean GetMetadataForFile(void*, ns::MutableDictionary* attributes, ns::String*, ns::String* pathToFile) {
    return enterImporter("GetMetadataForFile", ns::Boolean{false}, [&]() -> ns::Boolean {
        if (!attributes || !pathToFile) return false;
        ns::Ref<ns::Dictionary> info =
            ns::dictionaryWithContentsOfFile(ns::path::appendingComponent(pathToFile->string(), "Info.plist"));
        if (!info) return false;
        // Gathered apart first, so that a failure half-way leaves the caller's attributes as they were.
        auto imported = ns::make<ns::MutableDictionary>();
        setAttributes(imported.get(), info.get());
        attributes->addEntriesFromDictionary(imported.get());
        return true;
    });
}
