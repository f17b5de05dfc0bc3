/*
 * Supplies what inspector panes have in common: name and icon, access to the current document,
 * revert and commit, nib loading, and conversion of measurements. The document, page, layer and
 * selection are not stored but asked of the shared manager at each call. An edit is announced to
 * the manager through ok, while doRevert runs the pane's revert between two notices to the panel.
 * The window, icon and display name are made on first use and then kept.
 */
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorNibChecks.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QVKApplication/alerts/KLTSimpleAlertSheets.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Control.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/Nib.h"
#include "appkit/TextView.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <cctype>
#include <map>

NS_DEFINE_CLASS(QVInspector)

using namespace ns;

// Entries with a written selector are those whose name cannot be derived from a single method
// name. The strings must stay as they are, since other code finds the methods by them, as
// didDetach does with "_doRevert:".
void QVInspector::describeClass(ClassBuilder<QVInspector>& b) {
    NS_METHODS(b, inspectorClasses, inspectorImageSize, inspectorNameForClass, inspectorName, inspectorDisplayName,
               getInspectorDisplayName, setInspectorDisplayName, inspectorImageName, loadInspectorImage,
               inspectorImage, setInspectorImage, displayName, displayOrder, compareDisplayOrder,
               isValidInspectorForDocument, inspectorsClassesSuperceeded, currentDocumentWindow, currentDocument,
               currentPage, selectedLayer, currentSelection, selectionDescription, object, wantsButtons,
               informationDescribesSelection, titleForInspectorWindow, informationForInspectorWindow, willAttach,
               didAttach, willDetach, didDetach, isAttached, shouldRevert, revert, ok, fieldEditorForObject, window,
               nibName, contentView, awakeFromNib, stringFromScaledMeasurement, stringFromNaturalMeasurement,
               textDidBeginEditing, controlTextDidBeginEditing, controlTextDidChange, controlTextDidEndEditing,
               controlEndTextEditing, addMergeTokenTextViewObserver, removeMergeTokenTextViewObserver,
               effectiveTextAlignmentFromMatrix, textAlignmentFromFieldEditor)
        .method("isValidInspectorForDocument:page:selection:", &QVInspector::isValidInspectorForDocumentPageSelection)
        .method("detachView:originalSize:", &QVInspector::detachView)
        .method("_doRevert:", &QVInspector::doRevert)
        .method("_raiseInvalidMeasurementSheetForString:", &QVInspector::raiseInvalidMeasurementSheetForString)
        .method("scaledMeasurement:fromString:", &QVInspector::scaledMeasurementFromString)
        .method("naturalMeasurement:fromString:", &QVInspector::naturalMeasurementFromString)
        .method("configureTextAlignmentMatrix:tag:imageName:toolTip:", &QVInspector::configureTextAlignmentMatrixCell)
        .method("configureTextAlignmentMatrix:action:", &QVInspector::configureTextAlignmentMatrix)
        .method("updateTextAlignmentMatrix:withAlignment:", &QVInspector::updateTextAlignmentMatrix)
        .method("configureTextPositionMatrix:tag:imageName:bundle:toolTip:",
                &QVInspector::configureTextPositionMatrixCell)
        .method("configureTextPositionMatrix:action:", &QVInspector::configureTextPositionMatrix);
}

QVInspector::~QVInspector() = default;

// ---- Class side

std::vector<Class*> QVInspector::inspectorClasses() {
    return KLTSubclassesOfClass(classObject());
}

std::string QVInspector::inspectorNameForClass(Class* cls) {
    // Shared by all inspectors and keyed by class, so each name is derived once.
    static std::map<const Class*, std::string> derivedNames;
    if (!cls) return {};
    auto found = derivedNames.find(cls);
    if (found != derivedNames.end()) return found->second;
    std::string className = cls->name(), name;
    for (std::size_t i = 0; i < className.size(); ++i) {
        // A space goes before every capital except the first letter, so runs of capitals are split
        // too: "QVInspector" becomes "Q V Inspector".
        if (i > 0 && std::isupper(static_cast<unsigned char>(className[i]))) name += ' ';
        name += className[i];
    }
    return derivedNames.emplace(cls, std::move(name)).first->second;
}

// ---- Names and icon

std::string QVInspector::inspectorName() const {
    if (!traits_.name.empty()) return traits_.name;
    KLTDeprecatedMethod(this, SEL("inspectorName"),
                        "For localization purposes you can no longer use a beautification of the class name to make "
                        "an inspectorName - make a concrete implemention of -inspectorDisplayName instead");
    return inspectorNameForClass(isa());
}

std::string QVInspector::inspectorDisplayName() {
    // The name is worked out on first use and goes through the setter. An empty string is returned
    // if nothing has been set even then.
    if (!displayName_) getInspectorDisplayName();
    return displayName_.value_or(std::string());
}

void QVInspector::getInspectorDisplayName() {
    setInspectorDisplayName(String::with(inspectorName()).get());
}

void QVInspector::setInspectorDisplayName(String* name) {
    if (name)
        displayName_ = name->string();
    else
        displayName_.reset();
}

std::string QVInspector::inspectorImageName() const {
    return isa()->name();
}

// Looks for one file name, that of the inspector's own class by default, in the bundle of each
// class from its own upwards, stopping before QVInspector. A subclass in another bundle can thus
// use an image that lies in its superclass's bundle.
void QVInspector::loadInspectorImage() {
    std::string name = inspectorImageName();
    for (Class* cls = isa(); cls && cls != classObject() && !image_; cls = cls->superclass()) {
        Bundle* bundle = Bundle::bundleForClass(cls);
        if (!bundle) continue;
        // An image that turns out invalid is not stored, so image_ stays empty and the loop goes
        // on to the superclass.
        if (auto path = bundle->pathForImageResource(name)) setInspectorImage(Image::initByReferencingFile(*path).get());
    }
}

Image* QVInspector::inspectorImage() {
    // As long as no image has been found, each call searches again.
    if (!image_) loadInspectorImage();
    return image_.get();
}

void QVInspector::setInspectorImage(Image* image) {
    // A null or invalid image leaves the present one in place, so this cannot be used to clear the
    // icon.
    if (image && image->isValid()) image_ = Ref<Image>(image);
}

std::string QVInspector::displayName() {
    return inspectorDisplayName();
}

int QVInspector::compareDisplayOrder(QVInspector* other) const {
    // A null inspector counts as order -1, so a pane of order 0 or more sorts after it.
    float mine = displayOrder(), theirs = other ? other->displayOrder() : -1.0f;
    if (mine < theirs) return -1;
    return mine > theirs ? 1 : 0;
}

// ---- Validity and context

bool QVInspector::isValidInspectorForDocument(ZNRDocument*) {
    // A pane is offered for no document until its subclass overrides this or the variant that
    // takes page and selection.
    return false;
}

bool QVInspector::isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage*,
                                                           const QVInspectorSelection&) {
    // Page and selection are ignored by default. A pane that depends on them overrides this
    // method, and one that depends only on the document can override the simpler one.
    return isValidInspectorForDocument(document);
}

Window* QVInspector::currentDocumentWindow() const {
    return QVInspectorManager::sharedInspectorManager()->currentDocumentWindow();
}

ZNRDocument* QVInspector::currentDocument() const {
    return QVInspectorManager::sharedInspectorManager()->currentDocument();
}

ZNRPage* QVInspector::currentPage() const {
    return QVInspectorManager::sharedInspectorManager()->currentPage();
}

ZNRLayer* QVInspector::selectedLayer() const {
    return QVInspectorManager::sharedInspectorManager()->selectedLayer();
}

const QVInspectorSelection& QVInspector::currentSelection() const {
    return QVInspectorManager::sharedInspectorManager()->currentSelection();
}

std::string QVInspector::selectionDescription() const {
    const QVInspectorSelection& selection = currentSelection();
    if (selection.empty()) return {};
    if (selection.size() > 1) return QVLocalizedString("Multiple", "Inspectors");
    // The name comes from the graphic's class, not from the object. A selected object that is no
    // ZNRGraphic is described by its class name.
    auto* meta = metaclassCast<ZNRGraphic>(selection.front()->isa());
    return meta ? meta->graphicName() : std::string(selection.front()->className());
}

// ---- Panel hooks

std::string QVInspector::titleForInspectorWindow() {
    return displayName();
}

std::string QVInspector::informationForInspectorWindow() {
    return informationDescribesSelection() ? selectionDescription() : std::string();
}

void QVInspector::didDetach() {
    // A delayed _doRevert: with a null argument would otherwise still run after the pane has left
    // the panel.
    cancelPreviousPerformRequests(this, SEL("_doRevert:"), nullptr);
}

// Takes the pane's view back from the panel and puts it under the content view of the pane's own
// window, where contentView() looks for it.
void QVInspector::detachView(View* view, Size originalSize) {
    if (!view) return;
    // Removing the view from its superview may release the last reference, so one is held until it
    // has its new place.
    Ref<View> keep(view);
    view->removeFromSuperview();
    if (Window* own = window(); own && own->contentView()) own->contentView()->addSubview(view);
    // Undoes whatever resizing the view went through while it was attached.
    view->setFrameSize(originalSize);
}

bool QVInspector::isAttached() const {
    // There is no flag for this: a pane counts as attached as soon as the manager names it the
    // selected one, and stops when the manager selects another.
    return QVInspectorManager::sharedInspectorManager()->selectedInspector() == this;
}

void QVInspector::shouldRevert() {
    // Reverts at once, within the caller's own call, and not on a later pass of the run loop.
    doRevert(nullptr);
}

void QVInspector::doRevert(Object* sender) {
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    // Read once and kept, so that inspectorWillRevert and inspectorDidRevert are sent as a pair
    // even if the revert changes the panel's visibility.
    bool visible = manager->inspectorPanelIsVisible();
    if (visible) manager->inspectorPanel()->inspectorWillRevert(this);
    try {
        revert(sender);
    } catch (const Exception& e) {
        Log("Exception while reverting %@: %@ - %@", inspectorName(), e.name(), e.reason());
    }
    if (visible) manager->inspectorPanel()->inspectorDidRevert(this);
}

void QVInspector::ok(Object*) {
    QVInspectorManager::sharedInspectorManager()->inspectorWasUsed(this);
}

// ---- The nib

Window* QVInspector::window() {
    if (window_ || nibLoadTried_) return window_.get();
    // Set before loading, because code run while the nib wakes may call window() again and would
    // otherwise start a second load. It also means that a failed load is not repeated, and later
    // calls return null.
    nibLoadTried_ = true;
    std::string name = nibName();
    bool loaded = false;
    // A subclass's bundle may leave the nib to its superclass's: only the
    // bundles that have it are asked, so no miss is logged on the way.
    for (Class* cls = isa(); cls && !loaded; cls = cls->superclass())
        if (Nib::isRegistered(name, Bundle::bundleForClass(cls))) loaded = KLTLoadNibNamedFromBundleForClass(name, this, cls);
    // Reached when no class in the chain had the nib or loading it failed. This call is the one
    // that alerts the user.
    if (!loaded) KLTLoadWithAlertNibNamed(name, this);
    return window_.get();
}

void QVInspector::setWindow(Window* window) {
    window_ = Ref<Window>(window);
}

std::string QVInspector::nibName() const {
    return isa()->name();
}

// Loads the nib if need be. The view is found only while it sits in the pane's own window, so this
// returns null when the panel has taken the only view and detachView has not yet returned it.
View* QVInspector::contentView() {
    Window* own = window();
    if (!own || !own->contentView() || own->contentView()->subviews().empty()) return nullptr;
    return own->contentView()->subviews().front().get();
}

// The outlets are set by now, so the nib's layout can be checked. The window that the check
// returns replaces the outlet's. Subclasses that override this call it first.
void QVInspector::awakeFromNib() {
    window_ = QVCheckPaneNib(this, window_.get(),
                             format("*** Warning - Your inspector (%@) should have the window outlet connected",
                                    inspectorName()),
                             format("*** Warning - Your inspector (%@) should only have 1 top level view",
                                    inspectorName()));
}

// ---- Measurements

bool QVInspector::convertMeasurement(float* measurement, String* text, bool scaled, const char* operation) {
    // Raised outside the try block, so a null argument reaches the caller as an exception and is
    // not treated as a mistyped value.
    if (!measurement || !text) raise(NSInvalidArgumentException, "NULL measurement or string passed to %@", operation);
    float previous = *measurement;
    try {
        ZNRDocument* document = currentDocument();
        // Raised inside the try block, so a missing document ends like unreadable text: the pane
        // reverts and the result is false.
        if (!document) raise(NSInternalInconsistencyException, "no current document");
        *measurement = scaled ? document->scaledMeasurementFromString(text->string())
                              : document->naturalMeasurementFromString(text->string());
        return true;
    } catch (const Exception&) {
        // The pane is reverted before the old value is put back, so whatever the revert does to
        // *measurement, the caller finds it unchanged. If it held 36 and the document rejects the
        // text, it holds 36 again.
        shouldRevert();
        *measurement = previous;
        // The user is told on the document's window; a document without one has nobody to tell.
        if (ZNRDocument* document = currentDocument(); document && !document->windowControllers().empty())
            raiseInvalidMeasurementSheetForString(text->string());
        return false;
    }
}

bool QVInspector::scaledMeasurementFromString(float* measurement, String* text) {
    return convertMeasurement(measurement, text, true, "scaledMeasurement:fromString:");
}

bool QVInspector::naturalMeasurementFromString(float* measurement, String* text) {
    return convertMeasurement(measurement, text, false, "naturalMeasurement:fromString:");
}

// Without a current document the result is an empty string, where the conversion in the other
// direction fails with false.
std::string QVInspector::stringFromScaledMeasurement(float value) const {
    ZNRDocument* document = currentDocument();
    return document ? document->stringFromScaledMeasurement(value) : std::string();
}

std::string QVInspector::stringFromNaturalMeasurement(float value) const {
    ZNRDocument* document = currentDocument();
    return document ? document->stringFromNaturalMeasurement(value) : std::string();
}

void QVInspector::raiseInvalidMeasurementSheetForString(const std::string& text) {
    // The %@ in the message is filled with the text as typed, so a translation of the body has to
    // keep that placeholder.
    std::string body = QVLocalizedString("Invalid Measurement Message Body", "Inspectors",
                                         "Invalid measurement \"%@\"\nValid measurements are a quantity "
                                         "followed by an optional (alternative) unit "
                                         "specifier.\ne.g. \"1 in\", \"2.54 cm\", or \"72 pt\"");
    KLTBeginSimpleAlertSheetWithMessage(QVLocalizedString("Measurement", "Inspectors"),
                                        currentDocumentWindow(), format(body, text));
}

std::string QVInspector::description() const {
    // The order is printed with two decimals, so 2 appears as "Order 2.00".
    return Object::description() + format("Name = '%@' Order %.2f", inspectorName(), displayOrder());
}
