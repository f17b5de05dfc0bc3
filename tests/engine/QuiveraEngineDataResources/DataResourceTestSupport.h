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

#include "support/EnginePluginDocuments.h"
#include "support/ScratchFolder.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
