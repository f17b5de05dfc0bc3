/*
 * Lists the document's images in a one-column browser and shows the details of the selected one. A
 * revert takes the images from the document, refreshes the rows, selects one by its remembered
 * name and fills the fields. The selection is remembered by name rather than by row, so it
 * survives a list that changes order; attaching takes the name from the image graphic selected on
 * the page, and detaching forgets it. The row cells carry the resources, so the selected resource
 * is read back from the browser.
 */
#include "QVImageResourceEditor.h"

#include "QVImageResourceBrowserCell.h"
#include "QVResourceInspectorPlugin.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "appkit/BezierPath.h"
#include "appkit/BrowserCell.h"
#include "appkit/Color.h"
#include "appkit/CommandBinding.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "appkit/Nib.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <filesystem>

NS_DEFINE_CLASS(QVImageResourceEditor)

using namespace ns;

void QVImageResourceEditor::describeClass(ClassBuilder<QVImageResourceEditor>& b) {
    using T = QVImageResourceEditor;
    QVResourceEditor::enterDispatchedOverrides(b);
    NS_METHODS(b, selectedImageResource, currentResourceInDocument, selectCurrentImageResource,
               selectFromBrowser, revertImageResource, imageViewAction, imageViewClicked,
               addResourceFromPasteboard, loadAll, removeAllUnused, makeReferencedForAll, makeLocalForAll,
               locateResourceInDocument, inspectResourceInDocument)
        .method("_allImagesAreLoaded", &T::allImagesAreLoaded)
        .method("_anyImagesAreReferenced", &T::anyImagesAreReferenced)
        .method("_anyImagesAreLocal", &T::anyImagesAreLocal)
        .method(
            "setLastSelectedName:",
            +[](T* self, String* name) {
                // A nil name becomes no name at all, which is distinct from an empty one: the next
                // revert then falls back to the first row.
                self->setLastSelectedName(name ? std::optional<std::string>(name->string()) : std::nullopt);
            })
        .method(
            "indexFromResources:withName:",
            +[](T*, Array* array, String* name) {
                // Items that are not resources are left out before the search, so the answer
                // counts resources only: for a resource, some other object and then the resource
                // sought, it is 1, not 2.
                std::vector<Ref<ZNRResource>> list;
                if (array)
                    for (Object* item : *array)
                        if (auto* resource = dynamicCast<ZNRResource>(item)) list.emplace_back(resource);
                return T::indexFromResourcesWithName(list, name ? std::optional<std::string>(name->string())
                                                                : std::nullopt);
            })
        .method("browser:createRowsForColumn:inMatrix:", &T::browserCreateRowsForColumnInMatrix)
        .method("_configureOpenPanel:", &T::configureOpenPanel)
        // The selector's keywords are empty; the member's name says what it does.
        .method("_confirmAction:::forResource:", &T::confirmActionForResource)
        .method("panel:isValidFilename:", &T::panelIsValidFilename)
        .method("panel:shouldShowFilename:", &T::panelShouldShowFilename)
        NS_PROPERTIES((browser, setBrowser), (widthField, setWidthField), (heightField, setHeightField),
                      (usageCountField, setUsageCountField), (fileSizeField, setFileSizeField),
                      (sampleImageView, setSampleImageView));
    bindCommands(b)
        .validator(kLoadAll, &T::validateLoadAll)
        .validator(kRemoveAllUnused, &T::validateRemoveAllUnused)
        .validator(kLocateResourceInDocument, &T::validateLocateResourceInDocument)
        .validator(kInspectResourceInDocument, &T::validateInspectResourceInDocument)
        .validator(kAddResourceFromPasteboard, &T::validateAddResourceFromPasteboard)
        .validator(kMakeReferencedForAll, &T::validateMakeReferencedForAll)
        .validator(kMakeLocalForAll, &T::validateMakeLocalForAll);
}

// Zero bytes reads as unknown, so an empty file does too. Sizes stay in plain bytes up to 10239,
// then go to K up to 10485759 and to M from there: 10240 gives 10K, 10485759 gives 10240K and
// 10485760 gives 10M.
std::string QVImageResourceFileSizeString(std::uint64_t bytes) {
    if (bytes == 0) return QVResourceInspectorString("Unknown");
    if (bytes < 10240) return std::to_string(bytes);
    // Adding half a unit before the division rounds to the nearest: 11776 bytes, exactly 11.5 K,
    // gives 12K.
    if (bytes <= 0x9FFFFF) return std::to_string((bytes + 512) / 1024) + "K";
    return std::to_string((bytes + 524288) / 1048576) + "M";
}

Ref<Image> QVImageResourceNotLoadedSample() {
    // Drawn once, on the first call, and shared by every later one, so callers must not draw into
    // it or resize it.
    static Ref<Image> sample = [] {
        Ref<Image> made = make<Image>(Size{16, 16});
        made->lockFocus();
        Color::darkGrayColor()->setFill();
        RectFill(MakeRect(0, 0, 16, 16));
        Color::blackColor()->setStroke();
        BezierPath::strokeLineFromPoint({0, 0}, {16, 16});
        BezierPath::strokeLineFromPoint({0, 16}, {16, 0});
        made->unlockFocus();
        return made;
    }();
    return sample;
}

ZNRImageResource::Meta* QVImageResourceEditor::imageClass() {
    // The cast is unchecked and relies on this editor being given the image resource class or a
    // subclass of it.
    return static_cast<ZNRImageResource::Meta*>(resourceClass());
}

std::string QVImageResourceEditor::displayName() const {
    return metaclassCast<ZNRResource>(ZNRImageResource::classObject())->displayName();
}

void QVImageResourceEditor::awakeFromNib() {
    QVResourceEditor::awakeFromNib();
    if (browser_) {
        // The cell class has to be in place before the browser loads its column, because the rows
        // are made from it and reloadBrowserRows later reuses them.
        browser_->setCellClass(QVImageResourceBrowserCell::classObject());
        browser_->setDelegate(this);
        setTargetAction(browser_.get(), this, NS_ACTION(QVImageResourceEditor::selectFromBrowser));
        // A double click locates the image in the document, while a single click only selects it.
        browser_->setDoubleAction(NS_ACTION(QVImageResourceEditor::locateResourceInDocument).selector());
    }
    for (TextField* field : {widthField_.get(), heightField_.get(), fileSizeField_.get()})
        if (field) {
            field->setEditable(false);
            // The values cannot be typed over, but their text can still be selected and copied.
            field->setSelectable(true);
        }
    if (sampleImageView_) {
        sampleImageView_->setEditable(false);
        setTargetAction(sampleImageView_.get(), this, NS_ACTION(QVImageResourceEditor::imageViewAction));
        sampleImageView_->setClickAction(NS_ACTION(QVImageResourceEditor::imageViewClicked).selector());
    }
}

// The pointers are borrowed: resources() holds the references, so the answer should not be kept
// beyond a change of that list.
std::vector<ZNRImageResource*> QVImageResourceEditor::images() const {
    std::vector<ZNRImageResource*> found;
    for (const auto& resource : resources())
        if (auto* image = dynamicCast<ZNRImageResource>(resource.get())) found.push_back(image);
    return found;
}

void QVImageResourceEditor::revert() {
    ZNRDocument* shown = document();
    setResources(shown ? shown->imageResources() : std::vector<Ref<ZNRResource>>{});
    reloadBrowserRows();
    // With no images the details are cleared, but the remembered name stays for a later revert.
    if (resources().empty()) return revertImageResource(nullptr);
    unsigned index = indexFromResourcesWithName(resources(), lastSelectedName_);
    // An image that was renamed elsewhere or removed is no longer found by name, so the first row
    // is selected instead; lastSelectedName_ itself is left as it was.
    if (index == notFound) index = 0;
    if (browser_) browser_->selectRowInColumn(index, 0);
    revertImageResource(selectedImageResource());
}

// A revert follows every change to the document's images: the loaded
// column keeps its cells and only points them at the images anew, rather
// than making a column of a thousand fresh cells each time. The cells are
// the browser's, made from this editor's cell class. The row selected
// right after lights alone, so the old highlight is left to it.
void QVImageResourceEditor::reloadBrowserRows() {
    if (!browser_) return;
    Matrix* column = browser_->isLoaded() ? browser_->matrixInColumn(0) : nullptr;
    // The cells are reused only when column zero is loaded and is the last one; otherwise the
    // browser loads it afresh and comes back through browserCreateRowsForColumnInMatrix.
    if (!column || browser_->lastColumn() != 0) return browser_->loadColumnZero();
    const auto& list = resources();
    column->renewRows(static_cast<long>(list.size()), 1);
    for (std::size_t row = 0; row < list.size(); ++row) {
        auto* cell = static_cast<BrowserCell*>(column->cellAtRow(static_cast<long>(row), 0));
        cell->setRepresentedObject(list[row].get());
        // Marks the cell as already set up, so the browser need not prepare it again before
        // drawing.
        cell->setLoaded(true);
    }
    // The number of rows may have changed, so the matrix has to be resized to fit them.
    column->sizeToCells();
}

ZNRResource* QVImageResourceEditor::resource() const { return selectedImageResource(); }

ZNRImageResource* QVImageResourceEditor::selectedImageResource() const {
    // An unloaded browser has no column to ask, so it counts as having no selection.
    if (!browser_ || !browser_->isLoaded()) return nullptr;
    Cell* cell = browser_->selectedCellInColumn(0);
    return cell ? dynamicCast<ZNRImageResource>(cell->representedObject()) : nullptr;
}

unsigned QVImageResourceEditor::indexFromResourcesWithName(const std::vector<Ref<ZNRResource>>& list,
                                                           const std::optional<std::string>& name) {
    if (!name) return notFound;
    // The search runs backwards, so the last of several images with the same name wins: looking
    // for A in A, B, A gives 2. The test comes before the decrement takes effect, which lets the
    // unsigned index reach 0 without wrapping into the loop.
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]->resourceName() == *name) return static_cast<unsigned>(i);
    return notFound;
}

// Answers nil as soon as a link is missing: no document, no selected page, or a selected graphic
// that is not an image.
ZNRImageResource* QVImageResourceEditor::currentResourceInDocument() const {
    ZNRDocument* shown = document();
    ZNRPage* page = shown ? shown->selectedPage() : nullptr;
    auto* picture = page ? dynamicCast<ZNRImageGraphic>(page->selectedGraphic()) : nullptr;
    return picture ? picture->imageResource() : nullptr;
}

void QVImageResourceEditor::selectCurrentImageResource() {
    // Only the name is set here; the row follows at the next revert. When no image graphic is
    // selected the earlier name is kept.
    if (ZNRImageResource* current = currentResourceInDocument()) lastSelectedName_ = current->resourceName();
}

void QVImageResourceEditor::didAttach() {
    QVResourceEditor::didAttach();
    selectCurrentImageResource();
}

void QVImageResourceEditor::inspectorDidAttach() {
    QVResourceEditor::inspectorDidAttach();
    selectCurrentImageResource();
}

void QVImageResourceEditor::willDetach() {
    QVResourceEditor::willDetach();
    // Dropped so that a name chosen before does not decide the selection after the next attach.
    lastSelectedName_.reset();
}

void QVImageResourceEditor::selectFromBrowser(Object*) {
    ZNRImageResource* selected = selectedImageResource();
    revertImageResource(selected);
    // With no row selected the name is cleared too, so the next revert starts at the first row.
    lastSelectedName_ = selected ? std::optional<std::string>(selected->resourceName()) : std::nullopt;
}

void QVImageResourceEditor::revertImageResource(ZNRImageResource* shown) {
    revertResource(shown);
    auto show = [](TextField* field, const std::string& text) {
        if (field) field->setStringValue(text);
    };
    // Every field is blanked and the sample lets go of its resource, so nothing of the previous
    // image stays on show.
    if (!shown) {
        for (TextField* field : {widthField_.get(), heightField_.get(), usageCountField_.get(), fileSizeField_.get()})
            show(field, "");
        if (sampleImageView_) {
            sampleImageView_->setImage(nullptr);
            sampleImageView_->cell()->setRepresentedObject(nullptr);
        }
        return;
    }
    Image* sample = nullptr;
    // An image whose load failed gets dashes and the placeholder even if it also reports itself as
    // loaded, since its size and thumbnail are not to be used.
    if (shown->isLoaded() && !shown->loadAttemptFailed()) {
        Size size = shown->originalImageSize();
        ZNRDocument* owner = document();
        // The document turns the size into text in its own way of measuring; without one the bare
        // number is shown.
        show(widthField_.get(), owner ? owner->stringFromNaturalMeasurement(size.width) : std::to_string(size.width));
        show(heightField_.get(), owner ? owner->stringFromNaturalMeasurement(size.height) : std::to_string(size.height));
        sample = shown->imageThumbnail();
    } else {
        show(widthField_.get(), "-");
        show(heightField_.get(), "-");
        sample = QVImageResourceNotLoadedSample().get();
    }
    // The usage count and the file size do not depend on loading, so they are shown for images not
    // loaded as well.
    show(usageCountField_.get(), std::to_string(shown->resourceUsageCount()));
    show(fileSizeField_.get(), QVImageResourceFileSizeString(shown->imageFileSize()));
    if (sampleImageView_) {
        sampleImageView_->setImage(sample);
        sampleImageView_->cell()->setRepresentedObject(shown);
    }
}

void QVImageResourceEditor::imageViewClicked(Object*) {
    ZNRImageResource* selected = selectedImageResource();
    if (!selected) return;
    // Clicking the sample loads the image at once. The details are then filled again, because the
    // size and thumbnail may now be available, and the browser is redrawn, because the row's
    // colour depends on the load state.
    selected->load();
    revertImageResource(selected);
    if (browser_) browser_->setNeedsDisplay(true);
}

bool QVImageResourceEditor::allImagesAreLoaded() const {
    // An empty list counts as all loaded, whereas the two tests below answer false for it.
    for (ZNRImageResource* image : images())
        if (!image->isLoaded()) return false;
    return true;
}

bool QVImageResourceEditor::anyImagesAreReferenced() const {
    // Referenced means not local, so a list with both kinds makes this test and anyImagesAreLocal
    // true together.
    for (ZNRImageResource* image : images())
        if (!image->isLocal()) return true;
    return false;
}

bool QVImageResourceEditor::anyImagesAreLocal() const {
    for (ZNRImageResource* image : images())
        if (image->isLocal()) return true;
    return false;
}

// The delegate's way of filling a column that is loaded afresh. It gives the rows the same order
// as reloadBrowserRows, and the two must agree, since a row's index is taken from resources().
void QVImageResourceEditor::browserCreateRowsForColumnInMatrix(Browser*, long, Matrix* matrix) {
    const auto& list = resources();
    matrix->renewRows(static_cast<long>(list.size()), 1);
    for (std::size_t row = 0; row < list.size(); ++row)
        if (Cell* cell = matrix->cellAtRow(static_cast<long>(row), 0)) cell->setRepresentedObject(list[row].get());
    matrix->sizeToCells();
}

void QVImageResourceEditor::setResourceName(Object* sender) {
    // Held for the whole rename: the base's handling may change the list or the selection, after
    // which resource() could answer another image or none.
    Ref<ZNRResource> shown(resource());
    std::string before = shown ? shown->resourceName() : std::string();
    QVResourceEditor::setResourceName(sender);
    // Stops when nothing was selected or the name did not change, which spares the list a needless
    // refresh.
    if (!shown || shown->resourceName() == before) return;
    // The selection follows the image to its new place in the list.
    lastSelectedName_ = shown->resourceName();
    // The name must be stored before this call, because revert looks the row up by it.
    revert();
}
