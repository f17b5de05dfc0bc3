/*
 * Holds a document's reference to a legacy EO model together with two settings, and handles
 * creating, archiving and restoring it. eomodel loads the model on first request, and the setters
 * for the settings register their own undo. Unarchiving runs in steps joined by morph_:
 * initWithCoder has decodeFlags read the archive, decodeFlags sets morph_ for older keyed
 * archives, and awakeAfterUsingCoder then swaps this object for one of the replacement class. The
 * framework question is shared between creation here and the later load.
 */
#include "ZNREOModelResource.h"

#include "ZNRKLTEOModelResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QVKFoundation/Object+KLTStructuredDescription.h"

#include "appkit/AlertPanels.h"
#include "foundation/archives/Coder.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <climits>

NS_DEFINE_CLASS(ZNREOModelResource)

void ZNREOModelResource::describeClass(ns::ClassBuilder<ZNREOModelResource>& b) {
    // encodeWithCoder writes the same number into keyed archives, and decodeFlags picks the layout
    // to read by it, so the two numbers have to change together.
    b.version(4);
    NS_METHODS(b, eomodel, adaptor, loadAdaptorForModelPath, loadFramework, setLoadFramework, runLoginPanel,
               setRunLoginPanel, frameworkLoaded, setFrameworkLoaded, frameworkLoadAttempted)
        .method("loadAttemptFailed", &ZNREOModelResource::modelLoadFailed)
        .method("_setFrameworkLoaded:", +[](ZNREOModelResource* self, bool flag) { self->frameworkLoaded_ = flag; })
        .method("_loadFrameworkIfRequired", &ZNREOModelResource::loadFrameworkIfRequired)
        .method("describeWithDictionary:", &ZNREOModelResource::describeWithDictionary)
        .method("_frameworkBySearchingDyldPathsForFrameworkName:",
                +[](const ZNREOModelResource*, std::string name) { return frameworkBySearchingDyldPaths(name); })
        // The framework's path and name go into the two strings given (either may be nil).
        .method("_getFrameworkPath:andName:forResourcePath:",
                +[](const ZNREOModelResource*, ns::MutableString* pathOut, ns::MutableString* nameOut, std::string path) {
                    std::string frameworkPath, frameworkName;
                    frameworkPathAndName(path, &frameworkPath, &frameworkName);
                    // Both strings are written after the lookup, so a path without a framework
                    // raises and leaves them unchanged.
                    if (pathOut) pathOut->setString(frameworkPath);
                    if (nameOut) nameOut->setString(frameworkName);
                });
}

namespace {

std::string eoModelPluginText(const char* key, const char* fallback) {
    ns::Bundle* bundle = ns::Bundle::bundleForClass(ZNREOModelResource::classObject());
    return bundle ? bundle->localizedStringForKey(key, fallback) : fallback;
}

// The folder holding the model is "Resources" inside a ".framework".
bool eoModelLiesInFramework(const std::string& path) {
    // /L/A.framework/Resources/Shop.eomodeld passes.
    // /L/A.framework/Versions/A/Resources/Shop.eomodeld does not, because the folder above
    // Resources is then A and has no framework extension.
    std::string folder = ns::path::deletingLastComponent(path);
    return ns::path::lastPathComponent(folder) == "Resources" &&
           ns::path::pathExtension(ns::path::deletingLastComponent(folder)) == "framework";
}

} // namespace

ns::Ref<ZNREOModelResource> ZNREOModelResource::resource(std::string name, std::string path, bool isLocal) {
    auto made = ns::make<ZNREOModelResource>();
    made->initWithResourceNamePathIsLocal(std::move(name), std::move(path), isLocal);
    // Reads the path back from the new object, since the path parameter has been moved from.
    made->inFramework_ = !isLocal && eoModelLiesInFramework(made->resourcePath());
    if (made->inFramework_) {
        // Both flags are set before asking, so loadFrameworkIfRequired does not put the same
        // question again. An answer other than the two handled below leaves loadFramework_ at its
        // initial value.
        made->frameworkQuestionAnswered_ = true;
        made->frameworkQuestionAsked_ = true;
        int answer = made->askFrameworkQuestion();
        if (answer == ns::AlertDefaultReturn) made->loadFramework_ = false;
        else if (answer == ns::AlertAlternateReturn) made->loadFramework_ = true;
    }
    return made;
}

// The default button declines: callers load the framework on AlertAlternateReturn alone.
int ZNREOModelResource::askFrameworkQuestion() const {
    return ns::RunAlertPanel(
        eoModelPluginText("Load Framework", "Load Framework"),
        ns::format(eoModelPluginText("Load Framework Message",
                                     "The EOModel %@ is in a framework\nDo you want to load the framework?"),
                   name()),
        eoModelPluginText("Load Framework Default Button", "Don't Load"),
        eoModelPluginText("Load Framework Alt Button", "Load Framework"));
}

ns::Object* ZNREOModelResource::eomodel() {
    // The result can still be null after a failed load, so callers have to check it.
    if (!model_) load();
    return model_.get();
}

void ZNREOModelResource::setResourcePath(std::string path) {
    // The unload comes before the path changes, while the resource still carries the path its
    // model was loaded from. The adaptor is then looked up at the new path without loading the
    // model.
    unload();
    ZNRResource::setResourcePath(std::move(path));
    loadAdaptorForModelPath(resourcePath());
}

void ZNREOModelResource::setLoadFramework(bool flag) {
    // An unchanged value returns early, so it leaves no empty step in the undo list.
    if (flag == loadFramework_) return;
    bool previous = loadFramework_;
    loadFramework_ = flag;
    if (auto* undo = ns::dynamicCast<ns::UndoManager>(undoManager().get())) {
        // The undo action holds a reference, so the resource outlives its place in the document
        // for as long as it can be undone. Undoing goes through this setter again, which registers
        // the opposite change as the redo.
        ns::Ref<ZNREOModelResource> self(this);
        undo->registerUndoWithTarget(this, [self, previous] { self->setLoadFramework(previous); });
        undo->setActionName(ns::format("%@ %@ load framework", flag ? "set" : "clear", nameForUndo()));
    }
    // With a model already loaded, the load step that would bring in the framework is past, so it
    // happens now. Without one it waits for loadReferencedModel.
    if (flag && model_) loadFrameworkIfRequired();
}

void ZNREOModelResource::setRunLoginPanel(bool flag) {
    if (flag == runLoginPanel_) return;
    bool previous = runLoginPanel_;
    runLoginPanel_ = flag;
    if (auto* undo = ns::dynamicCast<ns::UndoManager>(undoManager().get())) {
        ns::Ref<ZNREOModelResource> self(this);
        // As in setLoadFramework, undoing calls the setter itself and so registers the redo.
        undo->registerUndoWithTarget(this, [self, previous] { self->setRunLoginPanel(previous); });
        undo->setActionName(ns::format("%@ %@ run Login Panel", flag ? "set" : "clear", nameForUndo()));
    }
}

void ZNREOModelResource::setFrameworkLoaded(bool flag) {
    // The one change accepted is from not loaded to loaded; clearing the flag, or setting it
    // twice, raises. unloadContents resets the field without coming through here.
    if (!flag || frameworkLoaded_) ns::raise(ns::NSInvalidArgumentException, "You cannot unload a framework");
    frameworkLoaded_ = true;
}

// Text goes to the owning document when there is one, else to the log, so loading can report
// before the resource has a document.
void ZNREOModelResource::message(const std::string& text) const {
    if (auto* owner = ns::dynamicCast<ZNRDocument>(document()))
        owner->documentMessage(text);
    else
        ns::Log("%@", text);
}

void ZNREOModelResource::describeWithDictionary(ns::MutableDictionary* dictionary) const {
    auto yesNo = [](bool flag) { return ns::String::with(flag ? "Yes" : "No"); };
    KLTDescribeObjectWithDictionary(this, dictionary);
    dictionary->setObjectForKey(ns::String::with(name()), "name");
    dictionary->setObjectForKey(ns::String::with(resourcePath()), "path");
    dictionary->setObjectForKey(yesNo(isLocal()), "isLocal");
    // The path is empty until a load resolves it and again after unloadContents, and the
    // placeholder then stands in for it.
    dictionary->setObjectForKey(ns::String::with(resolvedModelPath_.empty() ? "<nil>    " : resolvedModelPath_),
                                "resolvedModelPath");
    dictionary->setObjectForKey(yesNo(loadFramework_), "loadFramework");
    dictionary->setObjectForKey(yesNo(frameworkLoaded_), "frameworkLoaded");
    dictionary->setObjectForKey(yesNo(frameworkLoadAttempted_), "frameworkLoadAttempted");
}

void ZNREOModelResource::encodeWithCoder(ns::Coder* coder) const {
    ZNRResource::encodeWithCoder(coder);
    if (coder->allowsKeyedCoding()) {
        // decodeFlags reads the two settings only when this marker is present.
        coder->encodeBool(true, "ZNREOModelResource");
        coder->encodeInt(4, "ZNREOModelResource.version");
        coder->encodeBool(loadFramework_, "ZNR.loadFramework");
        coder->encodeBool(runLoginPanel_, "ZNR.runLoginPanel");
    } else {
        // Unkeyed values have no names, so their order is the format: login first, then framework,
        // as decodeFlags reads them for version 3 and later.
        char login = runLoginPanel_ ? 1 : 0, framework = loadFramework_ ? 1 : 0;
        coder->encodeValueOfObjCType("c", &login);
        coder->encodeValueOfObjCType("c", &framework);
    }
}

ns::Ref<ns::Object> ZNREOModelResource::initWithCoder(ns::Coder* coder) {
    // Outside the try block, so an exception from the base class's decoding goes on to the caller.
    ZNRResource::initWithCoder(coder);
    // A damaged entry makes the resource fail to load; the document still opens.
    try {
        decodeFlags(coder);
    } catch (const ns::Exception& e) {
        // With this set, loadContents returns false without touching any file. Clearing morph_
        // keeps awakeAfterUsingCoder from replacing the object and losing the recorded outcome.
        modelLoadFailed_ = true;
        morph_ = false;
        recordLoadOutcome(false, ns::format("The EO Model \xE2\x80\x9C%@\xE2\x80\x9D is damaged in this document (%@).",
                                            name(), e.reason()));
        return ns::Ref<ns::Object>(this);
    }
    // An object about to be replaced is left alone: its path passes to the replacement as
    // archived, and setResourcePath does no adaptor lookup for it.
    if (!morph_) substituteLibraryFolder();
    return ns::Ref<ns::Object>(this);
}

void ZNREOModelResource::decodeFlags(ns::Coder* coder) {
    const bool keyed = coder->allowsKeyedCoding();
    int stored = -1;
    // A keyed archive with neither a version nor a loadFramework entry keeps this 1 and so is
    // replaced; one with loadFramework but no version counts as 4.
    int version = 1;
    if (keyed) {
        if (coder->containsValueForKey("ZNREOModelResource.version")) {
            stored = coder->decodeIntForKey("ZNREOModelResource.version");
            version = stored;
        } else if (coder->containsValueForKey("ZNR.loadFramework")) {
            version = 4;
        }
    } else {
        version = coder->versionForClassName("ZNREOModelResource");
    }
    if (ns::UserDefaults::standardUserDefaults()->boolForKey("ZNREOModelResourceArchiveDebug"))
        ns::Log("%p %@ %@ keyed = %d version = %d .version = %d", static_cast<const void*>(this), isa()->name(),
                "initWithCoder:", keyed ? 1 : 0, version, stored);
    // Returns before the settings are read, as the replacement object is not given them.
    if (keyed && version <= 3) {
        morph_ = true;
        return;
    }
    if (keyed) {
        if (coder->containsValueForKey("ZNREOModelResource")) {
            // A missing entry leaves the field at its initial value.
            if (coder->containsValueForKey("ZNR.loadFramework"))
                loadFramework_ = coder->decodeBoolForKey("ZNR.loadFramework");
            if (coder->containsValueForKey("ZNR.runLoginPanel"))
                runLoginPanel_ = coder->decodeBoolForKey("ZNR.runLoginPanel");
        }
        return;
    }
    // INT_MAX becomes version 0, for which no bytes are read and both settings end up false.
    if (version == INT_MAX) version = 0;
    char login = 0, framework = 0;
    // Reading must consume exactly what was written, or the values that follow in the stream
    // shift: two bytes from version 3 on, one for version 2, none before that.
    if (version >= 3) {
        coder->decodeValueOfObjCType("c", &login);
        coder->decodeValueOfObjCType("c", &framework);
    } else if (version == 2) {
        coder->decodeValueOfObjCType("c", &framework);
    }
    runLoginPanel_ = login != 0;
    loadFramework_ = framework != 0;
}

void ZNREOModelResource::substituteLibraryFolder() {
    static constexpr std::string_view prefix = "O:/HXLibrary";
    if (!resourcePath().starts_with(prefix)) return;
    auto setting = ns::UserDefaults::standardUserDefaults()->objectForKey("ZNRSubstituteHXLibrary");
    std::string folder = "/Network/Library/";
    if (setting) {
        auto* text = ns::dynamicCast<ns::String>(setting.get());
        // A setting that is not a string leaves the path as archived, as do an empty one and
        // "<None>" below.
        if (!text) return;
        folder = text->string();
    }
    if (folder.empty() || folder == "<None>") return;
    // The prefix is 12 characters long, so with the folder /Vol/Lib the path
    // O:/HXLibrary/Models/Shop.eomodeld becomes /Vol/Lib/Models/Shop.eomodeld. No separator is
    // added between the two parts.
    setResourcePath(folder + resourcePath().substr(prefix.size()));
}

// The coder calls this after initWithCoder and uses the returned object in place of the decoded
// one.
ns::Ref<ns::Object> ZNREOModelResource::awakeAfterUsingCoder(ns::Coder* coder) {
    if (!morph_) return ZNRResource::awakeAfterUsingCoder(coder);
    ns::Class* replacement = ns::Class::named("ZNRKLTEOModelResource");
    auto made = replacement ? ns::dynamicCast<ZNRResource>(replacement->createInstance()) : nullptr;
    // If the class is not registered or is not a ZNRResource, the legacy object stays in the
    // document.
    if (!made) return ZNRResource::awakeAfterUsingCoder(coder);
    made->initWithResourceNamePathIsLocal(name(), resourcePath(), isLocal());
    // Name, path, local flag and document are what carries over to the replacement.
    made->setDocument(document());
    return made;
}
