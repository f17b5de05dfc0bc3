#pragma once
// A document of the engine: its pages (one selected, numbered from 1), the
// document-wide settings (lock, grid, alpha colours, measurement unit), the
// editing state the UI layer shares through it (field editor, editing
// graphic, graphic prototypes), a keyed system-info store and the resources
// and user merge items saved with it, and the window state written back
// when it is saved. It owns its pages; its undo manager takes every change
// made through the engine. Reading and writing packages is ZNRDocumentPackage's.
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Document.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"

#include <functional>
#include <map>
#include <optional>

namespace ns {
class Color;
class Pasteboard;
} // namespace ns

class ZNRDocumentArchiver;
class ZNRImageResource;
class ZNRMergeToken;
class ZNRResource;

// The keys under which a saved document keeps its presentation settings; a
// document saved without them opens with the defaults below.
NS_EXPORT_STRINGS(ZNRPresentationUseTimerKey, ZNRPresentationSecondsPerPageKey, ZNRPresentationRunInLoopKey,
                  ZNRPresentationBackgroundColorKey, ZNRPresentationStartPageKey);

class NS_EXPORT ZNRDocument : public ns::Document {
    NS_OBJECT(ZNRDocument, ns::Document)
    struct Meta : ns::Document::Meta {
        virtual std::string defaultDocumentType() const;
    };
    static void describeClass(ns::ClassBuilder<ZNRDocument>& b);

    ~ZNRDocument() override;

    static std::string defaultDocumentType();
    // The file extension of document packages.
    static const char* packageExtension();

    // Lock.
    bool isLocked() const { return locked_; }
    bool isUnlocked() const { return !locked_; }
    bool isDocumentLocked() const { return locked_; }
    // Tells the window controllers (`documentDidChangeLockStatus`) and posts
    // ZNRDocumentDidChangeLockStatusNotification.
    void setLocked(bool locked);

    // Window controllers the UI layer adds; found by what they show.
    ns::WindowController* mainDocumentWindowController() const;
    ns::WindowController* currentDocumentWindowController() const;
    ns::WindowController* windowControllerForPageView(ns::Object* pageView) const;
    ns::WindowController* windowControllerForDocumentView(ns::Object* documentView) const;

    // Pages. Page numbers count from 1; NotFound stands for no page.
    const std::vector<ns::Ref<ZNRPage>>& pages() const { return pages_; }
    std::size_t numberOfPages() const { return pages_.size(); }
    ZNRPage* firstPage() const { return pages_.empty() ? nullptr : pages_.front().get(); }
    ZNRPage* pageAtIndex(std::size_t index) const;
    // 1-based; nil for 0 or a number past the last page.
    ZNRPage* pageWithNumber(unsigned number) const;
    // 0-based; NotFound when the page is not this document's.
    unsigned indexOfPage(const ZNRPage* page) const;
    ZNRPage* selectedPage() const { return selectedPage_.get(); }
    void setSelectedPage(ZNRPage* page);
    unsigned selectedPageNumber() const;
    void setSelectedPageNumber(unsigned number);
    void selectFirstPage();
    void selectLastPage();
    void selectPreviousPage();
    void selectNextPage();
    // A blank page of the document's paper size after the selected page (or last).
    ZNRPage* addPage();
    // A blank page before the selected page.
    ZNRPage* insertPage();
    void insertPageAtIndex(ZNRPage* page, std::size_t index);
    ZNRPage* duplicatePage();
    // The last page stays: a document always has one.
    bool removeSelectedPage();
    bool removePage(ZNRPage* page);
    bool copySelectedPage();
    ZNRPage* pastePage();
    ns::Size paperSize();
    std::string paperName();

    // Grid.
    bool gridEnabled() const { return gridEnabled_; }
    void setGridEnabled(bool flag);
    bool gridVisible() const { return gridVisible_; }
    void setGridVisible(bool flag);

    // Selection notifications: ZNRDocumentDidChangeSelectionNotification,
    // with the selected page and its selected graphics in the user info.
    void postDidChangeSelectionNotificationWithUserInfo(ns::Dictionary* userInfo);
    bool postsSelectionNotifications() const { return postsSelectionNotifications_; }
    void setPostsSelectionNotifications(bool flag) { postsSelectionNotifications_ = flag; }

    bool isSampleDocument() const { return sample_; }
    void setIsSampleDocument(bool flag) { sample_ = flag; }

    // Measurement: lengths in points, shown in the document's unit.
    const std::string& measurementUnitName() const { return measurementUnitName_; }
    void setMeasurementUnitName(std::string name);
    // Text in the document's unit (or a unit it names) to points; raises
    // NSInvalidArgumentException for text that is no measurement.
    float naturalMeasurementFromString(std::string_view text) const;
    float scaledMeasurementFromString(std::string_view text) const { return naturalMeasurementFromString(text); }
    std::string stringFromNaturalMeasurement(float points) const;
    std::string stringFromScaledMeasurement(float points) const { return stringFromNaturalMeasurement(points); }
    std::string stringFromScaledPoint(ns::Point point) const;

    bool allowsAlphaChannelColours() const { return allowsAlpha_; }
    void setAllowsAlphaChannelColours(bool flag);

    // Editing state.
    ns::Object* currentFieldEditor() const { return fieldEditor_.get(); }
    void setCurrentFieldEditor(ns::Object* editor) { fieldEditor_ = editor; }
    ZNRGraphic* editingGraphic() const { return editingGraphic_.get(); }
    void setEditingGraphic(ZNRGraphic* graphic);

    // Graphic prototypes: a copy of the last graphic of each class set as one.
    ZNRGraphic* prototypeForGraphicWithClassName(std::string_view className) const;
    std::size_t numberOfGraphicPrototypes() const { return prototypes_.size(); }
    void removeAllPrototypes();
    void removePrototypesForGraphics(const ZNRGraphicList& graphics);
    void setPrototypesFromGraphics(const ZNRGraphicList& graphics);

    // System info: property-list values kept with the document.
    ns::Object* systemInfoObjectForKey(std::string_view key) const;
    void setSystemInfoValueForKey(ns::Object* value, std::string_view key);
    void removeSystemInfoObjectForKey(std::string_view key);
    ns::Dictionary* systemInfo() const { return systemInfo_.get(); }

    int spellCheckerDocumentTag();
    ns::Ref<ns::Dictionary> structuredDescription() const;
    // Posts ZNRDocumentMessageNotification with the text under ZNRDocumentMessageKey.
    void documentMessage(std::string_view message);
    // The offset (points, x right, y up) every printed page is moved by, for
    // printers that do not place the page where they should; kept for the
    // user under "QVKPrintingOffset", not per document.
    static ns::Point printingOffsetDefault();
    static void setPrintingOffsetDefault(ns::Point offset);

    // How the document is presented page by page: paged by a timer or not
    // (off), the seconds per page (5; a whole number, 0 or more), starting
    // over after the last page (off), the colour around the pages (black)
    // and the page a presentation starts with (1). Saved with the document;
    // each change is an undo step.
    static constexpr float defaultPresentationSecondsPerPage = 5;
    bool presentationUseTimer() const { return presentationUseTimer_; }
    void setPresentationUseTimer(bool flag);
    float presentationSecondsPerPage() const { return presentationSecondsPerPage_; }
    void setPresentationSecondsPerPage(float seconds);
    bool presentationRunInLoop() const { return presentationRunInLoop_; }
    void setPresentationRunInLoop(bool flag);
    ns::Color* presentationBackgroundColor() const;
    void setPresentationBackgroundColor(ns::Color* color);
    int presentationStartPage() const { return presentationStartPage_; }
    void setPresentationStartPage(int page);

    // Descriptive metadata written to the package's Info.plist.
    const std::string& documentDescription() const { return description_; }
    void setDocumentDescription(std::string text) { description_ = std::move(text); }
    const std::string& notes() const { return notes_; }
    void setNotes(std::string notes) { notes_ = std::move(notes); }

    // User merge items: dictionaries with "name", "valueClassName", "defaultValue".
    ns::Array* userMergeItems() const { return userMergeItems_.get(); }
    ns::MutableDictionary* userMergeItemWithName(std::string_view name) const;
    ns::MutableDictionary* newUserMergeItemForName(std::string_view name, ns::Object* defaultValue);
    bool addUserMergeItem(ns::Dictionary* item);
    void addUserMergeItems(ns::Array* items);
    void setUserMergeItems(ns::Array* items);
    bool removeUserMergeItemWithName(std::string_view name);
    void removeAllUserMergeItems();
    ns::MutableDictionary* duplicateUserMergeItemWithName(std::string_view name);
    bool setUserMergeItemName(std::string_view name, std::string_view newName);
    bool setUserMergeItemValueClassName(std::string_view name, std::string_view valueClassName);
    bool setUserMergeItemDefaultValue(std::string_view name, ns::Object* value);
    static std::vector<std::string> userMergeItemClassNames();
    // The token standing for the item, named like it; nil without such an item.
    ns::Ref<ZNRMergeToken> mergeTokenForUserMergeItemWithName(std::string_view name) const;

    // Saved window state, written back by the UI layer through the archiver
    // object of ZNRDocumentWillEncodeWithArchiverNotification.
    const std::string& mainWindowFrame() const { return windowFrame_; }
    void setMainWindowFrame(std::string frame) { windowFrame_ = std::move(frame); }
    float mainWindowZoom() const { return windowZoom_; }
    void setMainWindowZoom(float zoom) { windowZoom_ = zoom; }
    ns::Point mainWindowScroll() const { return windowScroll_; }
    void setMainWindowScroll(ns::Point point) { windowScroll_ = point; }
    bool mainWindowTileVertically() const { return windowTileVertically_; }
    void setMainWindowTileVertically(bool flag) { windowTileVertically_ = flag; }

    // What the layers above keep with the document (they give it through the
    // archiver object at each save); read back as saved, and carried through
    // a save untouched when no layer gives it anew.
    ns::Object* archivedExtensionForKey(std::string_view key) const;
    void setArchivedExtensionForKey(ns::Object* object, std::string_view key);

    // File > Save: writes the package where the document came from, or (an
    // untitled or sample document) where the user chooses; a failure is an
    // alert and leaves the document edited.
    void saveDocument(ns::Object* sender);
    // File > Save As...: writes the package where the user chooses, and the
    // document is that package from then on.
    void saveDocumentAs(ns::Object* sender);
    // File > Save To...: writes a copy where the user chooses; the document
    // stays where it was, as edited as it was.
    void saveDocumentTo(ns::Object* sender);

    // Actions filled in by the layers above (a category replaces them).
    virtual void printDocument(ns::Object* sender);
    virtual void printMergedDocument(ns::Object* sender);

    // Counts a change outside the undo manager (a save clears the count) and
    // posts ZNRDocumentDidUpdateChangeCountNotification, as every change of the count does.
    void noteChangeCount(ns::DocumentChangeType change);

    // Writes the package at `path`, or at a place the user chooses in the
    // save panel when `path` is empty; an alert tells a failure. Answers the
    // path written, or nothing (cancelled or failed).
    std::optional<std::string> writePackageChoosingPlace(std::string path);

    // Content as the package stores it: a property list of archivable objects.
    ns::Ref<ns::Dictionary> contentsForArchiving() const;
    // Takes the contents read back; raises NSInvalidUnarchiveOperationException when they are not a document's.
    void loadContents(ns::Dictionary* contents);

    // Resource classes this document accepts (offered by plug-ins as it
    // initialises); image resources are always accepted.
    void acceptResourcesOfClass(ns::Class* cls);
    const std::vector<ns::Class*>& acceptedResourceClasses() const { return resourceClasses_; }
    virtual std::vector<std::string> acceptableResourceTypes() const;

    // Resources by type key, then by name (unique within a type). Adding,
    // removing and renaming are undoable steps.
    std::vector<ns::Ref<ZNRResource>> resourcesOfType(std::string_view type) const;
    std::vector<ns::Ref<ZNRResource>> imageResources() const;
    ZNRResource* resourceWithNameOfType(std::string_view name, std::string_view type) const;
    // The resource named so, made (of the type's class, local unless it
    // references its original) when absent and `create` says so; nil for a
    // type this document does not accept.
    ZNRResource* resourceWithNameOfTypeCreate(std::string_view name, std::string_view type, bool create,
                                              bool referenceOriginal = false);
    // This document's resource of the same type and name, else (with
    // `create`) the resource itself, added.
    ZNRResource* resourceWithResource(ZNRResource* resource, bool create);
    // Adds under a free name (the resource's own, or it with a number).
    bool addResource(ZNRResource* resource);
    bool removeResourceOfType(std::string_view name, std::string_view type);
    // False when the new name is taken or empty.
    bool renameResourceWithNameOfType(std::string_view name, std::string_view type, std::string_view newName);
    // A local image resource read from the file; nil with a document message when it is no image.
    ZNRImageResource* newImageResourceWithFilename(const std::string& path);
    std::vector<ns::Ref<ZNRImageResource>> newImageResourcesWithFilenames(const std::vector<std::string>& paths);
    // Image resources and the graphics that show them (each change one undo
    // step). The replacement takes the old image's name and its graphics;
    // false, changing nothing, when the old one is not this document's.
    bool replaceImageResourceWithResource(ZNRImageResource* old, ZNRImageResource* replacement);
    // Reads the image again from `path` (a new file for a referenced image,
    // new bytes for a local one); false, with a document message and nothing
    // changed, when the file is no readable image.
    bool updateImageResourceWithFilename(ZNRImageResource* resource, const std::string& path);
    // Graphics that show it keep their picture; only the table forgets it.
    bool removeImageResource(ZNRImageResource* resource);
    // Answers how many went.
    unsigned removeUnusedImageResources();
    bool hasUnusedImageResources() const;
    void loadAllImageResources();
    // The image graphics of every page (inside groups too) that show the resource.
    ZNRGraphicList graphicsUsingImageResource(const ZNRImageResource* resource) const;
    unsigned imageResourceUsageCount(const ZNRImageResource* resource) const;
    // Selects the first page showing the resource and, on it, the graphics
    // that show it; false when no graphic does.
    bool locateImageResource(const ZNRImageResource* resource);
    // A local image made from the pasteboard's data of `type` and added; nil
    // when that data is no image (with a document message).
    ZNRImageResource* imageResourceFromPasteboardType(ns::Pasteboard* pasteboard, const std::string& type);
    // Where the package keeps resource files ("<package>/Resources"); empty while unsaved.
    std::string resourcePath() const;
    std::string pathForResource(ZNRResource* resource) const;
    ns::Ref<ns::Data> dataForResource(ZNRResource* resource) const;
    // The first resource of the class of that name, which a plug-in brings
    // (so it is found by name, never linked); nil when the class is not
    // loaded or the document holds none. The bundle of a data resource class
    // adds the document's by-name accessors for its kind.
    ZNRResource* firstResourceOfClassNamed(std::string_view className) const;

protected:
    ZNRDocument();

private:
    friend class ZNRDocumentController;
    void pagesDidChange();
    void recordUndo(std::function<void()> undo);
    void adoptPage(ZNRPage* page);
    void resourcesDidChange();
    void postChangeCountUpdates();
    void storeResource(ZNRResource* resource);
    void dropResource(ZNRResource* resource);
    // Puts an image's file and bytes back as they were, recording the way forward.
    void restoreImageResourceContents(ZNRImageResource* resource, const std::string& path, const std::string& lastPath,
                                      ns::Data* data);

    std::vector<ns::Ref<ZNRPage>> pages_;
    ns::Weak<ZNRPage> selectedPage_;
    bool locked_ = false;
    bool gridEnabled_ = false;
    bool gridVisible_ = false;
    bool postsSelectionNotifications_ = true;
    bool sample_ = false;
    bool allowsAlpha_ = true;
    std::string measurementUnitName_;
    ns::Weak<ns::Object> fieldEditor_;
    ns::Weak<ZNRGraphic> editingGraphic_;
    std::map<std::string, ns::Ref<ZNRGraphic>, std::less<>> prototypes_;
    ns::Ref<ns::MutableDictionary> systemInfo_;
    ns::Ref<ns::MutableArray> userMergeItems_;
    ns::Ref<ns::MutableDictionary> extensions_;
    std::vector<ns::Class*> resourceClasses_;
    std::map<std::string, std::map<std::string, ns::Ref<ZNRResource>>, std::less<>> resources_;
    int spellTag_ = 0;
    std::string description_;
    std::string notes_;
    std::string windowFrame_;
    float windowZoom_ = 1;
    ns::Point windowScroll_{0, 0};
    bool windowTileVertically_ = true;
    bool presentationUseTimer_ = false;
    float presentationSecondsPerPage_ = defaultPresentationSecondsPerPage;
    bool presentationRunInLoop_ = false;
    ns::Ref<ns::Color> presentationBackgroundColor_;
    int presentationStartPage_ = 1;
};
