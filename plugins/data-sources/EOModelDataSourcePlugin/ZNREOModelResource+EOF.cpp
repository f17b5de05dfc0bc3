// The legacy resource's reading through the database-access framework, which
// is found by class name only: its model, model group and adaptor classes,
// and the framework bundle a model may lie in.
#include "ZNREOModelResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QVKFoundation/Bundle+KLTBundleAdditions.h"
#include "QVKFoundation/KLTStringAdditions.h"

#include "appkit/AlertPanels.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/ProcessInfo.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

namespace {

// Sends by selector name, so the framework's classes need not be known at build time. A null
// receiver, or one that does not answer the selector, gives null, so calls can run on through a
// missing class or group and be checked once at the end. A null argument sends the selector
// without one.
ns::Ref<ns::Object> eofSend(ns::Object* receiver, const char* selector, ns::Object* argument = nullptr) {
    if (!receiver || !receiver->respondsToSelector(ns::SEL(selector))) return nullptr;
    return argument ? receiver->performSelector(ns::SEL(selector), argument) : receiver->performSelector(ns::SEL(selector));
}

std::string eofText(ns::Object* object) {
    auto* text = ns::dynamicCast<ns::String>(object);
    return text ? text->string() : std::string();
}

} // namespace

bool ZNREOModelResource::loadContents(std::string*) {
    ns::Class* modelClass = ns::Class::named("EOModel");
    // A loaded model or a recorded failure settles the answer, so later calls neither retry nor
    // raise again.
    if (model_ || modelLoadFailed_) return model_ != nullptr;
    if (!modelClass) {
        modelLoadFailed_ = true;
        ns::raise(ns::NSInternalInconsistencyException,
                  "Attempt to load EOModel resource %@ when not linked against EOAccess", description());
    }
    // This is a starting value; loadFrameworkIfRequired may point it into another copy of the
    // framework.
    resolvedModelPath_ = KLTStringByResolvingFilePath(resourcePath());
    if (isLocal()) {
        auto* owner = ns::dynamicCast<ZNRDocument>(document());
        if (!owner) {
            modelLoadFailed_ = true;
            ns::raise(ns::NSInternalInconsistencyException,
                      "Attempt to load local EOModel resource %@ with no document", description());
        }
        try {
            std::string copy = owner->pathForResource(this);
            loadAdaptorForModelPath(copy);
            ns::Ref<ns::Object> group = eofSend(ns::Class::named("EOModelGroup"), "defaultGroup");
            // The model group is asked first, by the resolved path, so a model it already holds is
            // reused. A new one is read from the path the document gives for its own copy.
            model_ = eofSend(group.get(), "modelWithPath:", ns::String::with(resolvedModelPath_).get());
            if (model_) {
                message(ns::format("Found an existing local model %@", resolvedModelPath_));
            } else {
                message(ns::format("Make a local model %@", copy));
                model_ = eofSend(modelClass->createInstance().get(), "initWithContentsOfFile:",
                                 ns::String::with(copy).get());
            }
        } catch (const ns::Exception&) {
            // Recorded before the exception goes on, so the next call returns false at the top and
            // does not read the file again.
            modelLoadFailed_ = true;
            throw;
        }
    } else {
        loadReferencedModel(modelClass);
    }
    // A null model without an exception counts as a failure as well.
    if (!model_) modelLoadFailed_ = true;
    return model_ != nullptr;
}

void ZNREOModelResource::loadReferencedModel(ns::Class* modelClass) {
    // Has to come first: it may change resolvedModelPath_, which the adaptor lookup, the model's
    // name and the file read below depend on.
    loadFrameworkIfRequired();
    loadAdaptorForModelPath(resolvedModelPath_);
    ns::Ref<ns::Object> group = eofSend(ns::Class::named("EOModelGroup"), "defaultGroup");
    // This loop only reports the models the group knows; the choice is made after it.
    if (auto names = ns::dynamicCast<ns::Array>(eofSend(group.get(), "modelNames"))) {
        for (std::size_t i = names->count(); i-- > 0;) {
            ns::Ref<ns::Object> known = eofSend(group.get(), "modelNamed:", names->objectAtIndex(i));
            message(ns::format("%@ (%@)", eofText(names->objectAtIndex(i)), eofText(eofSend(known.get(), "path").get())));
        }
    }
    // /Models/Shop.eomodeld asks for Shop. The match is by name alone, so a model of that name
    // from another folder is taken, and the message shows its path.
    std::string modelName = ns::path::deletingExtension(ns::path::lastPathComponent(resolvedModelPath_));
    model_ = eofSend(group.get(), "modelNamed:", ns::String::with(modelName).get());
    if (model_) {
        message(ns::format("Found an existing external model %@", eofText(eofSend(model_.get(), "path").get())));
        return;
    }
    message(ns::format("Make an external model %@", resolvedModelPath_));
    try {
        model_ = eofSend(modelClass->createInstance().get(), "initWithContentsOfFile:",
                         ns::String::with(resolvedModelPath_).get());
    } catch (const ns::Exception& e) {
        modelLoadFailed_ = true;
        ns::RunCriticalAlertPanel("Load", ns::format("Failed to load EOModel\n%@", e.reason()), "OK");
        // A blank model takes the place of the unreadable one, so loadContents returns true in
        // this case although modelLoadFailed_ is set.
        model_ = modelClass->createInstance();
        eofSend(model_.get(), "init");
    }
}

void ZNREOModelResource::unloadContents() {
    if (!model_) return;
    model_ = nullptr;
    modelLoadFailed_ = false;
    resolvedModelPath_.clear();
    adaptor_ = nullptr;
    frameworkLoaded_ = false;
    // Clearing this lets the next load look for the framework afresh. loadFramework_ and the two
    // question flags are kept, so the user is not asked a second time, and no bundle is unloaded
    // here.
    frameworkLoadAttempted_ = false;
}

// Finds the adaptor through the adaptorName entry of the property list in the model folder. Each
// early return reports a message and leaves adaptor_ as it was, and loading the model goes on
// without it.
void ZNREOModelResource::loadAdaptorForModelPath(const std::string& modelPath) {
    auto index = ns::dynamicCast<ns::Dictionary>(
        ns::propertyListWithContentsOfFile(ns::path::appendingComponent(modelPath, "index.eomodeld")));
    if (!index) {
        message(ns::format("Can't find index.eomodeld in %@", modelPath));
        return;
    }
    std::string adaptorName = eofText(index->objectForKey("adaptorName"));
    if (adaptorName.empty()) {
        message("No EOF adaptor name");
        return;
    }
    ns::Class* adaptorClass = ns::Class::named("EOAdaptor");
    if (!adaptorClass) {
        message(ns::format("Can't get the EOF adaptor named %@ - EOAdaptor is not linked in", adaptorName));
        return;
    }
    message(ns::format("Get the EOF adaptor named %@", adaptorName));
    adaptor_ = eofSend(adaptorClass, "adaptorWithName:", ns::String::with(adaptorName).get());
}

void ZNREOModelResource::frameworkPathAndName(const std::string& resourcePath, std::string* frameworkPath,
                                              std::string* name) {
    std::vector<std::string> parts = ns::path::components(resourcePath);
    // Searching from the end picks the innermost framework:
    // /A.framework/Frameworks/B.framework/Resources/Shop.eomodeld gives the path
    // /A.framework/Frameworks/B.framework and the name B.framework, extension included. Both
    // output pointers must be valid.
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (ns::path::pathExtension(parts[i]) != "framework") continue;
        std::string path;
        for (std::size_t j = 0; j <= i; ++j) path = j == 0 ? parts[0] : ns::path::appendingComponent(path, parts[j]);
        *frameworkPath = path;
        *name = parts[i];
        return;
    }
    ns::raise(ns::NSInternalInconsistencyException, "Can't determine the framework in '%@'", resourcePath);
}

ns::Bundle* ZNREOModelResource::frameworkBySearchingDyldPaths(const std::string& frameworkName) {
    if (ns::UserDefaults::standardUserDefaults()->boolForKey("ZNRDontUseDYLDPathsForEOModelFramework")) return nullptr;
    // The order is the precedence: the first folder that yields a bundle of this name ends the
    // search.
    for (const char* variable : {"DYLD_FRAMEWORK_PATH", "DYLD_LIBRARY_PATH", "DYLD_FALLBACK_FRAMEWORK_PATH",
                                 "DYLD_FALLBACK_LIBRARY_PATH"}) {
        std::optional<std::string> value = ns::ProcessInfo::processInfo()->environmentVariable(variable);
        if (!value) continue;
        std::size_t start = 0;
        // With "/a::/b" the pieces are "/a", an empty one that is skipped, and "/b"; start then
        // becomes 7, past the size of 6, and the loop ends.
        while (start <= value->size()) {
            std::size_t end = value->find(':', start);
            if (end == std::string::npos) end = value->size();
            std::string folder = value->substr(start, end - start);
            if (!folder.empty())
                if (ns::Bundle* found = ns::Bundle::bundleWithPath(ns::path::appendingComponent(folder, frameworkName)))
                    return found;
            start = end + 1;
        }
    }
    return nullptr;
}

void ZNREOModelResource::loadFrameworkIfRequired() {
    if (!loadFramework_ || frameworkLoadAttempted_) return;
    std::string frameworkPath, frameworkName;
    frameworkPathAndName(resourcePath(), &frameworkPath, &frameworkName);
    // Set after the path lookup, which can raise, and before the other exits below, so one attempt
    // is made however it ends, until unloadContents clears the flag.
    frameworkLoadAttempted_ = true;
    std::string modelComponent = ns::path::lastPathComponent(resourcePath());
    // For Shop.eomodeld and a bundle at /b/B.framework this gives
    // /b/B.framework/Resources/Shop.eomodeld.
    auto alternativePath = [&](ns::Bundle* bundle) {
        return ns::path::appendingComponent(ns::path::appendingComponent(bundle->bundlePath(), "Resources"),
                                            modelComponent);
    };
    // A framework already in the process wins over the copy on the resource's path, so the model
    // is read from the same copy as the running code.
    if (ns::Bundle* loaded = KLTLoadedFrameworkWithName(frameworkName)) {
        message(ns::format("Already loaded framework %@", loaded->bundlePath()));
        resolvedModelPath_ = alternativePath(loaded);
        message(ns::format("Using alternative model path %@", resolvedModelPath_));
        return;
    }
    ns::Bundle* bundle = frameworkBySearchingDyldPaths(frameworkName);
    if (bundle) {
        resolvedModelPath_ = alternativePath(bundle);
        message(ns::format("Using alternative model path from DYLD environment %@", resolvedModelPath_));
    } else {
        // The framework on the resource's own path is the last choice, and resolvedModelPath_ then
        // stays unchanged.
        bundle = ns::Bundle::bundleWithPath(frameworkPath);
    }
    if (!bundle) {
        message(ns::format("Failed to locate bundle for framework %@", frameworkPath));
        return;
    }
    message(ns::format("Loading %@", bundle->bundlePath()));
    if (bundle->isLoaded()) {
        message(ns::format("Bundle for framework %@ already loaded", frameworkPath));
        return;
    }
    // A flag read from a document loads no code before the user agrees.
    if (!frameworkQuestionAnswered_ && !frameworkQuestionAsked_) {
        // Set before the panel appears, so the question is put at most once per resource.
        // frameworkQuestionAnswered_ covers resources whose user was already asked in resource().
        frameworkQuestionAsked_ = true;
        if (askFrameworkQuestion() != ns::AlertAlternateReturn) {
            // Written directly and not through setLoadFramework, so a refusal registers no undo.
            loadFramework_ = false;
            return;
        }
    }
    if (!loadFramework_) return;
    if (bundle->load()) frameworkLoaded_ = true;
    else message(ns::format("Failed to load bundle for framework %@", frameworkPath));
}
