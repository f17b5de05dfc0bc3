/*
 * Gives a palette page its shared parts: name, order, image, current document and the window its
 * page lives in. The window comes from a nib that window() loads on first use with this object as
 * owner, so contentView() and detachView may be what starts that load. Questions about the current
 * document go to the shared manager. An insert action takes the token from the subclass's
 * mergeToken() and hands it to insertMergeToken.
 */
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/tokens/ZNRMergeTokenTextView.h"
#include "appkit/Nib.h"
#include "appkit/View.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVMergeTokenSource)

using namespace ns;

void QVMergeTokenSource::describeClass(ClassBuilder<QVMergeTokenSource>& b) {
    // Selectors with two arguments can't be derived from a single method name, so those two are
    // spelled out below.
    NS_METHODS(b, mergeTokenSourceImageSize, mergeTokenSourceName, mergeTokenSourceDisplayName, displayName,
               compareDisplayOrder, displayOrder, mergeTokenSourceImageName, defaultMergeTokenSourceImage,
               setMergeTokenSourceImage, mergeTokenSourceImage, defaultDateLength, defaultTimeLength,
               isValidMergeTokenSourceForDocument, currentDocumentWindow, currentDocument, updateLastDocument,
               hasSelectedMergeToken, mergeToken, numberOfMergeTokens, insertMergeTokenAction, willAttach,
               didAttach, willDetach, didDetach, revert, findAction, window, setWindow, contentView, nibName,
               awakeFromNib, textDidBeginEditing, insertMergeToken, controlTextDidEndEditing)
        .method("detachView:originalSize:", &QVMergeTokenSource::detachView)
        .method("insertMergeToken:into:", &QVMergeTokenSource::insertMergeTokenInto);
}

QVMergeTokenSource::~QVMergeTokenSource() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// ---- Names, order and image

std::string QVMergeTokenSource::mergeTokenSourceName() const {
    // A name from the constructor's traits wins. Sources without one all answer the same text, so
    // that text can't tell them apart.
    if (!traits_.name.empty()) return traits_.name;
    KLTDeprecatedMethod(
        this, SEL("mergeTokenSourceName"),
        "For localization purposes you can no longer use a beautification of the class name to make "
        "a mergeTokenSourceName - make a concrete implemention of -mergeTokenSourceDisplayName "
        "instead");
    return "Merge Tokens";
}

// A null `other` counts as order -1: a source of order 2 answers 1 against it, and one of order -1
// answers 0.
int QVMergeTokenSource::compareDisplayOrder(QVMergeTokenSource* other) const {
    float mine = displayOrder(), theirs = other ? other->displayOrder() : -1.0f;
    if (mine < theirs) return -1;
    return mine > theirs ? 1 : 0;
}

std::string QVMergeTokenSource::mergeTokenSourceImageName() const {
    return isa()->name();
}

Image* QVMergeTokenSource::defaultMergeTokenSourceImage() {
    if (image_) return image_.get();
    std::string name = mergeTokenSourceImageName();
    // The name stays that of the runtime class while the bundle changes with each step up the
    // chain. setMergeTokenSourceImage fills image_ only with a valid image, so an unreadable file
    // lets the search go on. When nothing is found image_ stays empty and the next call searches
    // again.
    for (Class* cls = isa(); cls && cls != classObject() && !image_; cls = cls->superclass()) {
        Bundle* bundle = Bundle::bundleForClass(cls);
        if (!bundle) continue;
        if (auto path = bundle->pathForImageResource(name))
            setMergeTokenSourceImage(Image::initWithContentsOfFile(*path).get());
    }
    return image_.get();
}

void QVMergeTokenSource::setMergeTokenSourceImage(Image* image) {
    if (image && image->isValid()) image_ = Ref<Image>(image);
}

unsigned QVMergeTokenSource::defaultDateLength() const {
    return ZNRMergeToken::defaultDateLength();
}

unsigned QVMergeTokenSource::defaultTimeLength() const {
    return ZNRMergeToken::defaultTimeLength();
}

// ---- Validity and context

Window* QVMergeTokenSource::currentDocumentWindow() const {
    return QVMergeTokenManager::sharedMergeTokenManager()->currentDocumentWindow();
}

ZNRDocument* QVMergeTokenSource::currentDocument() const {
    return QVMergeTokenManager::sharedMergeTokenManager()->currentDocument();
}

// The test uses up the change: a second call for the same document answers false. The document is
// held weakly, so remembering it doesn't keep it alive.
bool QVMergeTokenSource::updateLastDocument() {
    ZNRDocument* document = currentDocument();
    if (document == lastDocument_.get()) return false;
    lastDocument_ = document;
    return true;
}

// ---- The selected token

ZNRMergeToken* QVMergeTokenSource::mergeToken() {
    // The palette asks at every update: a source that forgot the override is
    // reported once and shows no token, rather than failing each time.
    KLTReportSubclassResponsibility(this, SEL("mergeToken"));
    return nullptr;
}

void QVMergeTokenSource::insertMergeTokenAction(Object*) {
    // Held: the insertion changes the document, and a source that rebuilds
    // its tokens on the palette's refresh lets go of the one being inserted.
    Ref<ZNRMergeToken> token(mergeToken());
    insertMergeToken(token.get());
}

// ---- The attach cycle

void QVMergeTokenSource::detachView(View* view, Size originalSize) {
    // The local Ref keeps the view alive between leaving its old superview and joining the content
    // view, as the superview may have held the last reference.
    if (!view) return;
    Ref<View> keep(view);
    view->removeFromSuperview();
    if (Window* own = window(); own && own->contentView()) own->contentView()->addSubview(view);
    // Sized after the move, so the page has its former size in its own window, where contentView()
    // can find it again.
    view->setFrameSize(originalSize);
}

// ---- The nib

Window* QVMergeTokenSource::window() {
    // The flag is set before loading, so a nested call during the load returns what is set so far
    // instead of loading again, and a failed load isn't repeated.
    if (window_ || nibLoadTried_) return window_.get();
    nibLoadTried_ = true;
    std::string name = nibName();
    bool loaded = false;
    // Only bundles that hold the nib are asked, so a subclass without a nib of its own logs nothing.
    for (Class* cls = isa(); cls && !loaded; cls = cls->superclass())
        if (Nib::isRegistered(name, Bundle::bundleForClass(cls)))
            loaded = KLTLoadNibNamedFromBundleForClass(name, this, cls);
    if (!loaded) KLTLoadWithAlertNibNamed(name, this);
    return window_.get();
}

// A window set before the first call of window() is used as it is, and no nib is loaded.
void QVMergeTokenSource::setWindow(Window* window) {
    window_ = Ref<Window>(window);
}

std::string QVMergeTokenSource::nibName() const {
    return isa()->name();
}

// Null without a window, a content view or a subview. While the page sits in another view it isn't
// among these subviews, so callers must allow for null.
View* QVMergeTokenSource::contentView() {
    Window* own = window();
    if (!own || !own->contentView() || own->contentView()->subviews().empty()) return nullptr;
    return own->contentView()->subviews().front().get();
}

// An order of 1.5 is written as "Order 1.50". For a source without a name in its traits, this also
// sets off the deprecation report in mergeTokenSourceName.
std::string QVMergeTokenSource::description() const {
    return Object::description() + format("Name = '%@' Order %.2f", mergeTokenSourceName(), displayOrder());
}
