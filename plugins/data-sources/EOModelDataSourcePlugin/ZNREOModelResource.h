#pragma once
// The database-model resource of older documents, which read their model
// through a database-access framework found by class name ("EOModel",
// "EOModelGroup", "EOAdaptor") and never linked. An archive of an early
// version turns into the model reader's resource as it is read; later ones
// stay themselves and load through that framework when it is present, and
// otherwise fail clearly. New documents never make one.
#include "QuiveraEngine/resources/ZNRResource.h"

namespace ns {
class Bundle;
class MutableDictionary;
} // namespace ns

class NS_EXPORT ZNREOModelResource : public ZNRResource {
    NS_OBJECT(ZNREOModelResource, ZNRResource)
    struct Meta : ZNRResource::Meta {
        std::string displayName() const override { return "EO Model"; }
        std::string resourceTypeKey() const override { return "ZNRDocumentResourceEOModelsKey"; }
        std::string reportGroupClassName() const override { return "ZNRReportGroup"; }
        bool allowsMultiple() const override { return false; }
        std::vector<std::string> resourceFileTypes() const override { return {"eomodeld"}; }
        std::string resourceEditorClassName() const override { return "QVEOModelResourceEditor"; }
    };
    static void describeClass(ns::ClassBuilder<ZNREOModelResource>& b);

    // A new resource; for a referenced model inside a framework the user is
    // asked whether to load that framework.
    static ns::Ref<ZNREOModelResource> resource(std::string name, std::string path, bool isLocal);

    // The framework's model, loading first when none is held.
    ns::Object* eomodel();
    ns::Object* adaptor() const { return adaptor_.get(); }
    const std::string& resolvedModelPath() const { return resolvedModelPath_; }
    bool modelLoadFailed() const { return modelLoadFailed_; }

    void setResourcePath(std::string path) override;
    // Reads the adaptor name of the model folder's index and asks the
    // framework for that adaptor; problems become document messages.
    void loadAdaptorForModelPath(const std::string& modelPath);

    bool loadFramework() const { return loadFramework_; }
    bool runLoginPanel() const { return runLoginPanel_; }
    // Undoable; the document's undo manager names the change.
    void setLoadFramework(bool flag);
    void setRunLoginPanel(bool flag);
    bool frameworkLoaded() const { return frameworkLoaded_; }
    // Only the change from NO to YES is accepted (NSInvalidArgumentException otherwise).
    void setFrameworkLoaded(bool flag);
    bool frameworkLoadAttempted() const { return frameworkLoadAttempted_; }

    // The framework holding the model: the path up to the last ".framework"
    // component and that component (raises when there is none).
    static void frameworkPathAndName(const std::string& resourcePath, std::string* frameworkPath, std::string* name);
    // The first bundle named `frameworkName` in the dynamic linker's search
    // folders (the four variables, in order), or nil.
    static ns::Bundle* frameworkBySearchingDyldPaths(const std::string& frameworkName);
    void loadFrameworkIfRequired();

    void describeWithDictionary(ns::MutableDictionary* dictionary) const;
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<Object> initWithCoder(ns::Coder* coder) override;
    // An early archive's resource answers the model reader's resource in its place.
    ns::Ref<Object> awakeAfterUsingCoder(ns::Coder* coder) override;

protected:
    ZNREOModelResource() = default;
    bool loadContents(std::string* error) override;
    void unloadContents() override;

private:
    void message(const std::string& text) const;
    void decodeFlags(ns::Coder* coder);
    void substituteLibraryFolder();
    void loadReferencedModel(ns::Class* modelClass);
    // The load-framework alert: AlertDefaultReturn (don't load), AlertAlternateReturn (load) or another code.
    int askFrameworkQuestion() const;

    ns::Ref<ns::Object> model_;
    ns::Ref<ns::Object> adaptor_;
    std::string resolvedModelPath_;
    bool runLoginPanel_ = false;
    bool inFramework_ = false;
    bool loadFramework_ = false;
    bool frameworkLoaded_ = false;
    bool frameworkLoadAttempted_ = false;
    bool modelLoadFailed_ = false;
    bool morph_ = false;
    // The user answered the framework question for this object (else the
    // flag came from the document and is confirmed before any code loads).
    bool frameworkQuestionAnswered_ = false;
    bool frameworkQuestionAsked_ = false;
};
