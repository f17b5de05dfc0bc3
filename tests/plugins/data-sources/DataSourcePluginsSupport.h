#pragma once
// The data-source plug-ins loaded as the application loads them, new
// documents that accept their resources, and calls by name into the
// plug-ins' classes (the test links none of them).
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/resources/ZNRResource.h"

#include "QVKDataModeling/KLTModel.h"

#include "appkit/SelectorCall.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"

#include "support/EnginePluginDocuments.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// A message by name; the arguments are boxed as the method tables unbox them.
inline ns::Ref<ns::Object> sendByName(ns::Object* receiver, const char* selector,
                                      std::initializer_list<ns::Object*> arguments = {}) {
    ns::Ref<ns::Object> answer;
    EXPECT_TRUE(ns::sendWithArguments(receiver, ns::SEL(selector), arguments, &answer)) << selector;
    return answer;
}

// A new resource of the named class, as its class object makes one.
inline ns::Ref<ZNRResource> newPluginResource(const char* className, const std::string& name, const std::string& path,
                                              bool isLocal) {
    ns::Class* cls = ns::Class::named(className);
    if (!cls) return nullptr;
    auto resource = ns::dynamicCast<ZNRResource>(cls->createInstance());
    resource->initWithResourceNamePathIsLocal(name, path, isLocal);
    return resource;
}

// The master group of `document` of the class its resource kind names, over `entity`.
inline ZNRBaseReportGroup* addPluginMasterGroup(ZNRDocument* document, ZNRResource::Meta* kind,
                                                const std::string& entity) {
    ns::Class* cls = ns::Class::named(kind->reportGroupClassName());
    if (!cls) return nullptr;
    auto group = ns::dynamicCast<ZNRBaseReportGroup>(cls->createInstance());
    group->setName(entity + "s");
    group->setEntityName(entity);
    ZNRDocumentAddReportGroup(document, group.get());
    ZNRDocumentSetMasterEntityName(document, entity);
    return ZNRDocumentMasterReportGroup(document);
}

inline std::string rentalsModelPath() {
    return std::string(std::getenv("QUIVERA_SOURCE_DIR")) + "/tests/fixtures/eomodel/Rentals.eomodeld";
}
