/*
 * Sets up the items of the document toolbars from one table and finds their pictures. A class
 * gives its default identifier to make an item, and setUpItem looks up the item's exact class name
 * to copy texts, target, action, tag and image from the row. A class without a row gets nothing
 * from that step, so it must set itself up. Pictures go through a process-wide cache, so items of
 * one class share one image object. The delete item targets itself, so that it can check its
 * enabled state again after passing the delete on.
 */
#include "QuiveraUI/documents/toolbar/QVToolbarItem.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/commands/DocumentViewCommands.h"

#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/toolbar/QVWindowControllerToolbarDelegate.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Application.h"
#include "appkit/FontManager.h"
#include "appkit/Image.h"
#include "appkit/Toolbar.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

#include <map>

NS_DEFINE_CLASS(QVToolbarItem)
NS_DEFINE_CLASS(QVToolbarItemPageDelete)
NS_DEFINE_CLASS(QVToolbarItemAppearancePanel)
NS_DEFINE_CLASS(QVToolbarItemFontBigger)
NS_DEFINE_CLASS(QVToolbarItemFontSmaller)
NS_DEFINE_CLASS(QVToolbarItemFontHeavier)
NS_DEFINE_CLASS(QVToolbarItemFontLighter)
NS_DEFINE_CLASS(QVToolbarItemInspector)
NS_DEFINE_CLASS(QVToolbarItemOpenDocuments)
NS_DEFINE_CLASS(QVToolbarItemPageAdd)
NS_DEFINE_CLASS(QVToolbarItemPageInsert)
NS_DEFINE_CLASS(QVToolbarItemPageDuplicate)
NS_DEFINE_CLASS(QVToolbarItemPreferencePanel)
NS_DEFINE_CLASS(QVToolbarItemPrintMerged)
NS_DEFINE_CLASS(QVToolbarItemTokens)
NS_DEFINE_CLASS(QVToolbarItemToolBox)

using namespace ns;

namespace {

// Where a plain item's action goes.
enum class PlainItemTarget { firstResponder, fontManager, itself };

// One row for each plain item class. Both the default identifier and the set-up are found by
// className, so it must match the runtime class name exactly; a mismatch leaves the item without
// texts or action and with its class name as identifier.
struct PlainItemRow {
    const char* className;
    const char* identifier; // nil: the class name
    // The three English texts double as lookup keys, because setUpItem passes them through
    // QVToolbarItemsString. Rewording one also changes the key its translation is found by.
    const char* label;
    const char* paletteLabel;
    const char* toolTip;
    const char* action;
    PlainItemTarget target;
    // The font manager's modifyFont: reads the sender's tag to learn which change is wanted: 3 is
    // bigger, 4 smaller, 5 heavier and 6 lighter. The other rows have 0.
    long tag;
};

const PlainItemRow plainItemRows[] = {
    {"QVToolbarItemAppearancePanel", "ZNRAppearancePanelToolbarItem", "Appearances", "Show Appearances",
     "Show the Appearance Panel", "showAppearancePanel:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemFontBigger", nullptr, "Bigger", "Bigger Font", "Increase Font Size", "modifyFont:",
     PlainItemTarget::fontManager, 3},
    {"QVToolbarItemFontSmaller", nullptr, "Smaller", "Smaller Font", "Decrease Font Size", "modifyFont:",
     PlainItemTarget::fontManager, 4},
    {"QVToolbarItemFontHeavier", nullptr, "Heavier", "Heavier Font", "Increase Font Weight", "modifyFont:",
     PlainItemTarget::fontManager, 5},
    {"QVToolbarItemFontLighter", nullptr, "Lighter", "Lighter Font", "Decrease Font Weight", "modifyFont:",
     PlainItemTarget::fontManager, 6},
    {"QVToolbarItemInspector", "ZNRInspectorToolbarItem", "Inspector", "Show Inspector", "Show the Inspector Panel",
     "showInspector:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemOpenDocuments", "ZNROpenDocumentsPanelToolbarItemIdentifier", "Documents", "Show Documents",
     "Show the Open Documents Panel", "orderFrontLoadedDocumentsWindow:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemPageAdd", nullptr, "Add Page", "Add a New Page", "Add a New Page to the Document", "addPage:",
     PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemPageInsert", nullptr, "Insert Page", "Insert a New Page", "Insert a New Page into the Document",
     "insertPage:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemPageDuplicate", nullptr, "Duplicate Page", "Duplicate Selected Page",
     "Duplicate the Current Page", "duplicatePage:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemPageDelete", nullptr, "Delete Page", "Delete Selected Page",
     "Delete the Selected Page from the Document", "deletePageAction:", PlainItemTarget::itself, 0},
    {"QVToolbarItemPreferencePanel", "ZNRPreferencesPanelToolbarItem", "Preferences", "Show Preferences",
     "Show the Preference Panel", "orderFrontPreferencePanel:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemPrintMerged", "ZNRPrintMergedToolbarItem", "Merge", "Merge Print", "Merge Print the Document",
     "printMergedDocument:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemTokens", "ZNRMergeTokenPanelToolbarItem", "Merge Tokens", "Show Merge Tokens",
     "Show the Merge Token Panel", "showMergeTokens:", PlainItemTarget::firstResponder, 0},
    {"QVToolbarItemToolBox", "ZNRToolBoxToolbarItem", "Tool Box", "Show Tool Box", "Show the Tool Box",
     "showToolBox:", PlainItemTarget::firstResponder, 0},
};

// Compares exact names, so a subclass of a listed class is not found and gives null like any other
// unlisted class.
const PlainItemRow* plainItemRow(const std::string& className) {
    for (const PlainItemRow& row : plainItemRows)
        if (className == row.className) return &row;
    return nullptr;
}

// Keyed by the asking item class and the name: an item class of a plug-in
// looks in its own bundle, where a name the framework lacks may well be
// found, and a class's bundle never changes, so a hit needs no search for
// the bundle (which resolves module paths, once per item of a long toolbar).
std::map<std::pair<const Class*, std::string>, Ref<Image>>& toolbarImageCache() {
    // Held by pointer and not deleted, so the cached images are not released during static
    // destruction at exit.
    static auto* cache = new std::map<std::pair<const Class*, std::string>, Ref<Image>>();
    return *cache;
}

} // namespace

std::string QVToolbarItemsString(const std::string& english) {
    return QVLocalizedString(english, "ToolbarItems");
}

QVToolbarItem::Meta::~Meta() = default;

// The class asked decides the result: QVToolbarItemInspector gives "ZNRInspectorToolbarItem",
// while QVToolbarItemFontBigger has a null identifier in its row and gives its own class name.
std::string QVToolbarItem::Meta::defaultIdentifier() const {
    const PlainItemRow* row = plainItemRow(name());
    return row && row->identifier ? row->identifier : name();
}

Image* QVToolbarItem::Meta::toolbarImageWithName(const std::string& imageName) {
    auto& cache = toolbarImageCache();
    std::pair<const Class*, std::string> key{this, imageName};
    // A hit may hold null, meaning an earlier search failed. Testing the iterator and not the
    // image tells that apart from a name not asked for before.
    if (auto found = cache.find(key); found != cache.end()) return found->second.get();
    // A missing or unreadable picture is remembered too: the items that ask
    // for one are made by the hundred in a long toolbar, each a disk search.
    Ref<Image>& cached = cache[key];
    Bundle* bundle = Bundle::bundleForClass(this);
    std::optional<std::string> path = bundle ? bundle->pathForImageResource(imageName) : std::nullopt;
    // This return and the next failure return leave the null that cache[key] has just stored, so a
    // picture put into the bundle later is not picked up while the process runs.
    if (!path) return nullptr;
    Ref<Image> image = Image::initByReferencingFile(*path);
    if (!image || !image->isValid()) return nullptr;
    // Makes a later setSize scale the picture itself, which setUpItem relies on for the appearance
    // item.
    image->setScalesWhenResized(true);
    cached = image;
    return image.get();
}

void QVToolbarItem::describeClass(ClassBuilder<QVToolbarItem>& b) {
    NS_METHODS(b, windowController)
        .classMethod("defaultIdentifier", &QVToolbarItem::Meta::defaultIdentifier)
        .classMethod("toolbarImageWithName:", &QVToolbarItem::Meta::toolbarImageWithName);
}

// Gives null when the class is not a QVToolbarItem class, or when the object it makes is not a
// QVToolbarItem.
Ref<QVToolbarItem> QVToolbarItem::itemOfClass(Class* cls) {
    auto* meta = metaclassCast<QVToolbarItem>(cls);
    if (!meta) return nullptr;
    // The temporary reference lives to the end of the statement, long enough for the returned
    // reference to take its own hold.
    return Ref<QVToolbarItem>(dynamicCast<QVToolbarItem>(meta->initWithItemIdentifier(meta->defaultIdentifier()).get()));
}

// Goes from the item to its toolbar and on to the toolbar's delegate. The result is null without a
// toolbar or with a delegate of another class, so callers must check it.
ZNRDocumentWindowController* QVToolbarItem::windowController() const {
    auto* delegate = dynamicCast<QVWindowControllerToolbarDelegate>(toolbar() ? toolbar()->delegate() : nullptr);
    return delegate ? delegate->windowController() : nullptr;
}

void QVToolbarItem::setUpItem() {
    const PlainItemRow* row = plainItemRow(isa()->name());
    if (!row) return;
    setLabel(QVToolbarItemsString(row->label));
    setPaletteLabel(QVToolbarItemsString(row->paletteLabel));
    setToolTip(QVToolbarItemsString(row->toolTip));
    switch (row->target) {
    // A null target sends the action along the responder chain.
    case PlainItemTarget::firstResponder: setTarget(nullptr); break;
    case PlainItemTarget::fontManager: setTarget(FontManager::sharedFontManager()); break;
    case PlainItemTarget::itself: setTarget(this); break;
    }
    setAction(SEL(row->action));
    setTag(row->tag);
    // The delete item starts disabled, and its validate turns it on once it finds a document with
    // more than one page.
    setEnabled(row->target != PlainItemTarget::itself);
    Image* image = metaclassCast<QVToolbarItem>(isa())->toolbarImageWithName(isa()->name());
    // This is the cached object and not a copy, so the new size stays for whoever asks for the
    // same class and name later.
    if (image && dynamicCast<QVToolbarItemAppearancePanel>(this)) image->setSize({32, 32});
    setImage(image);
}

void QVToolbarItemPageDelete::describeClass(ClassBuilder<QVToolbarItemPageDelete>& b) {
    NS_METHODS(b, deletePageAction);
}

// Handling the action may drop the last outside reference to this item, so keep holds it until
// validate has run.
void QVToolbarItemPageDelete::deletePageAction(Object* sender) {
    Ref<QVToolbarItemPageDelete> keep(this);
    Application::sharedApplication()->sendAction(kDeletePage.selector(), nullptr, sender);
    // Deleting one of two pages leaves a single page, and this turns the item off without waiting
    // for the toolbar's next validation.
    validate();
}

// Without a window controller the enabled state stays as it was, so an item outside a window keeps
// the disabled state from setUpItem.
void QVToolbarItemPageDelete::validate() {
    ZNRDocumentWindowController* controller = windowController();
    if (!controller) return;
    ZNRDocument* document = controller->znrDocument();
    setEnabled(document && document->numberOfPages() > 1);
}
