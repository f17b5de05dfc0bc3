#pragma once
// Engine plug-ins loaded as the application loads them, and new documents
// that accept their resources: what the data resource and data source tests
// share.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/resources/ZNRResource.h"

#include "foundation/files/Bundle.h"

#include <string>

#include <gtest/gtest.h>

// Loads the engine plug-in bundle (once; a module stays loaded) and signs its
// principal class up for new documents, as the application's start does.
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
