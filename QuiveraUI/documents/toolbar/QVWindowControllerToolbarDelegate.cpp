/*
 * Creates the delegate that suits a window's document, gives the window a toolbar through it, and
 * then answers the toolbar's questions about its items. delegateForWindowController picks the
 * subclass, and installToolbar joins delegate, toolbar and window in that order. From then on the
 * toolbar asks for lists of identifiers and for one item per identifier. An item class's default
 * identifier ties these answers together: the lists hand it out, and toolbarItemForItemIdentifier
 * finds the class again from it. The subclasses differ in toolbar identifier, default items and
 * visibility. invalidate undoes the links to the toolbar and the controller.
 */
#include "QuiveraUI/documents/toolbar/QVWindowControllerToolbarDelegate.h"

#include "QuiveraUI/documents/toolbar/QVToolbarItem.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemChangeColourSelect.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemLayerSelect.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemPageSelect.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemRulerToggle.h"
#include "QuiveraUI/documents/toolbar/QVToolbarItemZoom.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Toolbar.h"
#include "appkit/Window.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVWindowControllerToolbarDelegate)
NS_DEFINE_CLASS(QVWindowControllerDocumentToolbarDelegate)
NS_DEFINE_CLASS(QVWindowControllerPaletteToolbarDelegate)

using namespace ns;

namespace {

// Keeps the order and any repeats of the list, since one identifier may stand in it more than
// once, as the flexible space does in the document toolbar.
Ref<Array> identifierArray(const std::vector<std::string>& identifiers) {
    auto array = make<MutableArray>();
    for (const std::string& identifier : identifiers)
        array->addObject(String::with(identifier).get());
    return array;
}

} // namespace

QVWindowControllerToolbarDelegate::Meta::~Meta() = default;

// isSubclassOfClass also holds for the class itself, so the two named classes and their subclasses
// are matched first and the last return serves the base class. Both the making of the toolbar and
// checkToolbarIdentifier use this value, so the two agree for any delegate class. Changing a
// string here would part users from the arrangement saved under the old one.
std::string QVWindowControllerToolbarDelegate::Meta::toolbarIdentifier() const {
    if (isSubclassOfClass(QVWindowControllerDocumentToolbarDelegate::classObject())) return "QuiveraDocumentToolbar";
    if (isSubclassOfClass(QVWindowControllerPaletteToolbarDelegate::classObject())) return "QuiveraPaletteToolbar";
    return "QuiveraToolbar";
}

void QVWindowControllerToolbarDelegate::describeClass(ClassBuilder<QVWindowControllerToolbarDelegate>& b) {
    // The selectors that end in a colon and take the toolbar lead to the methods ending in For;
    // those without an argument wrap the plain string vectors in an array.
    NS_METHODS(b, windowController, invalidate, configureToolbar, defaultToolbarVisibility, toolbarWillAddItem,
               toolbarDidRemoveItem)
        .classMethod("toolbarIdentifier", &QVWindowControllerToolbarDelegate::Meta::toolbarIdentifier)
        .classMethod("toolbarDelegateWithWindowController:",
                     &QVWindowControllerToolbarDelegate::delegateForWindowController)
        .classMethod("toolbarItemClasses", +[]() {
            auto array = make<MutableArray>();
            for (Class* cls : toolbarItemClasses())
                array->addObject(cls);
            return Ref<Array>(array.get());
        })
        .method("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:",
                &QVWindowControllerToolbarDelegate::toolbarItemForItemIdentifier)
        .method("toolbarDefaultItemIdentifiers",
                +[](QVWindowControllerToolbarDelegate* self) { return identifierArray(self->toolbarDefaultItemIdentifiers()); })
        .method("toolbarAllowedItemIdentifiers",
                +[](QVWindowControllerToolbarDelegate* self) { return identifierArray(self->toolbarAllowedItemIdentifiers()); })
        .method("toolbarDefaultItemIdentifiers:", &QVWindowControllerToolbarDelegate::toolbarDefaultItemIdentifiersFor)
        .method("toolbarAllowedItemIdentifiers:", &QVWindowControllerToolbarDelegate::toolbarAllowedItemIdentifiersFor);
}

// A null controller, or one without a document, counts as not locked and gets the document
// delegate. Installation waits until the subclass object is complete, because it calls virtual
// methods and reads the identifier from the object's class.
Ref<QVWindowControllerToolbarDelegate> QVWindowControllerToolbarDelegate::delegateForWindowController(
    ZNRDocumentWindowController* controller) {
    ZNRDocument* document = controller ? controller->znrDocument() : nullptr;
    Ref<QVWindowControllerToolbarDelegate> delegate;
    if (document && document->isLocked())
        delegate = Ref<QVWindowControllerToolbarDelegate>(make<QVWindowControllerPaletteToolbarDelegate>().get());
    else
        delegate = Ref<QVWindowControllerToolbarDelegate>(make<QVWindowControllerDocumentToolbarDelegate>().get());
    delegate->installToolbar(controller);
    return delegate;
}

void QVWindowControllerToolbarDelegate::installToolbar(ZNRDocumentWindowController* controller) {
    // isa() is the object's actual class, so a palette delegate gets "QuiveraPaletteToolbar" here
    // although this is base class code.
    std::string identifier = metaclassCast<QVWindowControllerToolbarDelegate>(isa())->toolbarIdentifier();
    Ref<Toolbar> toolbar = Toolbar::toolbarWithIdentifier(identifier);
    windowController_ = controller;
    // The delegate is set before the window takes the toolbar, because filling the toolbar depends
    // on the delegate's lists and items.
    configureToolbar(toolbar.get());
    Window* window = controller ? controller->window() : nullptr;
    if (window) window->setToolbar(toolbar.get());
    // Comes after the window has taken the toolbar, so hiding has the last word. A true answer
    // changes nothing and leaves the visibility the toolbar already has.
    if (!defaultToolbarVisibility()) toolbar->setVisible(false);
}

// The classes searched when the toolbar wants an item. A new item class must be added here, or its
// identifier ends in the "unknown" log, and also to toolbarAllowedItemIdentifiers to be offered.
// The list is built on the first call, not during static initialisation.
const std::vector<Class*>& QVWindowControllerToolbarDelegate::toolbarItemClasses() {
    static const std::vector<Class*> classes{
        QVToolbarItemAppearancePanel::classObject(), QVToolbarItemChangeColourSelect::classObject(),
        QVToolbarItemFontBigger::classObject(),      QVToolbarItemFontSmaller::classObject(),
        QVToolbarItemFontLighter::classObject(),     QVToolbarItemFontHeavier::classObject(),
        QVToolbarItemInspector::classObject(),       QVToolbarItemLayerSelect::classObject(),
        QVToolbarItemOpenDocuments::classObject(),   QVToolbarItemPageAdd::classObject(),
        QVToolbarItemPageInsert::classObject(),      QVToolbarItemPageDuplicate::classObject(),
        QVToolbarItemPageDelete::classObject(),      QVToolbarItemPageSelect::classObject(),
        QVToolbarItemPreferencePanel::classObject(), QVToolbarItemPrintMerged::classObject(),
        QVToolbarItemRulerToggle::classObject(),     QVToolbarItemTokens::classObject(),
        QVToolbarItemToolBox::classObject(),         QVToolbarItemZoom::classObject(),
    };
    return classes;
}

// isWindowLoaded is asked first because a window controller loads its window on demand, and
// letting go must not create one. The delegate is compared with this object so that a toolbar
// since given another delegate keeps it. If the controller is already gone, only the weak link is
// cleared, and a second call finds nothing more to do.
void QVWindowControllerToolbarDelegate::invalidate() {
    if (ZNRDocumentWindowController* controller = windowController_.get())
        if (Window* window = controller->isWindowLoaded() ? controller->window() : nullptr)
            if (Toolbar* toolbar = window->toolbar(); toolbar && toolbar->delegate() == this)
                toolbar->setDelegate(nullptr);
    windowController_ = nullptr;
}

void QVWindowControllerToolbarDelegate::configureToolbar(Toolbar* toolbar) {
    toolbar->setDelegate(this);
    toolbar->setAllowsUserCustomization(true);
    toolbar->setAutosavesConfiguration(true);
}

Ref<ToolbarItem> QVWindowControllerToolbarDelegate::toolbarItemForItemIdentifier(Toolbar*,
                                                                                const std::string& identifier,
                                                                                bool) {
    for (Class* cls : toolbarItemClasses()) {
        auto* meta = metaclassCast<QVToolbarItem>(cls);
        // A class whose metaclass is not that of a QVToolbarItem is passed over.
        if (!meta || meta->defaultIdentifier() != identifier) continue;
        if (Ref<ToolbarItem> item = meta->initWithItemIdentifier(identifier)) return item;
        // One class is expected per identifier: if the matching class makes no item, the search
        // stops and ends in the same log and null as an identifier that matches none.
        break;
    }
    Log("%@ %@ - unknown", std::string("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:"), identifier);
    return nullptr;
}

// Eight identifiers come first, seven from the platform plus the merged print item next to the
// plain print one. The loop adds nineteen, twenty-seven in all, which covers the twenty classes of
// toolbarItemClasses. The base class also uses this list as its default, so its order matters
// there too.
std::vector<std::string> QVWindowControllerToolbarDelegate::toolbarAllowedItemIdentifiers() const {
    auto identifierOf = [](Class* cls) { return metaclassCast<QVToolbarItem>(cls)->defaultIdentifier(); };
    std::vector<std::string> identifiers{
        NSToolbarShowColorsItemIdentifier, NSToolbarShowFontsItemIdentifier, NSToolbarPrintItemIdentifier,
        identifierOf(QVToolbarItemPrintMerged::classObject()), NSToolbarCustomizeToolbarItemIdentifier,
        NSToolbarFlexibleSpaceItemIdentifier, NSToolbarSpaceItemIdentifier, NSToolbarSeparatorItemIdentifier};
    for (Class* cls : {QVToolbarItemToolBox::classObject(), QVToolbarItemInspector::classObject(),
                       QVToolbarItemTokens::classObject(), QVToolbarItemOpenDocuments::classObject(),
                       QVToolbarItemPreferencePanel::classObject(), QVToolbarItemAppearancePanel::classObject(),
                       QVToolbarItemZoom::classObject(), QVToolbarItemPageAdd::classObject(),
                       QVToolbarItemPageInsert::classObject(), QVToolbarItemPageDuplicate::classObject(),
                       QVToolbarItemPageDelete::classObject(), QVToolbarItemPageSelect::classObject(),
                       QVToolbarItemLayerSelect::classObject(), QVToolbarItemRulerToggle::classObject(),
                       QVToolbarItemChangeColourSelect::classObject(), QVToolbarItemFontSmaller::classObject(),
                       QVToolbarItemFontBigger::classObject(), QVToolbarItemFontLighter::classObject(),
                       QVToolbarItemFontHeavier::classObject()})
        identifiers.push_back(identifierOf(cls));
    return identifiers;
}

// A null toolbar gives an identifier that toolbarIdentifier never returns, so it raises as well.
// The selector is passed in only to name the call in the message.
void QVWindowControllerToolbarDelegate::checkToolbarIdentifier(Toolbar* toolbar, const char* selector) const {
    std::string mine = metaclassCast<QVWindowControllerToolbarDelegate>(isa())->toolbarIdentifier();
    std::string theirs = toolbar ? toolbar->identifier() : std::string();
    if (theirs != mine)
        raise(NSInternalInconsistencyException, "%@ %@ received with the identifier %@", isa()->name(),
              std::string(selector), theirs);
}

// Goes through the virtual toolbarDefaultItemIdentifiers, so the palette delegate overrides just
// that method and still gets the identifier check.
Ref<Array> QVWindowControllerToolbarDelegate::toolbarDefaultItemIdentifiersFor(Toolbar* toolbar) const {
    checkToolbarIdentifier(toolbar, "toolbarDefaultItemIdentifiers:");
    return identifierArray(toolbarDefaultItemIdentifiers());
}

Ref<Array> QVWindowControllerToolbarDelegate::toolbarAllowedItemIdentifiersFor(Toolbar* toolbar) const {
    checkToolbarIdentifier(toolbar, "toolbarAllowedItemIdentifiers:");
    return identifierArray(toolbarAllowedItemIdentifiers());
}

// Eleven entries, with three flexible spaces parting them into four groups: tool box, colours and
// fonts; inspector and tokens; merged print; page and zoom. Only the query that takes a toolbar
// gives this list; toolbarDefaultItemIdentifiers is not overridden and still returns all allowed
// identifiers.
Ref<Array> QVWindowControllerDocumentToolbarDelegate::toolbarDefaultItemIdentifiersFor(Toolbar*) const {
    auto identifierOf = [](Class* cls) { return metaclassCast<QVToolbarItem>(cls)->defaultIdentifier(); };
    return identifierArray({identifierOf(QVToolbarItemToolBox::classObject()), NSToolbarShowColorsItemIdentifier,
                            NSToolbarShowFontsItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
                            identifierOf(QVToolbarItemInspector::classObject()),
                            identifierOf(QVToolbarItemTokens::classObject()), NSToolbarFlexibleSpaceItemIdentifier,
                            identifierOf(QVToolbarItemPrintMerged::classObject()),
                            NSToolbarFlexibleSpaceItemIdentifier, identifierOf(QVToolbarItemPageSelect::classObject()),
                            identifierOf(QVToolbarItemZoom::classObject())});
}

// The leading flexible space takes up the free width and pushes the zoom item to the far end.
std::vector<std::string> QVWindowControllerPaletteToolbarDelegate::toolbarDefaultItemIdentifiers() const {
    return {NSToolbarFlexibleSpaceItemIdentifier, metaclassCast<QVToolbarItem>(QVToolbarItemZoom::classObject())->defaultIdentifier()};
}
