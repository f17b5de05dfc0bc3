#pragma once
// The data resource plug-ins loaded as the application loads them, new
// documents that accept their resources, and report runs read as text.
#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngineDataResources/ZNRDataResourceReportGroup.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "QVKDataModeling/KLTModel.h"

#include "foundation/files/Bundle.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/values/Dictionary.h"

#include "support/ScratchFolder.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Loads the engine plug-in bundle (once; a module stays loaded) and signs its
// principal class up for new documents, as the application's start does. The
// test environment loads both bundles before the first test, because what a
// library adds to other classes' tables while a test runs is taken back after
// it (the address book's keys on its people among them).
inline void loadEnginePlugin(const std::string& bundlePath) {
    ns::Bundle* bundle = ns::Bundle::bundleWithPath(bundlePath);
    ASSERT_NE(bundle, nullptr) << bundlePath;
    std::string error;
    ASSERT_TRUE(bundle->load(&error)) << error;
    ASSERT_NE(bundle->principalClass(), nullptr);
    ZNRPlugin::addPluginClass(bundle->principalClass());
}

// A new document, made as the application makes one, so plug-ins offer their resources.
inline ZNRDocument* newDocument() {
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(false);
    return controller->openUntitledDocumentOfType("", false);
}

inline ZNRResource::Meta* resourceKind(const char* className) {
    return ns::metaclassCast<ZNRResource>(ns::Class::named(className));
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The document's master group for its data resource of `kind`, made by the
// name the kind gives, over `entity`, sorted by `sortKey`.
inline ZNRBaseReportGroup* addMasterGroup(ZNRDocument* document, ZNRResource::Meta* kind, const std::string& entity,
                                          const std::string& sortKey) {
    ns::Class* cls = ns::Class::named(kind->reportGroupClassName());
    if (!cls) return nullptr;
    auto group = ns::dynamicCast<ZNRBaseReportGroup>(cls->createInstance());
    if (!group) return nullptr;
    group->setName(entity + "s");
    group->setEntityName(entity);
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey(sortKey, "compareAscending:").get());
    ZNRDocumentAddReportGroup(document, group.get());
    ZNRDocumentSetMasterEntityName(document, entity);
    return ZNRDocumentMasterReportGroup(document);
}

// One line per page set of the document's merge: the keys' texts, joined by " | ".
inline std::string mergedText(ZNRDocument* document, const std::string& entity, const std::vector<std::string>& keys) {
    std::ostringstream out;
    auto run = ZNRDocumentMergeRunWithParameters(document, ZNRMergePrintParameters::parameters().get());
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto token = ZNRMergeToken::mergeToken(entity, keys[i], ZNRValueClassNameString);
            out << (i ? " | " : "") << set.stringForMergeToken(token.get());
        }
        out << "\n";
        return true;
    });
    return out.str();
}

// Every attribute and relationship the kind's model names is a key its records answer.
inline void expectRecordsAnswerTheModel(ZNRDataResource* resource, KLTModel* model) {
    for (const auto& entity : model->entities()) {
        auto records = resource->recordsForEntityName(entity->name());
        ASSERT_FALSE(records.empty()) << entity->name();
        for (const auto& property : entity->classProperties()) {
            EXPECT_NO_THROW(records.front()->valueForKey(property->name())) << entity->name() << "." << property->name();
            EXPECT_EQ(records.front()->isa()->name(), entity->entityClassName()) << entity->name();
        }
    }
}
