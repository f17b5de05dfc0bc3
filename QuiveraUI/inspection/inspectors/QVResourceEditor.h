#pragma once
// The base of the resource inspector's editors, one per kind of engine
// resource: shows a resource's name, path, locality and load state, renames
// it with undo, and fills the inspector's gear pull-down with actions on it
// (add, modify, inspect), each enabled exactly when it can act. Subclasses
// name their resource class and display name, pick the resource to show on
// `revert`, and implement add, replace, update and remove.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorSubEditor.h"

#include "QuiveraEngine/resources/ZNRResource.h"
#include "foundation/runtime/Dispatch.h"
#include "appkit/Box.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/SavePanel.h"
#include "appkit/TextField.h"
#include "appkit/TextFieldCell.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"

#include "appkit/Command.h"
#include <string>
#include <vector>

class ZNRDocument;

// What a subclass overrides, sent through the table (foundation/runtime/
// Dispatch.h) where the base asks for it, so that an override entered by name
// (a plug-in's) is reached as surely as a C++ one.
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorDisplayName;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorResourceClassName;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorResource;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorRevert;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorAddSection;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorModifySection;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorInspectSection;
NS_EXPORT extern ns::DispatchedMessage QVResourceEditorOtherSection;

class NS_EXPORT QVResourceEditor : public QVInspectorSubEditor {
    NS_OBJECT(QVResourceEditor, QVInspectorSubEditor)
    struct Meta : QVInspectorSubEditor::Meta {
        // Deprecated: editors are listed by display name now; answers 999.
        virtual float displayOrder() const;
        // Ascending by the classes' display orders (-1, 0 or 1).
        int compareDisplayOrder(ns::Class* other) const;
    };
    static void describeClass(ns::ClassBuilder<QVResourceEditor>& b);
    template <class T> static void enterDispatchedOverrides(ns::ClassBuilder<T>& b) {
        NS_ENTER_OVERRIDE(b, QVResourceEditorDisplayName, displayName, );
        NS_ENTER_OVERRIDE(b, QVResourceEditorResourceClassName, resourceClassName, );
        NS_ENTER_OVERRIDE(b, QVResourceEditorResource, resource, );
        NS_ENTER_OVERRIDE(b, QVResourceEditorRevert, revert, );
        NS_ENTER_OVERRIDE(b, QVResourceEditorAddSection, rebuildActionPullDownAddSection, ns::PopUpButton*);
        NS_ENTER_OVERRIDE(b, QVResourceEditorModifySection, rebuildActionPullDownModifySection, ns::PopUpButton*);
        NS_ENTER_OVERRIDE(b, QVResourceEditorInspectSection, rebuildActionPullDownInspectSection, ns::PopUpButton*);
        NS_ENTER_OVERRIDE(b, QVResourceEditorOtherSection, rebuildActionPullDownOtherSection, ns::PopUpButton*);
    }
    ~QVResourceEditor() override;

    // The name in the inspector's pop-up; subclasses answer a localised one.
    virtual std::string displayName() const;
    int compareDisplayName(const QVResourceEditor* other) const;

    // The engine resource class's name; subclasses must answer it.
    virtual std::string resourceClassName() const;
    // Looked up once from `resourceClassName`; raises when it names no resource class.
    ZNRResource::Meta* resourceClass();

    ns::MenuItem* addPullDownItem(ns::PopUpButton* pullDown, const std::string& title, ns::SEL action);
    // The class's own nib when it brings one; else a view of the name, path
    // and states alone, so that an editor without a nib still shows them.
    std::string nibName() const override;
    void awakeFromNib() override;
    bool validateMenuItem(ns::MenuItem* item);

    // Refills the gear pull-down before it opens.
    void rebuildActionPullDown(ns::PopUpButton* pullDown);
    virtual void rebuildActionPullDownAddSection(ns::PopUpButton* pullDown);
    virtual void rebuildActionPullDownModifySection(ns::PopUpButton* pullDown);
    virtual void rebuildActionPullDownInspectSection(ns::PopUpButton* pullDown);
    virtual void rebuildActionPullDownOtherSection(ns::PopUpButton*) {}

    void setInspector(QVInspector* inspector) { inspector_ = inspector; }
    QVInspector* inspector() const { return inspector_.get(); }
    ZNRDocument* document() const;
    // Kept sorted by the resources' own comparison.
    void setResources(std::vector<ns::Ref<ZNRResource>> resources);
    const std::vector<ns::Ref<ZNRResource>>& resources() const { return resources_; }
    virtual ZNRResource* resource() const { return resource_.get(); }
    void revertResource(ZNRResource* resource);
    void ok() override;
    // The application the workspace names for the resource's file; empty when none.
    virtual std::string applicationForResource(ZNRResource* resource) const;

    // The name field's action; subclasses may take over renaming.
    virtual void setResourceName(ns::Object* sender);
    virtual void addResource(ns::Object*) {}
    virtual void replaceResource(ns::Object*) {}
    virtual void updateResource(ns::Object*) {}
    virtual void removeResource(ns::Object*) {}
    void makeResourceLocal();
    void makeResourceReferenced();
    void changeResourceLocality(ns::Object* sender);
    void loadResource(ns::Object* sender);
    void openResource(ns::Object* sender);
    void locateResource(ns::Object* sender);
    void revealResource(ns::Object* sender);
    // The bytes Save As writes: the file the resource reads (subclasses whose
    // resources keep their bytes elsewhere answer those); nil when unreadable.
    virtual ns::Ref<ns::Data> resourceContents(ZNRResource* resource) const;
    // The file name Save As offers.
    std::string resourceFileName(ZNRResource* resource) const;
    // Writes the resource's bytes to `path` atomically; an alert sheet says when it cannot.
    bool saveResourceToFile(ZNRResource* resource, const std::string& path);
    void saveResourceAsSavePanelDidEnd(ns::SavePanel* panel, int returnCode, ns::Object* contextInfo);
    void saveResourceAs(ns::Object* sender);
    void forgetOriginalPath(ns::Object* sender);
    void makePathHomeRelative(ns::Object* sender);
    void makePathAbsolute(ns::Object* sender);

    // The validators, by action.
    bool validateAddResource(ns::MenuItem* item);
    bool validateUpdateResource(ns::MenuItem* item);
    bool validateReplaceResource(ns::MenuItem* item);
    bool validateRemoveResource(ns::MenuItem* item);
    bool validateLoadResource(ns::MenuItem* item);
    bool validateForgetOriginalPath(ns::MenuItem* item);
    bool validateMakePathHomeRelative(ns::MenuItem* item);
    bool validateChangeResourceLocality(ns::MenuItem* item);
    bool validateMakePathAbsolute(ns::MenuItem* item);
    bool validateLocateResource(ns::MenuItem* item);
    bool validateRevealResource(ns::MenuItem* item);
    bool validateSaveResourceAs(ns::MenuItem* item);
    bool validateOpenResource(ns::MenuItem* item);

    // Nib outlets.
    NS_OUTLET(ns::TextField, nameField, setNameField)
    NS_OUTLET(ns::TextField, pathField, setPathField)
    NS_OUTLET(ns::Box, pathBox, setPathBox)
    NS_OUTLET(ns::TextFieldCell, statusLinkedField, setStatusLinkedField)
    NS_OUTLET(ns::TextFieldCell, statusLoadedField, setStatusLoadedField)

protected:
    QVResourceEditor() = default;
    // Puts a resource of the file at `path` in `replaced`'s place as one undo
    // step: a kind the document holds at most one of is swapped, not offered
    // beside the one it holds (which the document would refuse); other kinds
    // get the new resource added. The resource made, or nil with the
    // document as it was.
    ZNRResource* replaceResourceWithFile(ZNRResource* replaced, const std::string& path, bool referenceOriginal);

private:
    // The subclass's answers, C++ or by name.
    std::string shownDisplayName() const;
    ns::Ref<ZNRResource> shownResource() const;
    bool isUnlocked() const;
    // Names the undo step the engine recorded, after the resource's class.
    void nameUndoAction(ZNRResource* resource, const char* format) const;

    ns::Weak<QVInspector> inspector_;
    std::vector<ns::Ref<ZNRResource>> resources_;
    ns::Weak<ZNRResource> resource_;
    ns::Ref<ns::TextField> nameField_;
    ns::Ref<ns::TextField> pathField_;
    ns::Ref<ns::Box> pathBox_;
    ns::Ref<ns::TextFieldCell> statusLinkedField_;
    ns::Ref<ns::TextFieldCell> statusLoadedField_;
    ZNRResource::Meta* resourceClass_ = nullptr;
};

// The commands its controls and menus send, bound with their validators in QVResourceEditor::describeClass.
inline constexpr ns::Command kAddResource{nullptr, "addResource:"};
inline constexpr ns::Command kUpdateResource{nullptr, "updateResource:"};
inline constexpr ns::Command kReplaceResource{nullptr, "replaceResource:"};
inline constexpr ns::Command kRemoveResource{nullptr, "removeResource:"};
inline constexpr ns::Command kLoadResource{nullptr, "loadResource:"};
inline constexpr ns::Command kForgetOriginalPath{nullptr, "forgetOriginalPath:"};
inline constexpr ns::Command kMakePathHomeRelative{nullptr, "makePathHomeRelative:"};
inline constexpr ns::Command kChangeResourceLocality{nullptr, "changeResourceLocality:"};
inline constexpr ns::Command kMakePathAbsolute{nullptr, "makePathAbsolute:"};
inline constexpr ns::Command kLocateResource{nullptr, "locateResource:"};
inline constexpr ns::Command kRevealResource{nullptr, "revealResource:"};
inline constexpr ns::Command kSaveResourceAs{nullptr, "saveResourceAs:"};
inline constexpr ns::Command kOpenResource{nullptr, "openResource:"};
