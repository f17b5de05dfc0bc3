// qv-mdimport PATH...: runs the document importer over document packages the
// way the metadata server does, and prints the attributes it sets as an XML
// property list (a dictionary from each document's path to its attributes).
// Attributes set to the null object are left out: the index clears them.
#include "foundation/values/Array.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/text/XMLCharacters.h"
#include "metadata/MDImporter.h"
#include "metadata/PlugIn.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const programName = "qv-mdimport";

void usage() {
    std::fprintf(stderr, "usage: %s [--importer BUNDLE] PATH...\n", programName);
}

// Beside the program in the application folder: bin/../Library/Metadata.
std::string defaultImporterPath() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    const std::string program(buffer.data(), static_cast<std::size_t>(n));
    return ns::path::appendingComponent(ns::path::deletingLastComponent(ns::path::deletingLastComponent(program)),
                                        "Library/Metadata/QuiveraImporter.mdimporter");
}

// The first content type the bundle claims; the importer is called for that type.
ns::Ref<ns::String> claimedContentType(const ns::PlugIn* plugIn) {
    const auto* types = ns::dynamicCast<ns::Array>(plugIn->infoDictionary()->objectForKey("CFBundleDocumentTypes"));
    const auto* first = types ? ns::dynamicCast<ns::Dictionary>(types->firstObject()) : nullptr;
    const auto* contentTypes = first ? ns::dynamicCast<ns::Array>(first->objectForKey("LSItemContentTypes")) : nullptr;
    auto* contentType = contentTypes ? ns::dynamicCast<ns::String>(contentTypes->firstObject()) : nullptr;
    return contentType ? ns::Ref<ns::String>(contentType) : ns::String::with("");
}

// An importer interface of the bundle, holding one reference, or NULL.
ns::MDImporterInterfaceStruct** createImporter(const ns::PlugIn* plugIn) {
    for (const ns::Ref<ns::UUID>& factory : plugIn->factoriesForPlugInType(ns::kMDImporterTypeID)) {
        auto** unknown = static_cast<ns::IUnknownVTbl**>(plugIn->instanceCreate(factory.get(), ns::kMDImporterTypeID));
        if (!unknown) continue;
        ns::LPVOID importer = nullptr;
        (*unknown)->QueryInterface(unknown, ns::kMDImporterInterfaceID, &importer);
        (*unknown)->Release(unknown);
        if (importer) return static_cast<ns::MDImporterInterfaceStruct**>(importer);
    }
    return nullptr;
}

// A value as the report can show it: text that XML cannot hold (control
// characters, invalid UTF-8) gets U+FFFD in place of each such character, so
// the loss is visible and the report stays well-formed.
ns::Ref<ns::Object> printable(ns::Object* value) {
    if (auto* text = ns::dynamicCast<ns::String>(value)) return ns::String::with(ns::replacingCharactersXMLCannotHold(text->string()));
    if (auto* array = ns::dynamicCast<ns::Array>(value)) {
        ns::Array::Storage items;
        for (const auto& item : *array) items.push_back(printable(item.get()));
        return ns::make<ns::Array>(std::move(items));
    }
    if (auto* dictionary = ns::dynamicCast<ns::Dictionary>(value)) {
        auto copy = ns::make<ns::MutableDictionary>();
        for (const auto& [key, item] : *dictionary) copy->setObjectForKey(printable(item.get()), printable(key.get()));
        return copy;
    }
    return value;
}

// The attributes to print: those set to the null object are left out, and the
// rest made printable. The importer's values come from a property-list file,
// whose reader has already bounded how far shared values expand.
ns::Ref<ns::Dictionary> reportedAttributes(const ns::Dictionary* attributes) {
    auto kept = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : *attributes)
        if (!ns::dynamicCast<ns::Null>(value.get())) kept->setObjectForKey(printable(value.get()), printable(key.get()));
    return kept;
}

int run(const std::string& importerPath, const std::vector<std::string>& documents) {
    ns::Ref<ns::PlugIn> plugIn = ns::PlugIn::withBundlePath(importerPath);
    ns::MDImporterInterfaceStruct** importer = createImporter(plugIn.get());
    if (!importer) {
        std::fprintf(stderr, "%s: the bundle %s makes no metadata importer\n", programName, importerPath.c_str());
        return 2;
    }
    const ns::Ref<ns::String> contentType = claimedContentType(plugIn.get());

    bool allImported = true;
    auto results = ns::make<ns::MutableDictionary>();
    for (const std::string& document : documents) {
        // An empty path would name the working folder's Info.plist.
        if (document.empty()) {
            std::fprintf(stderr, "%s: an empty path names no package\n", programName);
            allImported = false;
            continue;
        }
        auto attributes = ns::make<ns::MutableDictionary>();
        const ns::Ref<ns::String> path = ns::String::with(document);
        if (!(*importer)->ImporterImportData(importer, attributes.get(), contentType.get(), path.get())) {
            std::fprintf(stderr, "%s: %s: not imported: the package has no readable Info.plist dictionary\n",
                         programName, ns::replacingCharactersXMLCannotHold(document).c_str());
            allImported = false;
            continue;
        }
        results->setObjectForKey(reportedAttributes(attributes.get()).get(), printable(path.get()).get());
    }
    (*importer)->Release(importer);

    const ns::Ref<ns::Data> output =
        ns::PropertyListSerialization::dataWithPropertyList(results.get(), ns::PropertyListFormat::XML);
    std::fwrite(output->bytes(), 1, output->length(), stdout);
    return allImported ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string importerPath;
    std::vector<std::string> documents;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--importer" && i + 1 < argc) {
            importerPath = argv[++i];
        } else if (argument == "-h" || argument == "--help") {
            usage();
            return 0;
        } else {
            documents.push_back(argument);
        }
    }
    if (documents.empty()) {
        usage();
        return 2;
    }
    if (importerPath.empty()) importerPath = defaultImporterPath();
    try {
        return run(importerPath, documents);
    } catch (const ns::Exception& e) {
        std::fprintf(stderr, "%s: %s\n", programName, e.reason().c_str());
        return 2;
    }
}
