/*
 * Keeps a process-wide list of plug-in classes and lets each of them act on a document that is
 * about to initialise. Loading the engine's bundles, or adding a class directly, fills the list
 * and sets up a single notification observer. When the notification arrives, the observer walks
 * the list and calls each class's documentWillInitialize, which by default makes the document
 * accept that class's resource classes. A process reset empties both the list and the observer.
 */
#include "QuiveraEngine/plugins/ZNRPlugin.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/values/Array.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRPlugin)

using namespace ns;

void ZNRPlugin::describeClass(ClassBuilder<ZNRPlugin>& b) {
    b.classMethod("resourceClasses", &Meta::resourceClassesArray)
        .classMethod("documentWillInitialize:", &Meta::documentWillInitializeNotification)
        .classMethod("documentDidInitialize:", &Meta::documentDidInitializeNotification);
}

void ZNRPlugin::Meta::documentWillInitializeNotification(Notification* notification) const {
    if (auto* document = notification ? dynamicCast<ZNRDocument>(notification->object()) : nullptr)
        documentWillInitialize(document);
}

Ref<Array> ZNRPlugin::Meta::resourceClassesArray() const {
    std::vector<Class*> classes = resourceClasses();
    return Array::with(std::vector<Ref<Class>>(classes.begin(), classes.end()));
}

namespace {

// A function-local static is built on first use, so registration does not depend on the order in
// which other static objects are initialised.
std::vector<Class*>& registered() {
    static std::vector<Class*> classes;
    return classes;
}

// One observer for the process: it hands each new document to every plug-in class.
Ref<Object>& observer() {
    static Ref<Object> object;
    return object;
}

// The flag exists for its initialiser, which runs once and signs up the reset. Both parts go
// together: with the observer left set, observeDocuments would return early on the next
// registration.
[[maybe_unused]] const bool pluginResetRegistered = [] {
    addProcessReset([] {
        registered().clear();
        observer() = nullptr;
    });
    return true;
}();

void observeDocuments() {
    if (observer()) return;
    // The array is never filled; it serves only as an object to register under and as the mark
    // that observing has begun.
    observer() = Ref<Object>(make<MutableArray>().get());
    NotificationCenter::defaultCenter()->addObserver(
        observer().get(), ZNRDocumentWillInitializeNotification, nullptr, [](Notification* notification) {
            auto* document = dynamicCast<ZNRDocument>(notification->object());
            if (!document) return;
            // The list is read when the notification arrives, so classes added after the observer
            // was set up are told too.
            for (Class* cls : registered()) metaclassCast<ZNRPlugin>(cls)->documentWillInitialize(document);
        });
}

} // namespace

void ZNRPlugin::Meta::documentWillInitialize(ZNRDocument* document) const {
    for (Class* cls : resourceClasses()) document->acceptResourcesOfClass(cls);
}

void ZNRPlugin::addPluginClass(Class* pluginClass) {
    if (!metaclassCast<ZNRPlugin>(pluginClass)) return;
    // A class added twice is kept once, so it is told once per document.
    if (std::find(registered().begin(), registered().end(), pluginClass) == registered().end())
        registered().push_back(pluginClass);
    observeDocuments();
}

const std::vector<Class*>& ZNRPlugin::pluginClasses() {
    return registered();
}

std::vector<Ref<Bundle>> ZNRPlugin::loadEnginePlugins() {
    auto* framework = metaclassCast<QuiveraEngineFramework>(QuiveraEngineFramework::classObject());
    std::vector<Ref<Bundle>> bundles = framework->loadFrameworkExtensionsOfType(framework->bundleTypeExtension());
    for (const auto& bundle : bundles)
        if (Class* cls = bundle->principalClass()) addPluginClass(cls);
    return bundles;
}
