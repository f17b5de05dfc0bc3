#pragma once
// The resource pane's editor of a document's images: a browser of them
// coloured by state, the selected one's size, usage count, file size and a
// sample (a click on it loads an image not loaded yet), and actions that add
// images from files or the pasteboard, replace, update and remove one
// (asking first when graphics use it), load them all, remove the unused
// ones, make all local or referenced, and find the graphics that show one.
#include "QuiveraUI/inspection/inspectors/QVResourceEditor.h"

#include "QVImageResourceView.h"

#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/Browser.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/OpenPanel.h"
#include "appkit/PopUpButton.h"
#include "appkit/SavePanel.h"
#include "appkit/TextField.h"

#include "appkit/Command.h"
#include "foundation/runtime/Outlet.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QVImageResourceEditor : public QVResourceEditor {
    NS_OBJECT(QVImageResourceEditor, QVResourceEditor)
    static void describeClass(ns::ClassBuilder<QVImageResourceEditor>& b);

    // The index `indexFromResources:withName:` answers for no such resource.
    static constexpr unsigned notFound = 0x7FFFFFFF;

    std::string resourceClassName() const override { return "ZNRImageResource"; }
    std::string editorName() const override { return "Image Editor"; }
    std::string displayName() const override;
    void awakeFromNib() override;
    void revert() override;
    // The browser's selected image; nil without a selection.
    ZNRResource* resource() const override;
    void didAttach() override;
    void inspectorDidAttach() override;
    void willDetach() override;

    ZNRImageResource* selectedImageResource() const;
    // The last resource named `name`; `notFound` for no name or no such resource.
    static unsigned indexFromResourcesWithName(const std::vector<ns::Ref<ZNRResource>>& resources,
                                               const std::optional<std::string>& name);
    // The image of the one selected graphic of the selected page, when it shows one.
    ZNRImageResource* currentResourceInDocument() const;
    void selectCurrentImageResource();
    const std::optional<std::string>& lastSelectedName() const { return lastSelectedName_; }
    void setLastSelectedName(std::optional<std::string> name) { lastSelectedName_ = std::move(name); }
    void selectFromBrowser(ns::Object* sender);
    void revertImageResource(ZNRImageResource* resource);
    void reloadBrowserRows();
    void imageViewAction(ns::Object*) {}
    void imageViewClicked(ns::Object* sender);
    bool allImagesAreLoaded() const;
    bool anyImagesAreReferenced() const;
    bool anyImagesAreLocal() const;
    // The browser's rows: one cell per resource.
    void browserCreateRowsForColumnInMatrix(ns::Browser* browser, long column, ns::Matrix* matrix);

    void rebuildActionPullDownAddSection(ns::PopUpButton* pullDown) override;
    void rebuildActionPullDownModifySection(ns::PopUpButton* pullDown) override;
    void rebuildActionPullDownInspectSection(ns::PopUpButton* pullDown) override;

    // Actions.
    void configureOpenPanel(ns::OpenPanel* panel);
    void addResource(ns::Object* sender) override;
    void addResourceFromPasteboard(ns::Object* sender);
    // Asks before acting on an image graphics use ("_confirmAction:::forResource:"):
    // YES at once for an unused one, else only for the confirm button.
    bool confirmActionForResource(const std::string& title, const std::string& phrase, const std::string& button,
                                  ZNRImageResource* resource);
    void replaceResource(ns::Object* sender) override;
    void updateResource(ns::Object* sender) override;
    void removeResource(ns::Object* sender) override;
    void loadAll(ns::Object* sender);
    void removeAllUnused(ns::Object* sender);
    void makeReferencedForAll(ns::Object* sender);
    void makeLocalForAll(ns::Object* sender);
    void locateResourceInDocument(ns::Object* sender);
    void inspectResourceInDocument(ns::Object* sender);
    void setResourceName(ns::Object* sender) override;

    // The open panel's delegate: a file one of the images already is is refused.
    bool panelIsValidFilename(ns::SavePanel* panel, const std::string& path) const;
    bool panelShouldShowFilename(ns::SavePanel*, const std::string&) const { return true; }

    bool validateLoadAll(ns::MenuItem* item);
    bool validateRemoveAllUnused(ns::MenuItem* item);
    bool validateLocateResourceInDocument(ns::MenuItem* item);
    bool validateInspectResourceInDocument(ns::MenuItem* item);
    bool validateAddResourceFromPasteboard(ns::MenuItem* item);
    bool validateMakeReferencedForAll(ns::MenuItem* item);
    bool validateMakeLocalForAll(ns::MenuItem* item);

    // Nib outlets.
    NS_OUTLET(ns::Browser, browser, setBrowser)
    NS_OUTLET(ns::TextField, widthField, setWidthField)
    NS_OUTLET(ns::TextField, heightField, setHeightField)
    NS_OUTLET(ns::TextField, usageCountField, setUsageCountField)
    NS_OUTLET(ns::TextField, fileSizeField, setFileSizeField)
    NS_OUTLET(QVImageResourceView, sampleImageView, setSampleImageView)

protected:
    QVImageResourceEditor();

private:
    ZNRImageResource::Meta* imageClass();
    // Names the step just taken on the document's undo manager after the image class.
    void nameUndoStep(const char* format);
    // The chosen files after the panel ran (empty after Cancel).
    std::vector<std::string> runOpenPanel(const std::string& title, bool multiple, const std::string& directory,
                                          const std::string& name);
    std::vector<ZNRImageResource*> images() const;

    ns::Ref<ns::Browser> browser_;
    ns::Ref<ns::TextField> widthField_;
    ns::Ref<ns::TextField> heightField_;
    ns::Ref<ns::TextField> usageCountField_;
    ns::Ref<ns::TextField> fileSizeField_;
    ns::Ref<QVImageResourceView> sampleImageView_;
    std::optional<std::string> lastSelectedName_;
    // The image an update panel runs for: its own file may be chosen.
    ns::Ref<ZNRImageResource> updating_;
};

// "Unknown" for 0; bytes below 10 KiB; whole KiB below 10 MiB; whole MiB beyond.
std::string QVImageResourceFileSizeString(std::uint64_t bytes);
// The sample of an image not loaded: a dark grey square crossed corner to corner.
ns::Ref<ns::Image> QVImageResourceNotLoadedSample();

// The commands its controls and menus send, bound with their validators in
// QVImageResourceEditor::describeClass.
inline constexpr ns::Command kLoadAll{nullptr, "loadAll:"};
inline constexpr ns::Command kRemoveAllUnused{nullptr, "removeAllUnused:"};
inline constexpr ns::Command kLocateResourceInDocument{nullptr, "locateResourceInDocument:"};
inline constexpr ns::Command kInspectResourceInDocument{nullptr, "inspectResourceInDocument:"};
inline constexpr ns::Command kAddResourceFromPasteboard{nullptr, "addResourceFromPasteboard:"};
inline constexpr ns::Command kMakeReferencedForAll{nullptr, "makeReferencedForAll:"};
inline constexpr ns::Command kMakeLocalForAll{nullptr, "makeLocalForAll:"};
