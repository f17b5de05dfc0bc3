/*
 * Keeps a document's pages, selection and settings, and tells the rest of the program about
 * changes through notifications. Page commands such as adding, duplicating and pasting come down
 * to insertPageAtIndex() or removePage(), which record the undo step, announce the change and move
 * the selection. Undoable setters record a call to themselves with the old value, so undoing one
 * records its redo in turn. Changes outside the undo manager go through noteChangeCount(). The
 * save commands share writePackageChoosingPlace() and adjust the file name and change count only
 * after it succeeds.
 */
#include "QuiveraEngine/documents/ZNRDocument.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"

#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "appkit/AlertPanels.h"
#include "appkit/Color.h"
#include "appkit/Pasteboard.h"
#include "appkit/PrintInfo.h"
#include "appkit/SavePanel.h"
#include "appkit/Window.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"
#include "foundation/values/Value.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

NS_DEFINE_CLASS(ZNRDocument)

using namespace ns;

std::string ZNRDocument::Meta::defaultDocumentType() const {
    return "Quivera Document";
}

// The first page is put in place directly rather than by insertPageAtIndex(), so a new document
// starts with a page but with no undo step and no page or selection notification.
ZNRDocument::ZNRDocument()
    : measurementUnitName_(ZNRMeasurementUnit::defaultMeasurementUnitName()),
      systemInfo_(make<MutableDictionary>()),
      userMergeItems_(make<MutableArray>()),
      presentationBackgroundColor_(Color::blackColor()) {
    setFileType(defaultDocumentType());
    Ref<ZNRPage> page = ZNRPage::blankPageWithSize(paperSize());
    adoptPage(page.get());
    pages_.push_back(page);
    selectedPage_ = page.get();
    postChangeCountUpdates();
}

// The base counts the undo manager's steps; its observers run first, so the
// count is current when this one posts.
void ZNRDocument::postChangeCountUpdates() {
    // Without an undo manager there are no steps to watch, and only noteChangeCount() posts the
    // notification.
    UndoManager* manager = undoManager();
    if (!manager) return;
    NotificationCenter* center = NotificationCenter::defaultCenter();
    auto post = [this](Notification*) {
        NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidUpdateChangeCountNotification, this);
    };
    // Only the outermost group counts: closing a group nested in another leaves the level at 1 or
    // more and posts nothing. Groups closed while undoing or redoing are skipped, because the two
    // observers below post once for the whole undo or redo.
    center->addObserver(this, NSUndoManagerDidCloseUndoGroupNotification, manager, [this, manager, post](Notification* n) {
        if (!manager->isUndoing() && !manager->isRedoing() && manager->groupingLevel() == 0) post(n);
    });
    center->addObserver(this, NSUndoManagerDidUndoChangeNotification, manager, post);
    center->addObserver(this, NSUndoManagerDidRedoChangeNotification, manager, post);
}

// The count is updated before the post, so an observer that asks whether the document is edited
// gets the new answer.
void ZNRDocument::noteChangeCount(DocumentChangeType change) {
    updateChangeCount(change);
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidUpdateChangeCountNotification, this);
}

// A page can outlive the document when something else holds a reference to it, so its pointer back
// is cleared here.
ZNRDocument::~ZNRDocument() {
    for (const auto& page : pages_) page->setDocument(nullptr);
}

std::string ZNRDocument::defaultDocumentType() {
    return metaclassCast<ZNRDocument>(classObject())->defaultDocumentType();
}

const char* ZNRDocument::packageExtension() {
    return "qvdoc";
}

// Without an undo manager the change still happens and simply cannot be undone. Callers pass a
// closure that goes through the public method again, which is what records the opposite step.
void ZNRDocument::recordUndo(std::function<void()> undo) {
    if (UndoManager* manager = undoManager()) manager->registerUndoWithTarget(this, std::move(undo));
}

void ZNRDocument::adoptPage(ZNRPage* page) {
    page->setDocument(this);
}

// Lock.

void ZNRDocument::setLocked(bool locked) {
    // Setting the same state again tells nobody.
    if (locked == locked_) return;
    // The flag changes before anyone is told, so a controller or observer that asks isLocked() in
    // its response sees the new state.
    locked_ = locked;
    // The loop walks a copy of the list, so a controller may add or remove window controllers in
    // its response without upsetting it.
    for (const auto& controller : windowControllersCopy()) {
        if (controller->respondsToSelector("documentDidChangeLockStatus"))
            controller->performSelector("documentDidChangeLockStatus");
    }
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidChangeLockStatusNotification, this);
}

// Window controllers.

WindowController* ZNRDocument::mainDocumentWindowController() const {
    // The main controller is simply the first in the list; nil while the document has no windows.
    return windowControllers().empty() ? nullptr : windowControllers().front().get();
}

// Prefers the controller whose window is the main window, and falls back to the first one when
// another document's window, or none, is main.
WindowController* ZNRDocument::currentDocumentWindowController() const {
    for (const auto& controller : windowControllers()) {
        Window* window = controller->window();
        if (window && window->isMainWindow()) return controller.get();
    }
    return mainDocumentWindowController();
}

namespace {

// The controller that answers `selector` with `view`.
WindowController* controllerShowing(const ZNRDocument* document, SEL selector, Object* view) {
    // Without this check a controller that shows nothing, and so answers nil, would match a nil
    // view.
    if (!view) return nullptr;
    for (const auto& controller : document->windowControllers()) {
        // Controllers need not answer the selector; those that do not are passed over.
        if (!controller->respondsToSelector(selector)) continue;
        if (controller->performSelector(selector).get() == view) return controller.get();
    }
    return nullptr;
}

} // namespace

WindowController* ZNRDocument::windowControllerForPageView(Object* pageView) const {
    if (WindowController* controller = controllerShowing(this, "selectedPageView", pageView)) return controller;
    // A page view inside a document view: its controller shows the document view.
    if (pageView && pageView->respondsToSelector("superview")) {
        // Climbs from the page view's parent outwards until a controller shows that view as its
        // document view. The climb ends at a view with no parent or one that does not answer
        // superview.
        for (Ref<Object> view = pageView->performSelector("superview"); view;
             view = view->respondsToSelector("superview") ? view->performSelector("superview") : nullptr) {
            if (WindowController* controller = windowControllerForDocumentView(view.get())) return controller;
        }
    }
    return nullptr;
}

WindowController* ZNRDocument::windowControllerForDocumentView(Object* documentView) const {
    return controllerShowing(this, "documentView", documentView);
}

// Pages.

ZNRPage* ZNRDocument::pageAtIndex(std::size_t index) const {
    // An index out of range is a caller's error and raises, whereas pageWithNumber() answers nil
    // for a number out of range.
    if (index >= pages_.size())
        raise(NSRangeException, "page index %lu beyond the document's %lu pages", static_cast<unsigned long>(index),
              static_cast<unsigned long>(pages_.size()));
    return pages_[index].get();
}

ZNRPage* ZNRDocument::pageWithNumber(unsigned number) const {
    // With three pages, number 1 is index 0 and number 3 is index 2, while 0 and 4 answer nil.
    // Testing for 1 or more first keeps number - 1 from wrapping around.
    return number >= 1 && number <= pages_.size() ? pages_[number - 1].get() : nullptr;
}

// Compares by identity, so an equal copy of a page is not found.
unsigned ZNRDocument::indexOfPage(const ZNRPage* page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) return static_cast<unsigned>(i);
    return NotFound;
}

void ZNRDocument::setSelectedPage(ZNRPage* page) {
    // A page of another document, or of none, is ignored without an error. Nil passes and clears
    // the selection.
    if (page && page->document() != this) return;
    if (page == selectedPage_.get()) return;
    ZNRPage* previous = selectedPage_.get();
    // The old page's views are told while their page is still selected, and the new page's views
    // only once theirs is. The notification comes last, when both sides are settled.
    if (previous) {
        for (Object* view : previous->pageViews())
            if (view->respondsToSelector("documentWillDeselectPage")) view->performSelector("documentWillDeselectPage");
    }
    selectedPage_ = page;
    if (page) {
        for (Object* view : page->pageViews())
            if (view->respondsToSelector("documentDidSelectPage")) view->performSelector("documentDidSelectPage");
    }
    postDidChangeSelectionNotificationWithUserInfo(nullptr);
}

unsigned ZNRDocument::selectedPageNumber() const {
    unsigned index = indexOfPage(selectedPage_.get());
    // NotFound is passed on as it is; adding 1 to it would turn it into a wrong number.
    return index == NotFound ? NotFound : index + 1;
}

void ZNRDocument::setSelectedPageNumber(unsigned number) {
    // A number without a page leaves the selection alone.
    if (ZNRPage* page = pageWithNumber(number)) setSelectedPage(page);
}

void ZNRDocument::selectFirstPage() { setSelectedPageNumber(1); }
void ZNRDocument::selectLastPage() { setSelectedPageNumber(static_cast<unsigned>(pages_.size())); }

void ZNRDocument::selectPreviousPage() {
    unsigned number = selectedPageNumber();
    // Stops at the first page instead of wrapping round to the last.
    if (number != NotFound && number > 1) setSelectedPageNumber(number - 1);
}

void ZNRDocument::selectNextPage() {
    unsigned number = selectedPageNumber();
    if (number != NotFound && number < pages_.size()) setSelectedPageNumber(number + 1);
}

void ZNRDocument::pagesDidChange() {
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidChangePagesNotification, this);
}

void ZNRDocument::insertPageAtIndex(ZNRPage* page, std::size_t index) {
    if (!page) raise(NSInvalidArgumentException, "no page to insert");
    // An index equal to the page count is allowed and appends.
    if (index > pages_.size())
        raise(NSRangeException, "page index %lu beyond the document's %lu pages", static_cast<unsigned long>(index),
              static_cast<unsigned long>(pages_.size()));
    if (page->document() && page->document() != this)
        raise(NSInvalidArgumentException, "page %u belongs to another document", page->pageNumber());
    // A page already here is neither moved nor selected, so the list holds each page once.
    if (indexOfPage(page) != NotFound) return;
    Ref<ZNRPage> keep(page);
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // Adoption has to come before the selection below, because setSelectedPage() ignores a page
    // whose document is not this one.
    adoptPage(page);
    // Undoing calls removePage(), which records the insertion again as the redo. The closure holds
    // a reference, so the page lives on while it is out of the list.
    recordUndo([this, keep] { removePage(keep.get()); });
    pagesDidChange();
    setSelectedPage(page);
}

bool ZNRDocument::removePage(ZNRPage* page) {
    unsigned index = indexOfPage(page);
    // Refuses a page that is not in the list, nil included, and the last remaining page.
    if (index == NotFound || pages_.size() <= 1) return false;
    // Erasing drops the document's own reference, and the page is still needed after that.
    Ref<ZNRPage> keep(page);
    bool wasSelected = selectedPage_.get() == page;
    // The selection moves to the following page, or to the one before when the last goes: of three
    // pages, removing index 0 selects index 1, and removing index 2 also selects index 1. This
    // runs before the erase, while the index still fits the list and the page still belongs to the
    // document.
    if (wasSelected) setSelectedPage(pages_[index + 1 < pages_.size() ? index + 1 : index - 1].get());
    pages_.erase(pages_.begin() + index);
    page->setDocument(nullptr);
    // The index is clamped when the undo runs, so a shorter list by then gets the page at its end
    // instead of a range exception. Putting a page back also selects it, even if it was not
    // selected when removed.
    recordUndo([this, keep, index] { insertPageAtIndex(keep.get(), std::min<std::size_t>(index, pages_.size())); });
    pagesDidChange();
    return true;
}

namespace {

// The selected page's number, counted from 1, is already the index just behind it: with page 2
// selected the answer is 2, the third place. Without a selection it is the end.
std::size_t afterSelected(const ZNRDocument* document) {
    unsigned number = document->selectedPageNumber();
    return number == ns::NotFound ? document->numberOfPages() : number;
}

} // namespace

ZNRPage* ZNRDocument::addPage() {
    Ref<ZNRPage> page = ZNRPage::blankPageWithSize(paperSize());
    insertPageAtIndex(page.get(), afterSelected(this));
    return page.get();
}

ZNRPage* ZNRDocument::insertPage() {
    Ref<ZNRPage> page = ZNRPage::blankPageWithSize(paperSize());
    unsigned number = selectedPageNumber();
    // The selected page's own index, so the new page pushes it back by one; without a selection
    // the new page goes to the front.
    insertPageAtIndex(page.get(), number == NotFound ? 0 : number - 1);
    return page.get();
}

ZNRPage* ZNRDocument::duplicatePage() {
    ZNRPage* selected = selectedPage();
    if (!selected) return nullptr;
    // The copy is a separate page, so editing it leaves the selected one as it was.
    auto copy = dynamicCast<ZNRPage>(selected->copy());
    insertPageAtIndex(copy.get(), afterSelected(this));
    return copy.get();
}

bool ZNRDocument::removeSelectedPage() {
    return removePage(selectedPage());
}

bool ZNRDocument::copySelectedPage() {
    ZNRPage* selected = selectedPage();
    // With nothing selected the pasteboard keeps what it had, since declaring types would replace
    // its contents.
    if (!selected) return false;
    Ref<Data> data = KeyedArchiver::archivedDataWithRootObject(selected);
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    pasteboard->declareTypes({QuiveraEnginePagePasteboardType}, nullptr);
    return pasteboard->setData(data.get(), QuiveraEnginePagePasteboardType);
}

ZNRPage* ZNRDocument::pastePage() {
    Ref<Data> data = Pasteboard::generalPasteboard()->dataForType(QuiveraEnginePagePasteboardType);
    if (!data) return nullptr;
    Ref<ZNRPage> page;
    try {
        page = dynamicCast<ZNRPage>(KeyedUnarchiver::unarchiveObjectWithData(data.get()));
    } catch (const Exception&) {
        // Another program's bytes under our type: nothing to paste.
        return nullptr;
    }
    // Data that decodes to an object other than a page ends here as nil, and the document is
    // unchanged.
    if (!page) return nullptr;
    insertPageAtIndex(page.get(), afterSelected(this));
    return page.get();
}

Size ZNRDocument::paperSize() {
    return printInfo()->paperSize();
}

std::string ZNRDocument::paperName() {
    return printInfo()->paperName();
}

// Grid.

void ZNRDocument::setGridEnabled(bool flag) {
    if (flag == gridEnabled_) return;
    // Recorded before the assignment, while the member still holds the old value that the closure
    // captures.
    recordUndo([this, old = gridEnabled_] { setGridEnabled(old); });
    gridEnabled_ = flag;
}

void ZNRDocument::setGridVisible(bool flag) {
    if (flag == gridVisible_) return;
    recordUndo([this, old = gridVisible_] { setGridVisible(old); });
    gridVisible_ = flag;
    // Visibility changes what pages show, so every page is redrawn; setGridEnabled() redraws
    // nothing.
    for (const auto& page : pages_) page->setNeedsDisplay();
}

// Notifications.

void ZNRDocument::postDidChangeSelectionNotificationWithUserInfo(Dictionary* userInfo) {
    // While posting is switched off, notifications are dropped, not kept for later.
    if (!postsSelectionNotifications_) return;
    // Works on a copy, so the page added below does not appear in the caller's dictionary.
    Ref<MutableDictionary> info = userInfo ? dynamicCast<MutableDictionary>(userInfo->mutableCopy())
                                           : make<MutableDictionary>();
    // A page the caller supplied wins over the selected one. Selected graphics are not filled in
    // here, so they are present only when the caller passed them.
    if (!info->objectForKey(ZNRDocumentSelectedPageKey) && selectedPage())
        info->setObjectForKey(selectedPage(), ZNRDocumentSelectedPageKey);
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidChangeSelectionNotification, this,
                                                              info.get());
}

namespace {
constexpr const char* printingOffsetKey = "QVKPrintingOffset";
}

Point ZNRDocument::printingOffsetDefault() {
    std::optional<std::string> text = UserDefaults::standardUserDefaults()->stringForKey(printingOffsetKey);
    if (!text) return {};
    Point offset = PointFromString(*text);
    // A damaged default moves nothing.
    return std::isfinite(offset.x) && std::isfinite(offset.y) ? offset : Point{};
}

void ZNRDocument::setPrintingOffsetDefault(Point offset) {
    // Stored as the text of StringFromPoint(), which printingOffsetDefault() reads back with
    // PointFromString(); the two must change together.
    UserDefaults::standardUserDefaults()->setObjectForKey(String::with(StringFromPoint(offset)).get(), printingOffsetKey);
}

void ZNRDocument::documentMessage(std::string_view message) {
    Ref<MutableDictionary> info = make<MutableDictionary>();
    info->setObjectForKey(String::with(message).get(), ZNRDocumentMessageKey);
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentMessageNotification, this, info.get());
}

// Measurement.

void ZNRDocument::setMeasurementUnitName(std::string name) {
    ZNRMeasurementUnit* unit = ZNRMeasurementUnit::measurementUnitWithName(name);
    if (!unit) raise(NSInvalidArgumentException, "no measurement unit is called %@", name);
    // Compares and stores the unit's own name rather than the argument, so a different spelling
    // that finds the same unit is no change.
    if (unit->name() == measurementUnitName_) return;
    recordUndo([this, old = measurementUnitName_] { setMeasurementUnitName(old); });
    measurementUnitName_ = unit->name();
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidSetMeasurementUnitsNotification, this);
}

namespace {

// Falls back to the default unit when the name is unknown, so the conversions below can use the
// result without a check of their own.
ZNRMeasurementUnit* unitNamed(const std::string& name) {
    ZNRMeasurementUnit* unit = ZNRMeasurementUnit::measurementUnitWithName(name);
    return unit ? unit : ZNRMeasurementUnit::measurementUnitWithName(ZNRMeasurementUnit::defaultMeasurementUnitName());
}

} // namespace

float ZNRDocument::naturalMeasurementFromString(std::string_view text) const {
    std::optional<float> points = unitNamed(measurementUnitName_)->measurementFromString(text);
    // Unreadable text raises instead of giving 0, which would pass for a real measurement.
    if (!points) raise(NSInvalidArgumentException, "\"%@\" is no measurement", std::string(text));
    return *points;
}

std::string ZNRDocument::stringFromNaturalMeasurement(float points) const {
    return unitNamed(measurementUnitName_)->stringFromMeasurement(points);
}

std::string ZNRDocument::stringFromScaledPoint(Point point) const {
    ZNRMeasurementUnit* unit = unitNamed(measurementUnitName_);
    return format("%@, %@", unit->stringFromMeasurement(point.x), unit->stringFromMeasurement(point.y));
}

void ZNRDocument::setAllowsAlphaChannelColours(bool flag) {
    if (flag == allowsAlpha_) return;
    recordUndo([this, old = allowsAlpha_] { setAllowsAlphaChannelColours(old); });
    allowsAlpha_ = flag;
    NotificationCenter::defaultCenter()->postNotificationName(ZNRDocumentDidChangeAllowsAlphaNotification, this);
}

void ZNRDocument::setEditingGraphic(ZNRGraphic* graphic) {
    editingGraphic_ = graphic;
}

// Prototypes.

ZNRGraphic* ZNRDocument::prototypeForGraphicWithClassName(std::string_view className) const {
    // The map's comparator takes a string view directly, so the lookup builds no temporary string.
    auto it = prototypes_.find(className);
    return it == prototypes_.end() ? nullptr : it->second.get();
}

void ZNRDocument::removeAllPrototypes() {
    prototypes_.clear();
}

void ZNRDocument::removePrototypesForGraphics(const ZNRGraphicList& graphics) {
    for (const auto& graphic : graphics) {
        // Looks up by class name, not identity: any graphic of a class removes that class's
        // prototype, even if the prototype was copied from another graphic.
        auto it = prototypes_.find(graphic->isa()->name());
        if (it != prototypes_.end()) prototypes_.erase(it);
    }
}

void ZNRDocument::setPrototypesFromGraphics(const ZNRGraphicList& graphics) {
    // There is one prototype per class, so of two graphics of the same class the later in the list
    // stays. Each is copied, so editing the graphic afterwards does not alter the prototype.
    for (const auto& graphic : graphics)
        prototypes_[graphic->isa()->name()] = dynamicCast<ZNRGraphic>(graphic->copy());
}

// System info.

Object* ZNRDocument::systemInfoObjectForKey(std::string_view key) const {
    return systemInfo_->objectForKey(key);
}

void ZNRDocument::setSystemInfoValueForKey(Object* value, std::string_view key) {
    // Setting nil means removing the key.
    if (!value) {
        removeSystemInfoObjectForKey(key);
        return;
    }
    // Copied, so the caller's later changes do not reach the saved store.
    systemInfo_->setObjectForKey(value->copy().get(), key);
    // System info is not undoable, so the undo manager never sees the change and it is counted by
    // hand.
    noteChangeCount(DocumentChangeType::Done);
}

void ZNRDocument::removeSystemInfoObjectForKey(std::string_view key) {
    // Removing an absent key must not mark the document as edited.
    if (!systemInfo_->objectForKey(key)) return;
    systemInfo_->removeObjectForKey(key);
    noteChangeCount(DocumentChangeType::Done);
}

int ZNRDocument::spellCheckerDocumentTag() {
    static int lastTag = 0;
    // 0 means no tag yet. Tags are handed out on first request, 1 to the first document that asks
    // and 2 to the next, and each document keeps its own.
    if (spellTag_ == 0) spellTag_ = ++lastTag;
    return spellTag_;
}

// Builds nested dictionaries and arrays holding only strings and one number: pages hold a size and
// layers, and layers hold a name, a class and one summary line per graphic.
Ref<Dictionary> ZNRDocument::structuredDescription() const {
    Ref<MutableDictionary> description = make<MutableDictionary>();
    description->setObjectForKey(String::with(displayName()).get(), "displayName");
    description->setObjectForKey(Number::withUnsigned(pages_.size()).get(), "numberOfPages");
    Ref<MutableArray> pages = make<MutableArray>();
    for (const auto& page : pages_) {
        Ref<MutableDictionary> entry = make<MutableDictionary>();
        entry->setObjectForKey(String::with(StringFromSize(page->size())).get(), "size");
        Ref<MutableArray> layers = make<MutableArray>();
        for (const auto& layer : page->layers()) {
            Ref<MutableDictionary> layerEntry = make<MutableDictionary>();
            layerEntry->setObjectForKey(String::with(layer->layerName()).get(), "name");
            layerEntry->setObjectForKey(String::with(layer->isa()->name()).get(), "class");
            Ref<MutableArray> graphics = make<MutableArray>();
            for (const auto& graphic : layer->graphics())
                graphics->addObject(String::with(graphic->summaryDescription()).get());
            layerEntry->setObjectForKey(graphics.get(), "graphics");
            layers->addObject(layerEntry.get());
        }
        entry->setObjectForKey(layers.get(), "layers");
        pages->addObject(entry.get());
    }
    description->setObjectForKey(pages.get(), "pages");
    return description;
}

// A sample or untitled document is saved to a place the user chooses: a
// sample's own file belongs to the application and is never written over.
std::optional<std::string> ZNRDocument::writePackageChoosingPlace(std::string path) {
    if (path.empty()) {
        Ref<SavePanel> panel = SavePanel::savePanel();
        panel->setAllowedFileTypes({packageExtension()});
        // Beside the document's own package; a new document or a sample (whose
        // package is the program's) starts in the home folder.
        panel->setDirectory(fileName().empty() || sample_ ? homeDirectory()
                                                          : path::deletingLastComponent(fileName()));
        panel->setNameFieldStringValue(path::deletingExtension(displayName()));
        // Cancelling answers nothing and shows no alert; callers then leave the document as it
        // was.
        if (panel->runModal() != FileHandlingPanelOKButton) return std::nullopt;
        path = panel->filename();
    }
    // The old place is read before writing, since writing makes the new package the document's.
    std::string previous = fileName(), error;
    bool written = ZNRDocumentPackage::write(this, path, &error);
    // Resource files kept in the package it came from go with it to a new place.
    if (written && !previous.empty() && path::standardizing(previous) != path::standardizing(path)) {
        std::filesystem::path from = std::filesystem::path(previous) / "Resources", to = std::filesystem::path(path) / "Resources";
        // Two error codes, because a failed look at the folders only means there is nothing to
        // copy, while a failed copy has to be reported.
        std::error_code asked, failed;
        // An existing Resources folder at the new place is left as it is, and the copy is skipped.
        if (std::filesystem::is_directory(from, asked) && !std::filesystem::exists(to, asked))
            std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, failed);
        if (failed) {
            // A failed copy counts as a failed save, so the caller does not go on to clear the
            // change count.
            written = false;
            error = format("cannot copy its resource files: %@", failed.message());
        }
    }
    if (!written) {
        RunAlertPanel(format("The document \u201c%@\u201d could not be saved.", displayName()), error);
        return std::nullopt;
    }
    return path;
}

void ZNRDocument::saveDocument(Object*) {
    // An empty path brings up the save panel, which is how a sample is kept from being written
    // over its own file.
    std::optional<std::string> path = writePackageChoosingPlace(sample_ ? std::string() : fileName());
    if (!path) return;
    // Reached only after a successful write: from here on the document is an ordinary one, and the
    // next Save writes to this path without asking.
    sample_ = false;
    setFileName(*path);
    noteChangeCount(DocumentChangeType::Cleared);
}

void ZNRDocument::saveDocumentAs(Object*) {
    std::optional<std::string> path = writePackageChoosingPlace({});
    if (!path) return;
    sample_ = false;
    setFileName(*path);
    noteChangeCount(DocumentChangeType::Cleared);
}

void ZNRDocument::saveDocumentTo(Object*) {
    // Name and edited state are both noted before the write, which may change them. The sample
    // flag is left alone, so a sample still asks for a place at its next Save.
    std::string previous = fileName();
    bool edited = isDocumentEdited();
    if (!writePackageChoosingPlace({})) return;
    // Writing a package makes it the document's: the document goes back to
    // its own file, as edited as it was.
    setFileName(previous);
    // One counted change is enough to make the document edited again; the earlier number of
    // changes is not restored.
    if (edited) noteChangeCount(DocumentChangeType::Done);
}

// Actions the layers above fill in.

void ZNRDocument::printDocument(Object*) {
    // The message goes out as a notification, so an observer decides how to show it.
    documentMessage(QuiveraEngineLocalizedString("Printing is not available.", "Printing is not available."));
}

void ZNRDocument::printMergedDocument(Object*) {
    documentMessage(
        QuiveraEngineLocalizedString("Merged printing is not available.", "Merged printing is not available."));
}
