/*
 * Keeps a list of merge-token sources, works out which of them suit a document, and hands that
 * list to the palette. Construction fills the registry and then subscribes to three document
 * notifications. Both the notification handlers and showMergeTokenPanel go through
 * updateMergeTokenPanelFromDocument, which filters the registry and passes the result on if a
 * palette has been made. The filtering step also records the document in currentDocument_, and the
 * handlers compare against that field to decide whether a notification matters. The palette is
 * created on first demand, so the registry can be queried without one.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenPanel.h"
#include "QuiveraUI/inspection/merge-tokens/QVReportGroupTokenSource.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Application.h"
#include "appkit/Color.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>

NS_DEFINE_CLASS(QVMergeTokenManager)

using namespace ns;

void QVMergeTokenManager::describeClass(ClassBuilder<QVMergeTokenManager>& b) {
    NS_METHODS(b, sharedMergeTokenManager, discoverMergeTokenSources, addMergeTokenSource,
               numberOfMergeTokenSources, indexOfMergeTokenSourceWithName, mergeTokenSourceWithName,
               validMergeTokenSourcesForDocument, validReportGroupMergeTokenSourceForDocument,
               mergeTokenPanel, mergeTokenPanelIsVisible, selectMergeTokenSource, showMergeTokenPanel,
               updateMergeTokenPanelFromDocument, currentDocumentWindow, currentDocument,
               documentDidBecomeSelected, documentDidChangeSelection, documentDidUpdateChangeCount)
        .method("mergeTokenSources", &QVMergeTokenManager::mergeTokenSources);
}

// The first call constructs the manager and so runs the whole discovery of sources; later calls
// return the same instance.
QVMergeTokenManager* QVMergeTokenManager::sharedMergeTokenManager() {
    static SharedInstance<QVMergeTokenManager> shared;
    return shared.get();
}

QVMergeTokenManager::QVMergeTokenManager() {
    sources_.reserve(10);
    discoverMergeTokenSources();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // The null last argument subscribes to the notification from any sender, which is why the
    // selection handler has to compare the notification's object with currentDocument_ itself.
    center->addObserver(this, SEL("documentDidBecomeSelected:"), ZNRDocumentDidBecomeSelectedNotification,
                        nullptr);
    center->addObserver(this, SEL("documentDidChangeSelection:"), ZNRDocumentDidChangeSelectionNotification,
                        nullptr);
    center->addObserver(this, SEL("documentDidUpdateChangeCount:"),
                        ZNRDocumentDidUpdateChangeCountNotification, nullptr);
}

QVMergeTokenManager::~QVMergeTokenManager() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// ---- The registry

void QVMergeTokenManager::discoverMergeTokenSources() {
    std::vector<Class*> classes = KLTSubclassesOfClass(QVMergeTokenSource::classObject());
    Ref<MutableDictionary> information = make<MutableDictionary>();
    information->setObjectForKey(
        String::with(QVLocalizedString("Initializing Merge Token Sources", "MergeTokenSelection")).get(),
        ZNRInitializationInformationNotificationInformationKey);
    // Posted once, before the first source is created, so an observer can show the text while the
    // loop below runs.
    NotificationCenter::defaultCenter()->postNotificationName(ZNRInitializationInformationNotification, this,
                                                              information.get());
    // One failing plug-in must not take the palette and every other source with it.
    for (Class* cls : classes) {
        try {
            // The cast gives null for an instance that is not a token source. A negative display
            // order keeps a source out of the registry: -1 is dropped, while 0 is kept.
            Ref<QVMergeTokenSource> source = dynamicCast<QVMergeTokenSource>(cls->createInstance());
            if (source && source->displayOrder() >= 0.0f) addMergeTokenSource(source.get());
        } catch (const Exception& e) {
            Log("***** Exception %@ while initializing %@", e.reason(), cls->name());
        }
    }
}

// Null is ignored, but duplicates are not checked: adding a source twice lists it twice. The
// registry's Ref keeps the source alive, which the raw pointers returned by the lookups depend on.
void QVMergeTokenManager::addMergeTokenSource(QVMergeTokenSource* source) {
    if (source) sources_.emplace_back(source);
}

std::size_t QVMergeTokenManager::indexOfMergeTokenSourceWithName(const std::string& name) const {
    // The test reads i before lowering it, so the unsigned index never wraps inside the body:
    // three sources are visited as 2, 1, 0, and an empty registry skips the loop. When two sources
    // share a name, the one registered later is found.
    for (std::size_t i = sources_.size(); i-- > 0;)
        if (sources_[i]->mergeTokenSourceName() == name) return i;
    return NotFound;
}

QVMergeTokenSource* QVMergeTokenManager::mergeTokenSourceWithName(const std::string& name) const {
    std::size_t index = indexOfMergeTokenSourceWithName(name);
    // NotFound is a large number rather than a valid position, so it has to be tested before
    // indexing.
    return index == NotFound ? nullptr : sources_[index].get();
}

std::vector<Ref<QVMergeTokenSource>>
QVMergeTokenManager::validMergeTokenSourcesForDocument(ZNRDocument* document) {
    // The document is recorded before any source is asked about it, so a source that reads the
    // manager's currentDocument during its validity check sees the new one. Null is recorded too,
    // which clears the current document and yields an empty list.
    currentDocument_ = Ref<ZNRDocument>(document);
    std::vector<Ref<QVMergeTokenSource>> valid;
    if (!document) return valid;
    for (const Ref<QVMergeTokenSource>& source : sources_)
        if (source->isValidMergeTokenSourceForDocument(document)) valid.push_back(source);
    return valid;
}

// Has the side effect of validMergeTokenSourcesForDocument: the document passed in becomes
// current. The returned pointer outlives the local list because sources_ still holds the source.
QVMergeTokenSource* QVMergeTokenManager::validReportGroupMergeTokenSourceForDocument(ZNRDocument* document) {
    std::vector<Ref<QVMergeTokenSource>> valid = validMergeTokenSourcesForDocument(document);
    for (auto it = valid.rbegin(); it != valid.rend(); ++it)
        if (QVReportGroupTokenSource::of(it->get())) return it->get();
    return nullptr;
}

// ---- The palette

QVMergeTokenPanel* QVMergeTokenManager::mergeTokenPanel() {
    if (!panel_) {
        panel_ = QVMergeTokenPanel::mergeTokenPanel();
        panel_->setDelegate(this);
    }
    return panel_.get();
}

// Tests panel_ directly instead of calling mergeTokenPanel(), so asking about visibility does not
// create the palette.
bool QVMergeTokenManager::mergeTokenPanelIsVisible() const {
    return panel_ && panel_->isVisible();
}

void QVMergeTokenManager::selectMergeTokenSource(QVMergeTokenSource* source) {
    QVMergeTokenPanel* panel = mergeTokenPanel();
    // Stored before the button check so that a later rebuild can pick this source even if it has
    // no button now. A null source clears the preference and leaves the attached page alone.
    panel->setPreferredMergeTokenSource(source);
    // The report design interface selects a source and then shows the
    // palette, whose list is often unchanged: waiting for a rebuild would
    // leave the page it asked for unshown.
    if (!panel->hasButtonForMergeTokenSource(source)) return;
    panel->selectMergeTokenSource(source);
    panel->selectButtonOfPane(source);
}

void QVMergeTokenManager::showMergeTokenPanel(Object* sender) {
    // Fetched first because this call creates the palette if needed; the update below skips a
    // palette that does not exist, and the window would then come up without its sources.
    QVMergeTokenPanel* panel = mergeTokenPanel();
    updateMergeTokenPanelFromDocument(ZNRDocumentController::sharedDocumentController()->currentDocument());
    panel->orderFront(sender);
}

void QVMergeTokenManager::updateMergeTokenPanelFromDocument(ZNRDocument* document) {
    // Runs even without a palette, so the current document is brought up to date either way.
    std::vector<Ref<QVMergeTokenSource>> valid = validMergeTokenSourcesForDocument(document);
    if (panel_) panel_->setMergeTokenSources(std::move(valid));
}

// ---- Context

Window* QVMergeTokenManager::currentDocumentWindow() const {
    Application* app = Application::existing();
    return app ? app->mainWindow() : nullptr;
}

// ---- Notifications

void QVMergeTokenManager::documentDidBecomeSelected(Notification*) {
    // Changes are ignored while the palette is hidden; showMergeTokenPanel catches up by reading
    // the current document again.
    if (!mergeTokenPanelIsVisible()) return;
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->currentDocument();
    if (document != currentDocument_.get()) updateMergeTokenPanelFromDocument(document);
}

void QVMergeTokenManager::documentDidChangeSelection(Notification* notification) {
    // A selection change can alter which sources are valid, so the full filter runs again, but
    // only for the document the palette is following.
    if (mergeTokenPanelIsVisible() && notification && notification->object() == currentDocument_.get())
        updateMergeTokenPanelFromDocument(currentDocument_.get());
}

// An edit can change validity just as a selection can, so it gets the same visibility and document
// checks.
void QVMergeTokenManager::documentDidUpdateChangeCount(Notification* notification) {
    documentDidChangeSelection(notification);
}
